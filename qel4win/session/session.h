// The session of the running program: the one data set, the global statistics of its last
// VPA run and the names of the data and parameter files last opened, with the commands
// that change them.
//
// Every change that windows are to follow goes through the session, which then signals
// it: data_changed() for the data set, the file names and the VPA method in force,
// results_changed() when the results of a VPA run become available or are discarded.
// Windows that show the data set as it is (General Information, the editors) follow
// data_changed(); the main window decides the enabling of its commands from both.
// data_set_replaced() says that another data set took the place of the one loaded (a data
// file opened, File/New, the arrays made anew, a header changed after a run): windows that
// show results keep them, and say whose they are (DataSetOrigin).
//
// Commands do not talk to the user themselves: each returns an Outcome that lists what
// the user is to be told, in order (a beep, information boxes, error boxes), and the
// window that ran the command shows it. So the whole of a command runs in tests without
// a display.
//
// Failures: a computing error of the data (ComputeError: an overflow, a division by zero,
// a data set that the analysis cannot take; TableValueError: a result that no table can
// hold) becomes the error box "The data set or parameters entered lead to computing
// errors, please check" with what failed as its detail. Any other exception escaping a
// command (an index outside a checked array, a cell outside a result table) is a fault of
// the program and becomes an internal error box that says what failed.
#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "analyses/run_progress.h"
#include "analyses/sensitivity.h"
#include "analyses/size_to_age.h"
#include "analyses/yield_per_recruit.h"
#include "dataset/assessment_data.h"
#include "tables/result_table.h"
#include "vpa/global_statistics.h"

namespace qel {

// One thing a command has to tell the user.
struct Notice {
    enum class Kind {
        beep,            // the system's default sound
        information,     // an information box with OK
        error,           // an error box; `help_context` names its help topic
        internal_error,  // a fault of the program: an error box that says what failed
    };
    Kind kind = Kind::information;
    QString text;
    int help_context = 0;
    QString detail;  // what failed, below the text of an error box

    friend bool operator==(const Notice&, const Notice&) = default;
};

struct Outcome {
    bool ok = true;  // false when the command failed, was refused or was cancelled
    std::vector<Notice> notices;
    // The VPA commands only: the run was refused because Linf does not exceed the last
    // class limit; the user is to correct Linf in the parameter editor.
    bool linf_too_small = false;
    // The user stopped the run (its progress said to stop): nothing changed and nothing is
    // to be told.
    bool cancelled = false;
};

// The outcome of a run that the user stopped.
inline Outcome cancelled_outcome() {
    return {false, {}, false, true};
}

// The data set that results were computed from: the name of its data file and the
// session's number of it, which changes whenever another data set replaces it.
struct DataSetOrigin {
    QString name;  // the data file's name without its folder; empty for a typed data set
    int serial = 0;
};

// The notice for an exception that ended a command: a computing error of the data, or an
// internal error naming `command` and what failed.
Notice failure_notice(const std::exception& e, const QString& command);

class Session : public QObject {
    Q_OBJECT
  public:
    explicit Session(QObject* parent = nullptr);

    const AssessmentData& data() const { return data_; }
    // Direct access for the analyses, which keep in the data set only what their runs leave
    // behind (the per-recruit cells, the VPA results recomputed from the same inputs); a
    // change that windows are to follow goes through modify().
    AssessmentData& data() { return data_; }
    // A change that changes the header that the results of a run were made for (anything
    // but the title) makes the data set another one, before windows are told of the change.
    void modify(const std::function<void(AssessmentData&)>& change);

    // Whether the results of the last VPA run belong to the data set as it is: false at
    // start, after a failed run, once the arrays were made anew and once the header they
    // were made for has changed.
    bool has_results() const { return has_results_; }
    void discard_results();
    // Create data of the data editor: the catch typed has replaced that of the data set,
    // so another data set takes its place, without the results of the last run.
    void catch_replaced();

    // The data set loaded now, by the name of its data file and its number.
    DataSetOrigin data_set_origin() const;

    // The file names last chosen in File/Open (empty after File/New or a cancelled
    // dialog).
    const QString& data_file_name() const { return data_file_name_; }
    const QString& parameter_file_name() const { return parameter_file_name_; }

    // File commands. An empty path stands for a cancelled file dialog: opening then only
    // forgets the file name. A data file that cannot be read, or whose header is damaged,
    // leaves the data set as it was.
    Outcome new_data_set();
    Outcome new_parameters();
    Outcome open_data_file(const QString& path);
    Outcome open_parameter_file(const QString& path);
    // The file of the largest data set takes some seconds: its progress is told to
    // `progress`, when given, and a save told to stop writes nothing.
    Outcome save_data_file(const QString& path, RunProgress* progress = nullptr);
    Outcome save_parameter_file(const QString& path);
    // Whether the data set can be written as a data or a parameter file: its refusal when
    // the arrays are not those of its header, asked before the user names a file.
    Outcome data_file_savable() const;
    Outcome parameter_file_savable() const;

