#include "session/session.h"

#include <QFile>
#include <QFileInfo>
#include <tuple>

#include "dataset/data_files.h"
#include "dataset/messages.h"
#include "dataset/number_format.h"
#include "reports/result_reports.h"
#include "session/number_text.h"
#include "vpa/qmath.h"
#include "vpa/validation.h"
#include "vpa/vpa.h"

namespace qel {

namespace {

std::string local_path(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

Notice information(const QString& text) {
    return {Notice::Kind::information, text, 0, {}};
}

Notice error(const QString& text, int help_context) {
    return {Notice::Kind::error, text, help_context, {}};
}

// The values of a short file read as 0, named by the file's name.
Notice short_file_notice(const QString& path, const FileResult& result) {
    const std::string name = QFileInfo(path).fileName().toStdString();
    return information(QString::fromStdString(values_past_the_end(result.missing_values, name)));
}

// The values of a file that the data set had no room for, named by the file's name.
Notice not_read_notice(const QString& path, const SkippedValue& first) {
    const std::string name = QFileInfo(path).fileName().toStdString();
    return information(QString::fromStdString(
        values_not_read(name, kNoRoomInTheDataSet, first.line, first.token)));
}

Outcome failed(Notice notice) {
    return {false, {std::move(notice)}, false};
}

// Why a file of the data set cannot be saved while the arrays that it is written from
// (`arrays`) do not fit the header: how they differ, or that there are none.
Outcome arrays_unlike_header(const std::optional<ArrayCounts>& arrays, const AssessmentData& d,
                             int help_context) {
    if (!arrays) return failed(error(kNoDataStructure, help_context));
    return failed(error(QString::fromStdString(header_unlike_arrays(arrays->classes, arrays->gears,
                                                                    d.num_classes, d.num_gears)),
                        help_context));
}

Outcome file_failure(const FileResult& result) {
    Notice notice = error(QString::fromStdString(result.message), result.help_context);
    notice.detail = QString::fromStdString(result.detail);
    return failed(std::move(notice));
}

// Runs `command`; an exception that escapes it ends the command with its notice, and a
// run that the user stopped with nothing to tell.
Outcome guarded(const QString& name, const std::function<Outcome()>& command) {
    try {
        return command();
    } catch (const RunCancelled&) {
        return cancelled_outcome();
    } catch (const std::exception& e) {
        return failed(failure_notice(e, name));
    }
}

}  // namespace

Notice failure_notice(const std::exception& e, const QString& command) {
    if (dynamic_cast<const ComputeError*>(&e) || dynamic_cast<const TableValueError*>(&e))
        return {Notice::Kind::error, kComputingErrors, kHelpDataSet, QString::fromUtf8(e.what())};
    return {Notice::Kind::internal_error, QObject::tr("Internal error in %1").arg(command), 0,
            QString::fromUtf8(e.what())};
}

Session::Session(QObject* parent) : QObject(parent) {
    data_.structure_exists = false;
    data_.vpa_precision = kDefaultVpaPrecision;
}

Session::ResultsHeader Session::results_header(const AssessmentData& d) {
    return {d.num_classes, d.num_gears, d.class_code, d.plus_class, d.lo_limit, d.class_int};
}

void Session::modify(const std::function<void(AssessmentData&)>& change) {
    change(data_);
    // The results are no longer this data set's when its header is not theirs; windows
    // that follow the change are not to take them for its results.
    if (results_made_for_ && *results_made_for_ != results_header(data_)) {
        set_has_results(false);
        replace_data_set();
    }
    emit data_changed();
}

void Session::set_has_results(bool has) {
    if (has_results_ == has) return;
    has_results_ = has;
    emit results_changed();
}

void Session::discard_results() {
    set_has_results(false);
}

void Session::catch_replaced() {
    set_has_results(false);
    replace_data_set();
}

DataSetOrigin Session::data_set_origin() const {
    return {data_set_name_, data_set_serial_};
}

void Session::replace_data_set() {
    results_made_for_.reset();
    const DataSetOrigin replaced = data_set_origin();
    ++data_set_serial_;
    data_set_name_ = QFileInfo(data_file_name_).fileName();
    emit data_set_replaced(replaced);
}

// File commands -------------------------------------------------------------------

Outcome Session::new_data_set() {
    data_file_name_.clear();
    data_.title.clear();
    data_.num_classes = data_.num_gears = 0;
    data_.class_code = kSizeClasses;
    data_.lo_limit = data_.class_int = 0;
    data_.plus_class = kNoPlusClass;
    data_.data_loaded = false;
    data_.structure_exists = false;
    emit data_changed();
    // The results of the data set just discarded are no longer to be shown.
    set_has_results(false);
    replace_data_set();
    return {};
}

Outcome Session::new_parameters() {
    parameter_file_name_.clear();
    data_.Linf = data_.t0 = data_.k = data_.a = data_.b = data_.Fterm = 0;
    data_.total_catch = 0;
    data_.convert_mode = kConvertNumber;
    emit data_changed();
    return {};
}

Outcome Session::open_data_file(const QString& path) {
    data_file_name_ = path;
    Outcome outcome = guarded(tr("opening the data file"), [&]() -> Outcome {
        if (path.isEmpty()) return {false, {}, false};
        const auto header = [this] {
            return std::make_tuple(data_.title, data_.num_classes, data_.num_gears,
                                   data_.class_code, data_.lo_limit, data_.class_int,
                                   data_.plus_class, data_.data_loaded);
        };
        const auto before = header();
        const FileResult result = read_data_file(local_path(path), data_);
        // The arrays made anew hold none of the results of the last run.
        if (data_.structure_exists) set_has_results(false);
        // A file refused at its header leaves the data set as it was; one refused at its
        // catch has replaced it with what it held up to there.
        if (result.ok || header() != before) replace_data_set();
        if (!result.ok) return file_failure(result);
        data_.vpa_precision = kDefaultVpaPrecision;
        Outcome ok;
        if (const auto& first = result.first_value_not_read)
            ok.notices.push_back(not_read_notice(path, *first));
        if (result.missing_values > 0) ok.notices.push_back(short_file_notice(path, result));
        if (data_.has_plus_class()) ok.notices.push_back(information(kPlusClassHint));
        return ok;
    });
    emit data_changed();
    return outcome;
}

Outcome Session::open_parameter_file(const QString& path) {
    parameter_file_name_ = path;
    Outcome outcome = guarded(tr("opening the parameter file"), [&]() -> Outcome {
        if (path.isEmpty()) return {false, {}, false};
        const FileResult result = read_parameter_file(local_path(path), data_);
        if (!result.ok) return file_failure(result);
        Outcome ok;
        if (const auto& first = result.first_value_not_read)
            ok.notices.push_back(not_read_notice(path, *first));
        if (result.missing_values > 0) ok.notices.push_back(short_file_notice(path, result));
        return ok;
    });
    emit data_changed();
    return outcome;
}

Outcome Session::save_data_file(const QString& path, RunProgress* progress) {
    if (path.isEmpty()) return {false, {}, false};
    return guarded(tr("saving the data file"), [&]() -> Outcome {
        if (Outcome refused = data_file_savable(); !refused.ok) return refused;
        ProgressSteps steps(progress, data_.num_classes, 16);
        const FileResult result =
            write_data_file(local_path(path), data_, [&steps] { steps.step(); });
        if (!result.ok) return failed(error(QString::fromStdString(result.message), kHelpDataFile));
        data_.vpa_precision = kDefaultVpaPrecision;
        data_set_name_ = QFileInfo(path).fileName();
        return {};
    });
}

Outcome Session::save_parameter_file(const QString& path) {
    if (path.isEmpty()) return {false, {}, false};
    return guarded(tr("saving the parameter file"), [&]() -> Outcome {
        if (Outcome refused = parameter_file_savable(); !refused.ok) return refused;
        const FileResult result = write_text_file(local_path(path), format_parameter_file(data_));
        if (!result.ok)
            return failed(error(QString::fromStdString(result.message), kHelpParameterFile));
        return {};
    });
}

Outcome Session::data_file_savable() const {
    if (!catch_fits_counts(data_))
        return arrays_unlike_header(catch_counts(data_), data_, kHelpDataFile);
    return {};
}

Outcome Session::parameter_file_savable() const {
    if (!parameters_fit_counts(data_))
        return arrays_unlike_header(parameter_counts(data_), data_, kHelpParameterFile);
    return {};
}

Outcome Session::make_arrays(bool keep_values) {
    Outcome outcome = guarded(tr("making the arrays of the data set"), [&]() -> Outcome {
        if (keep_values)
            resize_data_structure(data_);
        else
            create_data_structure(data_);
        return {};
    });
    emit data_changed();
    set_has_results(false);
    replace_data_set();
    return outcome;
}

// Analyses ------------------------------------------------------------------------

Outcome Session::validate() const {
    const Validation v = validate_data_set(data_);
    Outcome outcome;
    if (v.beep) outcome.notices.push_back({Notice::Kind::beep, {}, 0, {}});
    if (!passed(v)) {
        outcome.ok = false;
        Notice refused = error(v.message, v.help_context);
        refused.detail = QString::fromStdString(
            validation_detail(data_, v, user_number_conventions().decimal_point));
        outcome.notices.push_back(std::move(refused));
    }
    return outcome;
}

Outcome Session::run_vpa(VpaMethod method) {
    Outcome outcome = validate();
    if (!outcome.ok) return outcome;
    if (data_.vpa_method != method) {
        data_.vpa_method = method;
        emit data_changed();
    }
    // The Number conversion sets the total catch to 0, also in a run that fails: windows
    // that show it follow. Told on the way out, not from a destructor, so that a window
    // that fails to follow fails like any other receiver, without ending the program.
    const long double total_catch = data_.total_catch;
    const auto finished = [&] {
        if (data_.total_catch != total_catch) emit data_changed();
        return outcome;
    };
    try {
        const PreRunCheck check = check_before_run(data_);
        if (check.t0_above_first_age) outcome.notices.push_back(information(kT0LargerThanFirstAge));
        if (check.linf_too_small) {
            outcome.notices.push_back(information(
                method == VpaMethod::standard ? kLinfTooSmallStandard : kLinfTooSmallCohort));
            outcome.ok = false;
            outcome.linf_too_small = true;
            return finished();
        }
        const VpaOutcome run = qel::run_vpa(data_);
        if (run.widened_precision)
            emit status_changed(
                2, kVpaPrecisionSetTo +
                       QString::fromStdString(one_digit_scientific_text(*run.widened_precision)));
        if (run.relative_error)
            outcome.notices.push_back(information(
                kRelativeErrorOf + number_text(*run.relative_error, general_format(15, 0))));
        compute_global_statistics(data_, statistics_);
        // The results are what the result windows show: a run whose tables cannot hold
        // them (a value beyond the range of numbers) fails like any other computing error.
        qel::summary_tables(data_, statistics_);
        qel::full_results_tables(data_, statistics_);
    } catch (const std::exception& e) {
        outcome.ok = false;
        outcome.notices.push_back(failure_notice(e, tr("the VPA run")));
        set_has_results(false);
        return finished();
    }
    results_made_for_ = results_header(data_);
    set_has_results(true);
    return finished();
}

Outcome Session::summary_tables(ResultTables& tables) const {
    tables.clear();
    return guarded(tr("the Summary window"), [&]() -> Outcome {
        tables = qel::summary_tables(data_, statistics_);
        return {};
    });
}

Outcome Session::full_results_tables(ResultTables& tables) const {
    tables.clear();
    return guarded(tr("the Full Results window"), [&]() -> Outcome {
        tables = qel::full_results_tables(data_, statistics_);
        return {};
    });
}

// Yield per recruit, sensitivity, size to age ------------------------------------------

Outcome Session::yield_per_recruit_tables(const YprOptions& options, ResultTables& tables,
                                          RunProgress* progress) {
    tables.clear();
    if (Outcome refused = validate(); !refused.ok) return refused;
    const std::string problem = check_ypr_options(options, data_.num_gears);
    if (!problem.empty()) return failed(information(QString::fromStdString(problem)));
    return guarded(tr("the yield per recruit analysis"), [&]() -> Outcome {
        if (options.analysis == YprAnalysis::reference_points)
            tables = ypr_window_tables(reference_points_analysis(data_, options, progress));
        else
            tables = ypr_window_tables(points_analysis(data_, options, progress));
        return {};
    });
}

Outcome Session::sensitivity_opening_pass() {
    if (Outcome refused = validate(); !refused.ok) return refused;
    return guarded(tr("the sensitivity analysis"), [&]() -> Outcome {
        qel::sensitivity_opening_pass(data_);
        return {};
    });
}

bool Session::sensitivity_asks_about_linf(const SensitivityOptions& options) const {
    // A data set that the check refuses, and limits that the check cannot read (arrays
    // made for other numbers of classes), ask nothing: the run then says what fails.
    if (!passed(validate_data_set(data_))) return false;
    try {
        return qel::sensitivity_asks_about_linf(data_, options);
    } catch (const std::exception&) {
        return false;
    }
}

Outcome Session::run_sensitivity(const SensitivityOptions& options, ResultTables& tables,
                                 RunProgress* progress) {
    tables.clear();
    if (Outcome refused = validate(); !refused.ok) return refused;
    const std::string problem = check_sensitivity_options(options, data_.num_gears);
    if (!problem.empty()) return failed(information(QString::fromStdString(problem)));
    return guarded(tr("the sensitivity analysis"), [&]() -> Outcome {
        const SensitivityResult result = qel::run_sensitivity(data_, options, progress);
        tables = {sensitivity_table(result)};
        Outcome outcome;
        if (result.any_failed())
            outcome.notices.push_back({Notice::Kind::error, kComputingErrors, kHelpDataSet,
                                       QString::fromStdString(failed_cases_text(result))});
        return outcome;
    });
}

Outcome Session::convert_size_to_age(AgeConversion& conversion) const {
    // The check reads the data set as the VPA would, so it can fail like a run.
    return guarded(tr("the size to age conversion"), [&]() -> Outcome {
        const ConversionCheck check =
            check_size_to_age(data_, user_number_conventions().decimal_point);
        if (!check.message.empty()) {
            const QString text = QString::fromStdString(check.message);
            if (!check.help_context) return failed(information(text));
            Notice refused = error(text, check.help_context);
            refused.detail = QString::fromStdString(check.detail);
            return failed(std::move(refused));
        }
        conversion = qel::convert_size_to_age(data_);
        // Lengths below the first whole age give their catch to no age: the user is told.
        Outcome outcome;
        const std::string note = catch_in_ages_note(conversion, catch_in_ages(data_, conversion),
                                                    user_number_conventions().decimal_point);
        if (!note.empty()) outcome.notices.push_back(information(QString::fromStdString(note)));
        return outcome;
    });
}

Outcome Session::save_age_data_file(const QString& path, const AgeConversion& c) const {
    if (path.isEmpty()) return {false, {}, false};
    return guarded(tr("saving the age data file"), [&]() -> Outcome {
        const FileResult result = write_text_file(local_path(path), format_age_data_file(c));
        if (!result.ok) return failed(error(QString::fromStdString(result.message), kHelpDataFile));
        return {};
    });
}

Outcome Session::save_age_parameter_file(const QString& path, const AgeConversion& c) const {
    if (path.isEmpty()) return {false, {}, false};
    return guarded(tr("saving the age parameter file"), [&]() -> Outcome {
        const FileResult result = write_text_file(local_path(path), format_age_parameter_file(c));
        if (!result.ok)
            return failed(error(QString::fromStdString(result.message), kHelpParameterFile));
        return {};
    });
}

}  // namespace qel
