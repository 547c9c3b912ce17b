/*
 * Turns the transition and assistant computations into Outcomes for the window. Each command first
 * refuses with kNoVpaResults when the session has no results. It then runs its computation inside
 * guarded, which turns a RunCancelled into a cancelled outcome and any other std::exception into a
 * failure notice named after the command. run_transition does this twice, preparing and then
 * running, and stops after preparation if it throws or returns a refusal.
 */
#include "session/transition_commands.h"

#include <QFile>
#include <QFileInfo>

#include "dataset/messages.h"
#include "session/number_text.h"

namespace qel {

namespace {

// The outcome is not ok and carries just this one notice; its third member is false as well.
Outcome refused(Notice notice) {
    return {false, {std::move(notice)}, false};
}

// Shown in an information box, with help context 0 and no detail.
Outcome no_results() {
    return refused({Notice::Kind::information, kNoVpaResults, 0, {}});
}

// Runs `command` on the session's data set; an exception that escapes it ends the
// command with its notice, and a run that the user stopped with nothing to tell.
Outcome guarded(const QString& name, const std::function<void()>& command) {
    try {
        command();
        // A default Outcome stands for success with no notices.
        return {};
    } catch (const RunCancelled&) {
        // Caught before std::exception, so a stop takes the cancelled path even if RunCancelled
        // derives from it.
        return cancelled_outcome();
    } catch (const std::exception& e) {
        return refused(failure_notice(e, name));
    }
}

}  // namespace

Outcome run_transition(Session& session, const TransitionSettings& settings, const Clock& clock,
                       TransitionResult& result, RunProgress* progress) {
    if (!session.has_results()) return no_results();
    AssessmentData& d = session.data();
    PreparedTransition prepared;
    const Outcome preparation = guarded(QObject::tr("the transition analysis"), [&] {
        // The user's decimal point goes to the preparation, which reads numbers from the
        // transition file with it.
        prepared = prepare_transition(d, settings, user_number_conventions().decimal_point);
    });
    // An exception while preparing ends the command here, and nothing runs.
    if (!preparation.ok) return preparation;
    if (const auto& refusal = prepared.refusal) {
        const QString text = QString::fromStdString(refusal->message);
        // A help context of 0 marks a refusal of the settings themselves, told without detail; any
        // other context is shown as an error with its detail.
        if (refusal->help_context == 0) return refused({Notice::Kind::information, text, 0, {}});
        return refused({Notice::Kind::error, text, refusal->help_context,
                        QString::fromStdString(refusal->detail)});
    }
    Outcome ran = guarded(QObject::tr("the transition analysis"),
                          [&] { result = qel::run_transition(d, prepared, clock, progress); });
    // The note about unread file values is added only to a run that succeeded.
    if (const auto& first = prepared.first_file_value_not_read; first && ran.ok) {
        const QString file =
            QFileInfo(QFile::decodeName(settings.transition_file.c_str())).fileName();
        ran.notices.push_back(
            {Notice::Kind::information,
             QString::fromStdString(
                 values_not_read(file.toStdString(), kTheRunNeedsFewer, first->line, first->token)),
             0,
             {}});
    }
    return ran;
}

Outcome parameters_assistant_setup(const Session& session, RecruitModel model,
                                   ParametersAssistantSetup& setup) {
    if (!session.has_results()) return no_results();
    return guarded(QObject::tr("the parameters assistant"), [&] {
        setup = qel::parameters_assistant_setup(session.data(), model,
                                                user_number_conventions().decimal_point);
    });
}

Outcome variance_assistant_S(const Session& session, RecruitModel model, long double& S_star) {
    // Only the constant model may go ahead without VPA results.
    if (!session.has_results() && model != RecruitModel::constant) return no_results();
    return guarded(QObject::tr("the variance assistant"),
                   [&] { S_star = qel::variance_assistant_S(session.data(), model); });
}

}  // namespace qel