    // Makes the arrays of the data set for its numbers of classes and gears, as the
    // editors do once the header is known, and discards the results of the last run.
    // `keep_values` keeps the catch, M, maturity and gear values of the classes and gears
    // that remain (the numbers changed after the arrays were made); otherwise every array
    // starts at zero.
    Outcome make_arrays(bool keep_values);

    // The check made before every analysis; refuses with a beep and an error box, whose
    // detail names the class and the value of a maturity ratio or natural mortality out of
    // its range.
    Outcome validate() const;
    // Checks the data set, makes `method` the method in force and runs the VPA and the
    // global statistics. A refused command keeps the method in force. When the F solver
    // had to widen the precision, status_changed() tells it for panel 2.
    Outcome run_vpa(VpaMethod method);

    // The tables of a new Summary or Full Results window, from the last run; a failure
    // leaves `tables` empty and says why.
    Outcome summary_tables(ResultTables& tables) const;
    Outcome full_results_tables(ResultTables& tables) const;

    // Analyses of the last run. Each first checks the data set as the VPA commands do
    // (validate()), since its parameters may have changed since the run, and is refused
    // with the same box. Each runs on a copy of the data set, so the data set keeps its
    // VPA results whether the analysis succeeds or fails, and takes from a run that
    // succeeds only what the analysis leaves behind (see the analyses); options that make
    // no analysis are refused with their reason.

    // The tables of a new yield-per-recruit window. `progress`, if any, follows the run and
    // may stop it (the outcome then says it was cancelled).
    Outcome yield_per_recruit_tables(const YprOptions& options, ResultTables& tables,
                                     RunProgress* progress = nullptr);
    // The VPA pass of the Sensitivity command, so that the results match the parameters
    // as they stand before the window opens.
    Outcome sensitivity_opening_pass();
    // Whether a sensitivity run with `options` is to ask first whether to go on with a
    // Linf that the VPA cannot take; not for a data set that the check refuses.
    bool sensitivity_asks_about_linf(const SensitivityOptions& options) const;
    // A sensitivity run; its lines go to `tables` (one table). Cases that lead to
    // computing errors keep their line without values and are named in an error box.
    // `progress`, if any, follows the run and may stop it.
    Outcome run_sensitivity(const SensitivityOptions& options, ResultTables& tables,
                            RunProgress* progress = nullptr);

    // The data set of size classes converted to whole ages; the data set is not changed.
    // When the ages do not hold all the catch the outcome tells how much they hold.
    Outcome convert_size_to_age(AgeConversion& conversion) const;
    // The age-class data file and parameter file of a conversion.
    Outcome save_age_data_file(const QString& path, const AgeConversion& conversion) const;
    Outcome save_age_parameter_file(const QString& path, const AgeConversion& conversion) const;

  signals:
    void data_changed();
    void results_changed();
    // A text for a panel of the main window's status bar: panel 2 tells the precision that
    // the VPA's F solver had to widen to ("VPA precision set to 1E-11").
    void status_changed(int panel, const QString& text);
    // `replaced` names the data set that was loaded until now.
    void data_set_replaced(const DataSetOrigin& replaced);

  private:
    // What the results of a run are made for: the classes and gears, their kind, their
    // limits and the plus class. The tables of the results and the analyses that start
    // from them read these from the data set as it is.
    struct ResultsHeader {
        int num_classes = 0;
        int num_gears = 0;
        ClassCode class_code{};
        PlusClass plus_class{};
        long double lo_limit = 0;
        long double class_int = 0;
        friend bool operator==(const ResultsHeader&, const ResultsHeader&) = default;
    };
    static ResultsHeader results_header(const AssessmentData& d);

    void set_has_results(bool has);
    // Another data set takes the place of the one loaded.
    void replace_data_set();

    AssessmentData data_;
    GlobalStatistics statistics_;
    bool has_results_ = false;
    // The header of the last run that succeeded on the data set loaded now, if any: its
    // results may still be shown, after a failed run too.
    std::optional<ResultsHeader> results_made_for_;
    QString data_file_name_;
    QString parameter_file_name_;
    int data_set_serial_ = 0;
    // The name of the data set loaded: of the data file it was read from or last saved to.
    QString data_set_name_;
};

}  // namespace qel
