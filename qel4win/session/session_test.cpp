#include "session/session.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "dataset/checked_array.h"
#include "dataset/data_files.h"
#include "dataset/messages.h"
#include "reports/result_reports.h"
#include "session/number_text.h"
#include "session/transition_commands.h"
#include "temp_dir.h"
#include "testing/fixtures.h"
#include "testing/recording_progress.h"
#include "testing/same_bits.h"
#include "vpa/qmath.h"

namespace qel {
namespace {

QString fixture(const std::string& name) {
    return QString::fromStdString(test::data_path(name));
}

QStringList texts(const Outcome& o) {
    QStringList out;
    for (const Notice& n : o.notices) out << n.text;
    return out;
}

// A session with its signals counted.
struct Watched {
    Session session;
    int data_changes = 0;
    int result_changes = 0;
    Watched() {
        QObject::connect(&session, &Session::data_changed, [this] { ++data_changes; });
        QObject::connect(&session, &Session::results_changed, [this] { ++result_changes; });
    }
    void open(const std::string& name) {
        EXPECT_TRUE(session.open_data_file(fixture(name + ".dat")).ok);
        EXPECT_TRUE(session.open_parameter_file(fixture(name + ".ini")).ok);
    }
};

// A file that ends before all its values is read as it stands, the rest as 0, and the
// user is told how many values that was; an empty file, or one of no classes or gears, is
// refused.
TEST(Session, ShortFilesAreReadAndSaidSo) {
    test_helpers::TempDir dir("qel-session");
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return QString::fromStdString((dir / name).string());
    };
    Session s;
    const Outcome data = s.open_data_file(write("short.dat", "t\n3 1 2 10 2 1\n5\n"));
    EXPECT_TRUE(data.ok);
    EXPECT_EQ(texts(data),
              QStringList{"2 values lay past the end of short.dat and were taken as 0"});
    EXPECT_EQ(s.data().frequency.at(2, 0), 0);
    const Outcome params = s.open_parameter_file(
        write("short.ini", "50 0.2 -0.5\n0.01 3\n-1\n0.4\n0\n1\n0.5 0.2\n0.6"));
    EXPECT_TRUE(params.ok);
    EXPECT_EQ(texts(params),
              QStringList{"3 values lay past the end of short.ini and were taken as 0"});
    EXPECT_EQ(s.data().M.at(2), 0);
    const Outcome whole = s.open_data_file(fixture("fixture_c.dat"));
    EXPECT_TRUE(whole.ok && whole.notices.empty());

    for (const char* text : {"", "t\n0 1 2 10 2 1\n", "t\n2 0 2 10 2 1\n"}) {
        const Outcome empty = s.open_data_file(write("empty.dat", text));
        EXPECT_FALSE(empty.ok) << text;
        EXPECT_EQ(texts(empty), QStringList{kErroneousDataFile}) << text;
        EXPECT_EQ(s.data().num_classes, 4) << text;  // fixture C stays
    }
    // An empty file is said to be one, with its name; an empty parameter file changes nothing.
    const QString empty_data = write("empty.dat", "");
    EXPECT_EQ(s.open_data_file(empty_data).notices.at(0).detail,
              empty_data + ": the file is empty");
    const QString empty_parameters = write("empty.ini", "");
    const Outcome no_parameters = s.open_parameter_file(empty_parameters);
    EXPECT_EQ(texts(no_parameters), QStringList{kErroneousParameterFile});
    EXPECT_EQ(no_parameters.notices.at(0).detail, empty_parameters + ": the file is empty");
    EXPECT_EQ(s.data().Linf, 50);  // of short.ini
}

// A file that holds values the data set has no room for is read as it was, and the user is
// told where the first value not read stands; notes after the values are no values.
TEST(Session, ValuesWithNoRoomAreNamed) {
    test_helpers::TempDir dir("qel-session");
    const auto write = [&](const std::string& name, const std::string& text) {
        test_helpers::write_file(dir / name, text);
        return QString::fromStdString((dir / name).string());
    };
    const auto not_read = [](const char* file, const char* value, int line) {
        return QString(
                   "Not every value of %1 was read: the data set has no room for them. The "
                   "first value not read is \"%2\", on line %3.")
            .arg(file, value)
            .arg(line);
    };
    Session one_gear, as_before;
    ASSERT_TRUE(one_gear.open_data_file(fixture("hake.dat")).ok);
    ASSERT_TRUE(as_before.open_data_file(fixture("hake.dat")).ok);
    ASSERT_TRUE(as_before.open_parameter_file(fixture("hake.ini")).ok);
    // Parameters of two gears over a data set of one.
    const Outcome gears = one_gear.open_parameter_file(fixture("hake_gears.ini"));
    EXPECT_TRUE(gears.ok);
    EXPECT_EQ(texts(gears).join('|').toStdString(),
              not_read("hake_gears.ini", "1.00000000000000E+0000", 6).toStdString());
    for (const Notice& n : gears.notices) EXPECT_EQ(n.kind, Notice::Kind::information);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(one_gear.data().M.at(i), as_before.data().M.at(i));
        EXPECT_EQ(one_gear.data().maturity.at(i), as_before.data().maturity.at(i));
    }
    EXPECT_EQ(one_gear.data().gear_factor.at(0), 1);

    struct Case {
        const char* name;
        std::string text;
        QStringList told;
    };
    const Case cases[] = {
        // a catch line with a value for a gear the header does not give
        {"gear.dat", "t\n2 1 2 10 5 1\n5 class one\n6 7\n", {not_read("gear.dat", "7", 4)}},
        // a class line more than the header gives, after a blank line
        {"class.dat",
         "t\r\n2 1 2 10 5 1\r\n5\r\n6\r\n\r\n+8 x\r\n",
         {not_read("class.dat", "+8", 6)}},
        // notes after the values of a line and after the last line
        {"notes.dat", "t\n2 1 2 10 5 1 sampled\n5 class one\n6\nLanded in 2019: 12 t\n", {}},
    };
    for (const Case& c : cases) {
        Session s;
        const Outcome o = s.open_data_file(write(c.name, c.text));
        EXPECT_TRUE(o.ok) << c.name;
        EXPECT_EQ(texts(o).join('|').toStdString(), c.told.join('|').toStdString()) << c.name;
        EXPECT_EQ(s.data().title, "t") << c.name;
        EXPECT_EQ(s.data().frequency.at(0, 0), 5) << c.name;
        EXPECT_EQ(s.data().frequency.at(1, 0), 6) << c.name;
    }
    const Case parameter_cases[] = {
        {"classes.ini",
         "50 0.2 -0.5\n0.01 3\n-1\n0.4\n0\n1\n0.5 0.2\n0.6 0.2\n0.7 0.4\n",
         {not_read("classes.ini", "0.7", 9)}},
        // one natural mortality for every class: a class line gives its maturity only
        {"one_m.ini",
         "50 0.2 -0.5\n0.01 3\n0.2\n0.4\n0\n1\n0.5 0.2\n0.6 0.2\n",
         {not_read("one_m.ini", "0.2", 7)}},
        {"notes.ini", "50 0.2 -0.5 growth\n0.01 3\n-1\n0.4\n0\n1 gear\n0.5 0.2\n0.6 0.2 +\n", {}},
    };
    for (const Case& c : parameter_cases) {
        Session s;
        ASSERT_TRUE(s.open_data_file(write("two.dat", "t\n2 1 2 10 5 1\n5\n6\n")).ok);
        const Outcome o = s.open_parameter_file(write(c.name, c.text));
        EXPECT_TRUE(o.ok) << c.name;
        EXPECT_EQ(texts(o).join('|').toStdString(), c.told.join('|').toStdString()) << c.name;
        EXPECT_EQ(s.data().Linf, 50) << c.name;
        EXPECT_EQ(s.data().maturity.at(1), 0.6) << c.name;
        EXPECT_EQ(s.data().M.at(1), 0.2) << c.name;
    }
}

TEST(Session, OpenRunAndSignal) {
    Watched w;
    Session& s = w.session;
    const Outcome data = s.open_data_file(fixture("hake.dat"));
    EXPECT_TRUE(data.ok);
    EXPECT_EQ(texts(data), QStringList{kPlusClassHint});
    EXPECT_TRUE(s.open_parameter_file(fixture("hake.ini")).ok);
    EXPECT_EQ(s.data_file_name(), fixture("hake.dat"));
    EXPECT_EQ(s.parameter_file_name(), fixture("hake.ini"));
    EXPECT_EQ(w.data_changes, 2);
    EXPECT_FALSE(s.has_results());

    const Outcome standard = s.run_vpa(VpaMethod::standard);
    EXPECT_TRUE(standard.ok);
    EXPECT_TRUE(standard.notices.empty());
    EXPECT_TRUE(s.has_results());
    EXPECT_EQ(w.result_changes, 1);
    EXPECT_EQ(w.data_changes, 2);  // the method in force did not change
    const double standard_f = s.data().F[2];

    EXPECT_TRUE(s.run_vpa(VpaMethod::cohort).ok);
    EXPECT_EQ(s.data().vpa_method, VpaMethod::cohort);
    EXPECT_EQ(w.data_changes, 3);
    EXPECT_NE(s.data().F[2], standard_f);

    ResultTables tables;
    EXPECT_TRUE(s.full_results_tables(tables).ok);
    EXPECT_EQ(tables.size(), 11u);
    EXPECT_TRUE(s.summary_tables(tables).ok);
    EXPECT_EQ(tables.size(), 3u);
}

TEST(Session, RefusedAndFailedRuns) {
    Watched w;
    Session& s = w.session;
    Outcome refused = s.run_vpa(VpaMethod::cohort);
    EXPECT_FALSE(refused.ok);
    ASSERT_EQ(refused.notices.size(), 1u);
    EXPECT_EQ(refused.notices[0],
              (Notice{Notice::Kind::error, kDataSetNotDefined, kHelpDataSet, {}}));
    EXPECT_EQ(s.data().vpa_method, VpaMethod::standard);  // a refused command changes nothing

    // The arrays exist but the terminal F is negative: only that check is reported.
    EXPECT_TRUE(s.open_data_file(fixture("fixture_c.dat")).ok);
    s.modify([](AssessmentData& d) { d.Fterm = -1; });
    EXPECT_EQ(texts(s.run_vpa(VpaMethod::standard)), QStringList{kFtermNotDefined});

    // A new data set with every parameter 0 passes the check and fails in the run.
    s.modify([](AssessmentData& d) { d.Fterm = 0; });
    const Outcome failed = s.run_vpa(VpaMethod::standard);
    EXPECT_FALSE(failed.ok);
    ASSERT_EQ(failed.notices.size(), 1u);
    EXPECT_EQ(failed.notices[0].kind, Notice::Kind::error);
    EXPECT_EQ(failed.notices[0].text, kComputingErrors);
    EXPECT_EQ(failed.notices[0].help_context, kHelpDataSet);
    EXPECT_FALSE(failed.notices[0].detail.isEmpty());

    // Arrays whose checks stop at a missing array: a beep, no box.
    Session empty;
    empty.modify([](AssessmentData& d) { d.num_classes = 2, d.num_gears = 1; });
    const Outcome beep = empty.validate();
    EXPECT_TRUE(beep.ok);
    ASSERT_EQ(beep.notices.size(), 1u);
    EXPECT_EQ(beep.notices[0].kind, Notice::Kind::beep);
}

TEST(Session, ResultsFollowTheLastRunAndTheData) {
    Watched w;
    Session& s = w.session;
    w.open("fixture_c");
    EXPECT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    // A failed run: the results it left are not to be shown.
    s.modify([](AssessmentData& d) { d.Linf = 0; });
    EXPECT_FALSE(s.run_vpa(VpaMethod::standard).ok);
    EXPECT_FALSE(s.has_results());
    s.modify([](AssessmentData& d) { d.Linf = 100; });
    EXPECT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    EXPECT_TRUE(s.has_results());
    // A cancelled open dialog forgets the file name and keeps the data set and results.
    EXPECT_FALSE(s.open_data_file(QString()).ok);
    EXPECT_TRUE(s.data_file_name().isEmpty());
    EXPECT_TRUE(s.data().structure_exists);
    EXPECT_TRUE(s.has_results());
    // A new data file makes the arrays anew.
    EXPECT_TRUE(s.open_data_file(fixture("fixture_b.dat")).ok);
    EXPECT_FALSE(s.has_results());
    EXPECT_TRUE(s.open_parameter_file(fixture("fixture_b.ini")).ok);
    EXPECT_TRUE(s.run_vpa(VpaMethod::cohort).ok);
    // New with the Data choice discards the data set.
    const int changes = w.data_changes;
    EXPECT_TRUE(s.new_data_set().ok);
    EXPECT_FALSE(s.has_results());
    EXPECT_EQ(s.data().num_classes, 0);
    EXPECT_EQ(s.data().class_code, kSizeClasses);
    EXPECT_EQ(w.data_changes, changes + 1);
    EXPECT_TRUE(s.new_parameters().ok);
    EXPECT_EQ(s.data().Linf, 0);
    EXPECT_TRUE(s.parameter_file_name().isEmpty());
}

// A fault of the program is never passed off as a computing error of the data.
TEST(Session, InternalErrorsAreNotComputingErrors) {
    const Notice computing = failure_notice(ComputeError("division by zero"), "the VPA run");
    EXPECT_EQ(computing.kind, Notice::Kind::error);
    EXPECT_EQ(computing.text, kComputingErrors);
    EXPECT_EQ(computing.detail, "division by zero");
    const std::function<void()> faults[] = {
        [] { throw ArrayError("index 5 outside 0..4"); },
        [] { throw std::out_of_range("cell (9, 0) outside table"); },
        [] { throw std::logic_error("cell holds no number"); },
    };
    for (const auto& fault : faults) {
        try {
            fault();
        } catch (const std::exception& e) {
            const Notice n = failure_notice(e, "the VPA run");
            EXPECT_EQ(n.kind, Notice::Kind::internal_error);
            EXPECT_EQ(n.text, "Internal error in the VPA run");
            EXPECT_EQ(n.detail, e.what());
        }
    }

    Session s;
    EXPECT_TRUE(s.open_data_file(fixture("fixture_c.dat")).ok);
    EXPECT_TRUE(s.open_parameter_file(fixture("fixture_c.ini")).ok);
    EXPECT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    s.data().duration = Vector(1);  // no data file or command can do this: only a fault
    const Outcome o = s.run_vpa(VpaMethod::standard);
    EXPECT_FALSE(o.ok);
    ASSERT_EQ(o.notices.size(), 1u);
    EXPECT_EQ(o.notices[0].kind, Notice::Kind::internal_error);
    EXPECT_TRUE(o.notices[0].detail.contains("outside 0..0")) << o.notices[0].detail.toStdString();
    EXPECT_FALSE(s.has_results());
}

TEST(Session, FileErrorsAndCancels) {
    test_helpers::TempDir dir("qel-session");
    Session s;
    const auto bad = (dir / "bad.dat").string();
    { std::ofstream(bad, std::ios::binary) << "title\r\n10.0 1 2 6 2 1\r\n"; }
    // The box names the file, the line and the value.
    EXPECT_EQ(s.open_data_file(QString::fromStdString(bad)).notices[0],
              (Notice{Notice::Kind::error, kErroneousDataFile, kHelpDataFile,
                      QString::fromStdString(bad) + ", line 2: \"10.0\" is not a whole number"}));
    const Outcome params = s.open_parameter_file(fixture("fixture_c.ini"));  // no data set yet
    EXPECT_EQ(params.notices[0].text, kErroneousParameterFile);
    EXPECT_EQ(params.notices[0].help_context, kHelpParameterFile);
    EXPECT_TRUE(params.notices[0].detail.endsWith("create or open a data file first"));
    EXPECT_EQ(s.data().Fterm, 0.5L);  // lines 1-5 were read

    const Outcome cancelled = s.open_parameter_file(QString());
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(cancelled.notices.empty());
    EXPECT_TRUE(s.save_data_file(QString()).notices.empty());

    EXPECT_EQ(s.save_parameter_file(QString::fromStdString((dir / "x.ini").string())).notices[0],
              (Notice{Notice::Kind::error, kNoDataStructure, kHelpParameterFile, {}}));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.ini"));
    EXPECT_TRUE(s.open_data_file(fixture("fixture_c.dat")).ok);
    const Outcome unwritable =
        s.save_data_file(QString::fromStdString((dir / "no/x.dat").string()));
    EXPECT_FALSE(unwritable.ok);
    EXPECT_EQ(unwritable.notices[0].help_context, kHelpDataFile);
}

TEST(Session, SaveAndReopenGivesTheSameDataSet) {
    test_helpers::TempDir dir("qel-session");
    const QString dat = QString::fromStdString((dir / "h.dat").string());
    const QString ini = QString::fromStdString((dir / "h.ini").string());
    Session s;
    EXPECT_TRUE(s.open_data_file(fixture("hake.dat")).ok);
    EXPECT_TRUE(s.open_parameter_file(fixture("hake.ini")).ok);
    s.modify([](AssessmentData& d) {
        d.a = 1.23e-5L;
        d.vpa_precision = 1e-5L;
    });
    EXPECT_TRUE(s.save_data_file(dat).ok);
    EXPECT_EQ(s.data().vpa_precision, kDefaultVpaPrecision);  // saving a data file resets it
    EXPECT_TRUE(s.save_parameter_file(ini).ok);
    const AssessmentData before = s.data();
    s.modify([](AssessmentData& d) { d.a = 0; });
    EXPECT_TRUE(s.open_data_file(dat).ok);
    EXPECT_TRUE(s.open_parameter_file(ini).ok);
    const AssessmentData& after = s.data();
    EXPECT_EQ(after.a, 1.23e-5L);
    EXPECT_EQ(after.Linf, before.Linf);
    EXPECT_EQ(after.title, before.title);
    for (int i = 0; i < after.num_classes; ++i) {
        EXPECT_EQ(after.frequency.at(i, 0), before.frequency.at(i, 0));
        EXPECT_EQ(after.M[i], before.M[i]);
    }
}

// A data file is written a catch line at a time, telling its progress, in the same bytes
// as its whole text; a save told to stop writes nothing and leaves the old file as it was.
TEST(Session, SavingADataFileTellsItsProgressAndStopsWhenTold) {
    test_helpers::TempDir dir("qel-session");
    const QString dat = QString::fromStdString((dir / "h.dat").string());
    Session s;
    EXPECT_TRUE(s.open_data_file(fixture("hake_gears.dat")).ok);
    test::RecordingProgress all;
    EXPECT_TRUE(s.save_data_file(dat, &all).ok);
    EXPECT_TRUE(all.complete_and_in_order());
    EXPECT_EQ(all.reports.back().total, s.data().num_classes);
    EXPECT_EQ(test_helpers::read_file(dat.toStdString()), format_data_file(s.data()));

    s.modify([](AssessmentData& d) { d.frequency.at(0, 0) = 1; });
    test::RecordingProgress stopped(2);
    const Outcome cancelled = s.save_data_file(dat, &stopped);
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(cancelled.notices.empty());
    EXPECT_NE(test_helpers::read_file(dat.toStdString()), format_data_file(s.data()));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

// Neither a cancelled dialog nor a damaged data file costs the data set in use: the
// arrays still fit its header, so the parameter editor keeps them.
TEST(Session, CancelledOrFailedOpenKeepsTheDataSet) {
    test_helpers::TempDir dir("qel-session");
    const auto bad = (dir / "bad.dat").string();
    { std::ofstream(bad, std::ios::binary) << "title\r\n2 x 2 6 2 1\r\n"; }
    Session s;
    s.modify(
        [](AssessmentData& d) { d.num_classes = 2, d.num_gears = 1, d.class_code = kSizeClasses; });
    EXPECT_TRUE(s.make_arrays(false).ok);
    s.modify([](AssessmentData& d) { d.frequency.at(1, 0) = 250; });
    for (const QString& path : {QString(), QString::fromStdString(bad)}) {
        s.open_data_file(path);
        EXPECT_TRUE(s.data().structure_exists) << path.toStdString();
        EXPECT_EQ(s.data().num_gears, 1);
        EXPECT_EQ(s.data().frequency.at(1, 0), 250);
    }
}

// The data set loaded has a number that changes, with a signal naming the one replaced,
// whenever another takes its place: a data file read, File/New, the arrays made anew, the
// catch typed anew. A cancelled or failed open, a parameter file or a run replace
// nothing; a save names it.
TEST(Session, DataSetReplacedNamesTheEarlierOne) {
    test_helpers::TempDir dir("qel-session");
    Session s;
    std::vector<DataSetOrigin> replaced;
    QObject::connect(&s, &Session::data_set_replaced,
                     [&](const DataSetOrigin& o) { replaced.push_back(o); });
    ASSERT_TRUE(s.open_data_file(fixture("hake.dat")).ok);
    const DataSetOrigin hake = s.data_set_origin();
    EXPECT_EQ(hake.name, "hake.dat");
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].serial + 1, hake.serial);
    ASSERT_TRUE(s.open_parameter_file(fixture("hake.ini")).ok);
    ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    const auto bad_header = (dir / "bad_header.dat").string();
    { std::ofstream(bad_header, std::ios::binary) << "title\r\n2 x 2 6 2 1\r\n"; }
    s.open_data_file(QString());
    s.open_data_file(QString::fromStdString((dir / "missing.dat").string()));
    s.open_data_file(QString::fromStdString(bad_header));
    EXPECT_EQ(replaced.size(), 1u);
    EXPECT_EQ(s.data_set_origin().serial, hake.serial);
    // Saved under another name, the data set takes it.
    ASSERT_TRUE(s.save_data_file(QString::fromStdString((dir / "copy.dat").string())).ok);
    EXPECT_EQ(s.data_set_origin().name, "copy.dat");
    ASSERT_TRUE(s.new_data_set().ok);
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[1].serial, hake.serial);
    EXPECT_EQ(replaced[1].name, "copy.dat");
    EXPECT_EQ(s.data_set_origin().name, "");
    s.modify([](AssessmentData& d) { d.num_classes = 3, d.num_gears = 1; });
    ASSERT_TRUE(s.make_arrays(false).ok);
    ASSERT_EQ(replaced.size(), 3u);
    EXPECT_GT(s.data_set_origin().serial, replaced[2].serial);
    s.catch_replaced();  // the data editor's Create data
    ASSERT_EQ(replaced.size(), 4u);
    // A file refused at its catch has replaced the data set with what it read up to there.
    const auto bad_catch = (dir / "bad_catch.dat").string();
    { std::ofstream(bad_catch, std::ios::binary) << "title\r\n2 1 2 6 2 1\r\n10\r\nx\r\n"; }
    EXPECT_FALSE(s.open_data_file(QString::fromStdString(bad_catch)).ok);
    ASSERT_EQ(replaced.size(), 5u);
    EXPECT_EQ(s.data_set_origin().name, "bad_catch.dat");
}

// The results of a run belong to the header they were made for: the classes and gears,
// their kind, limits and plus class. A change of any of them makes the data set another
// one, whose results are to come from a run of its own; the title, the parameters, the
// catch and the options of the next run change nothing of the kind.
TEST(Session, ResultsBelongToTheHeaderTheyWereMadeFor) {
    struct Case {
        const char* what;
        std::function<void(AssessmentData&)> change;
        bool replaces;
    };
    const Case cases[] = {
        {"classes", [](AssessmentData& d) { d.num_classes = 20; }, true},
        {"gears", [](AssessmentData& d) { d.num_gears = 2; }, true},
        {"class type", [](AssessmentData& d) { d.class_code = kAgeClasses; }, true},
        {"plus class", [](AssessmentData& d) { d.plus_class = kNoPlusClass; }, true},
        {"lower limit", [](AssessmentData& d) { d.lo_limit = 7; }, true},
        {"class interval", [](AssessmentData& d) { d.class_int = 5; }, true},
        {"title", [](AssessmentData& d) { d.title = "another"; }, false},
        {"Linf", [](AssessmentData& d) { d.Linf = 140; }, false},
        {"M", [](AssessmentData& d) { d.M[0] = 0.3; }, false},
        {"catch", [](AssessmentData& d) { d.frequency.at(2, 0) = 99; }, false},
        {"plus method", [](AssessmentData& d) { d.plus_method = kPlusIgnore; }, false},
        {"classes as they were", [](AssessmentData& d) { d.num_classes = 14; }, false},
    };
    for (const Case& c : cases) {
        Watched w;
        Session& s = w.session;
        w.open("hake");
        ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok) << c.what;
        const DataSetOrigin run_on = s.data_set_origin();
        std::vector<DataSetOrigin> replaced;
        QObject::connect(&s, &Session::data_set_replaced,
                         [&](const DataSetOrigin& o) { replaced.push_back(o); });
        bool results_when_told = true;
        QObject::connect(&s, &Session::data_changed, [&] { results_when_told = s.has_results(); });
        const int result_changes = w.result_changes;

        s.modify(c.change);
        EXPECT_EQ(s.has_results(), !c.replaces) << c.what;
        EXPECT_EQ(w.result_changes, result_changes + (c.replaces ? 1 : 0)) << c.what;
        // Windows that follow the data set never see results of another header.
        EXPECT_EQ(results_when_told, !c.replaces) << c.what;
        ASSERT_EQ(replaced.size(), c.replaces ? 1u : 0u) << c.what;
        if (!c.replaces) continue;
        EXPECT_EQ(replaced[0].serial, run_on.serial) << c.what;
        EXPECT_EQ(replaced[0].name, "hake.dat") << c.what;
        // Further changes replace nothing more: the results are already of an earlier one.
        s.modify([](AssessmentData& d) { d.title = "t"; });
        s.modify(c.change);
        EXPECT_EQ(replaced.size(), 1u) << c.what;
        // A run on arrays made for the header gives the data set results of its own.
        if (!catch_fits_counts(s.data()) || !parameters_fit_counts(s.data())) {
            EXPECT_FALSE(s.run_vpa(VpaMethod::standard).ok) << c.what;
            EXPECT_FALSE(s.has_results()) << c.what;
            ASSERT_TRUE(s.make_arrays(true).ok) << c.what;
            s.modify([](AssessmentData& d) {
                for (int i = 0; i < d.num_classes; ++i)
                    for (int j = 0; j < d.num_gears; ++j) d.frequency.at(i, j) = 100;
                d.gear_factor.fill(1);
                for (int i = 0; i < d.num_classes; ++i) d.M[i] = 0.28;
            });
        }
        const Outcome again = s.run_vpa(VpaMethod::standard);
        ASSERT_TRUE(again.ok) << c.what << ": " << texts(again).join(" ").toStdString();
        EXPECT_TRUE(s.has_results()) << c.what;
        ResultTables tables;
        EXPECT_TRUE(s.full_results_tables(tables).ok) << c.what;
        s.modify(c.change);
        EXPECT_TRUE(s.has_results()) << c.what;
    }
}

// Save with a header whose numbers of classes or gears differ from the arrays (typed in the
// data editor, before Create data) says both and what makes the arrays anew; it writes
// nothing.
TEST(Session, SaveOfAHeaderUnlikeTheArraysSaysWhatDiffers) {
    struct Case {
        int classes, gears;
        const char* told;
    };
    const Case cases[] = {
        {20, 5,
         "The arrays of the data set hold 14 classes and 2 gears, its header 20 classes "
         "and 5 gears: Create data makes the arrays for the new numbers."},
        {3, 2,
         "The arrays of the data set hold 14 classes and 2 gears, its header 3 classes "
         "and 2 gears: Create data makes the arrays for the new numbers."},
        {1, 1,
         "The arrays of the data set hold 14 classes and 2 gears, its header 1 class "
         "and 1 gear: Create data makes the arrays for the new numbers."},
    };
    test_helpers::TempDir dir("qel-session");
    const QString dat = QString::fromStdString((dir / "x.dat").string());
    const QString ini = QString::fromStdString((dir / "x.ini").string());
    for (const Case& c : cases) {
        Watched w;
        Session& s = w.session;
        w.open("hake_gears");
        s.modify([&c](AssessmentData& d) {
            d.num_classes = c.classes;
            d.num_gears = c.gears;
        });
        EXPECT_EQ(s.save_data_file(dat).notices,
                  (std::vector{Notice{Notice::Kind::error, c.told, kHelpDataFile, {}}}));
        EXPECT_EQ(s.save_parameter_file(ini).notices,
                  (std::vector{Notice{Notice::Kind::error, c.told, kHelpParameterFile, {}}}));
        EXPECT_FALSE(std::filesystem::exists(dir / "x.dat"));
        EXPECT_FALSE(std::filesystem::exists(dir / "x.ini"));
    }
}

// The arrays made from the editors' header: anew, or keeping what still fits.
TEST(Session, MakeArrays) {
    Watched w;
    Session& s = w.session;
    w.open("fixture_c");
    EXPECT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    const double catch_1 = s.data().frequency.at(1, 0);
    const double m_1 = s.data().M[1];
    const int changes = w.data_changes;
    s.modify([](AssessmentData& d) { d.num_classes = 6; });
    EXPECT_TRUE(s.make_arrays(true).ok);
    EXPECT_FALSE(s.has_results());
    EXPECT_EQ(w.data_changes, changes + 2);
    EXPECT_EQ(s.data().frequency.rows(), 6);
    EXPECT_EQ(s.data().frequency.at(1, 0), catch_1);
    EXPECT_EQ(s.data().M[1], m_1);
    EXPECT_TRUE(s.make_arrays(false).ok);
    EXPECT_EQ(s.data().frequency.at(1, 0), 0);
    EXPECT_EQ(s.data().M[1], 0);
    // Counts no array can be made for are an internal error: the editors refuse them first.
    s.modify([](AssessmentData& d) { d.num_classes = -1; });
    const Outcome refused = s.make_arrays(false);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.notices.at(0).kind, Notice::Kind::internal_error);
}

// The options of the VPA options dialog, as set on the data set, change the run.
TEST(Session, VpaOptionsChangeTheRun) {
    Session s;
    EXPECT_TRUE(s.open_data_file(fixture("fixture_a.dat")).ok);
    EXPECT_TRUE(s.open_parameter_file(fixture("fixture_a.ini")).ok);
    const int last = s.data().num_classes - 1;
    std::vector<double> plus_f;
    for (PlusMethod method : {kPlusTraditional, kPlusIgnore, kPlusAverage}) {
        s.modify([&](AssessmentData& d) { d.plus_method = method; });
        ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok) << method;
        plus_f.push_back(s.data().F[last]);
    }
    EXPECT_DOUBLE_EQ(plus_f[0], 0.5);            // Fterm
    EXPECT_DOUBLE_EQ(plus_f[1], std::log(2.0));  // ln(N2 / N3) with M = 0
    EXPECT_NE(plus_f[2], plus_f[0]);
    EXPECT_NE(plus_f[2], plus_f[1]);

    // The younger ages of the "average" method, and too many of them for the classes.
    EXPECT_TRUE(s.open_data_file(fixture("hake.dat")).ok);
    EXPECT_TRUE(s.open_parameter_file(fixture("hake.ini")).ok);
    std::vector<double> average_f;
    for (int younger : {3, 5}) {
        s.modify([&](AssessmentData& d) { d.younger_ages = younger; });
        ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok) << younger;
        average_f.push_back(s.data().F[13]);
    }
    EXPECT_NE(average_f[0], average_f[1]);
    s.modify([](AssessmentData& d) { d.younger_ages = 11; });
    const Outcome too_many = s.run_vpa(VpaMethod::standard);
    EXPECT_FALSE(too_many.ok);
    EXPECT_TRUE(too_many.notices.at(0).detail.contains("11 younger ages"));

    // A coarse precision stops the solver earlier.
    s.modify([](AssessmentData& d) { d.plus_method = kPlusTraditional; });
    ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    const double fine = s.data().F[0];
    s.modify([](AssessmentData& d) { d.vpa_precision = 1e-1L; });
    ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    EXPECT_NE(s.data().F[0], fine);
    EXPECT_NEAR(s.data().F[0], fine, 0.1 * fine);
}

// The parameter editor chooses the catch conversion; opening a parameter file does not.
// A run in Number sets the total catch to 0, and windows that show it are told.
TEST(Session, ConversionIsNotChosenByTheParameterFile) {
    Watched w;
    Session& s = w.session;
    EXPECT_TRUE(s.open_data_file(fixture("fixture_a.dat")).ok);
    s.modify([](AssessmentData& d) { d.convert_mode = kConvertNumber; });
    test_helpers::TempDir dir("qel-session");
    const QString ini = QString::fromStdString((dir / "weight.ini").string());
    s.modify([](AssessmentData& d) { d.total_catch = 1500; });
    ASSERT_TRUE(s.open_parameter_file(fixture("fixture_a.ini")).ok);
    s.modify([](AssessmentData& d) { d.total_catch = 1500; });
    ASSERT_TRUE(s.save_parameter_file(ini).ok);
    ASSERT_TRUE(s.open_parameter_file(ini).ok);
    EXPECT_EQ(s.data().total_catch, 1500);
    EXPECT_EQ(s.data().convert_mode, kConvertNumber);
    const int changes = w.data_changes;
    ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    EXPECT_EQ(s.data().total_catch, 0);
    EXPECT_EQ(w.data_changes, changes + 1);
    ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    EXPECT_EQ(w.data_changes, changes + 1);
}

// A window that fails as it follows the total catch that a run set to 0: its exception
// comes out of the command, as from any other receiver, and the run has its results.
TEST(Session, AReceiverThatFailsAfterARunDoesNotEndTheProgram) {
    Session s;
    ASSERT_TRUE(s.open_data_file(fixture("fixture_a.dat")).ok);
    ASSERT_TRUE(s.open_parameter_file(fixture("fixture_a.ini")).ok);
    s.modify([](AssessmentData& d) {
        d.convert_mode = kConvertNumber;
        d.total_catch = 1500;
    });
    QObject::connect(&s, &Session::data_changed, [&s] {
        if (s.data().total_catch == 0) throw std::runtime_error("a window fails");
    });
    EXPECT_THROW(s.run_vpa(VpaMethod::standard), std::runtime_error);
    EXPECT_TRUE(s.has_results());
}

TEST(Session, RunNotices) {
    {  // The Weight conversion tells how far it is from the total catch.
        Session s;
        EXPECT_TRUE(s.open_data_file(fixture("fixture_a.dat")).ok);
        EXPECT_TRUE(s.open_parameter_file(fixture("fixture_a.ini")).ok);
        s.modify([](AssessmentData& d) {
            d.convert_mode = kConvertWeight;
            d.total_catch = 2e6;
            d.gear_percent[0] = 70, d.gear_percent[1] = 20;  // shares summing to 90%
        });
        const Outcome o = s.run_vpa(VpaMethod::standard);
        EXPECT_TRUE(o.ok);
        ASSERT_EQ(o.notices.size(), 1u);
        const QString text = o.notices[0].text;
        ASSERT_TRUE(text.startsWith(kRelativeErrorOf)) << text.toStdString();
        bool ok = false;
        const double e = QLocale::system().toDouble(text.mid(int(strlen(kRelativeErrorOf))), &ok);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(e, 0.1, 1e-5);
    }
    {  // Linf at the last class limit: no run.
        Session s;
        EXPECT_TRUE(s.open_data_file(fixture("fixture_b.dat")).ok);
        EXPECT_TRUE(s.open_parameter_file(fixture("fixture_b.ini")).ok);
        s.modify([](AssessmentData& d) { d.Linf = 80; });
        const Outcome o = s.run_vpa(VpaMethod::cohort);
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.linf_too_small);
        EXPECT_EQ(texts(o), QStringList{kLinfTooSmallCohort});
        EXPECT_FALSE(s.has_results());
    }
}

// The F solver of the standard VPA widens a precision that it cannot meet in 50 steps, and
// status panel 2 says so: a terminal F of 29 leaves the class before it a long way down.
TEST(Session, AWidenedPrecisionIsShownInStatusPanel2) {
    Session s;
    QStringList panel_2;
    QObject::connect(&s, &Session::status_changed, [&](int panel, const QString& text) {
        EXPECT_EQ(panel, 2);
        panel_2 << text;
    });
    EXPECT_TRUE(s.open_data_file(fixture("fixture_c.dat")).ok);
    EXPECT_TRUE(s.open_parameter_file(fixture("fixture_c.ini")).ok);
    ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    EXPECT_TRUE(panel_2.isEmpty());
    s.modify([](AssessmentData& d) { d.Fterm = 29; });
    ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    EXPECT_EQ(panel_2, QStringList{"VPA precision set to 1E-11"});
    ASSERT_TRUE(s.run_vpa(VpaMethod::cohort).ok);  // no solver
    EXPECT_EQ(panel_2.size(), 1);
}

// Age classes that start below t0 have negative lengths and weights at their first limits:
// after the warning both methods give a result (or the computing-errors box), and every
// result window's tables can be made.
TEST(Session, T0AboveTheFirstAgeGivesResults) {
    struct Case {
        const char* fixture;  // its first age: hake_age 0, fixture_c 1
        long double t0;
    };
    for (const auto& [fixture, t0] : {Case{"hake_age", 0.5L}, Case{"hake_age", 3},
                                      Case{"fixture_c", 1.5L}, Case{"fixture_c", 3}}) {
        {
            for (VpaMethod method : {VpaMethod::standard, VpaMethod::cohort}) {
                Session s;
                EXPECT_TRUE(s.open_data_file(QString::fromStdString(
                                                 test::data_path(std::string(fixture) + ".dat")))
                                .ok);
                EXPECT_TRUE(s.open_parameter_file(QString::fromStdString(test::data_path(
                                                      std::string(fixture) + ".ini")))
                                .ok);
                s.modify([&](AssessmentData& d) { d.t0 = t0; });
                const std::string context = std::string(fixture) + " t0 " +
                                            std::to_string(static_cast<double>(t0)) + " " +
                                            (method == VpaMethod::standard ? "VPA" : "cohort");
                const Outcome o = s.run_vpa(method);
                ASSERT_FALSE(o.notices.empty()) << context;
                EXPECT_EQ(o.notices[0].text, QString(kT0LargerThanFirstAge)) << context;
                for (const Notice& n : o.notices)
                    EXPECT_NE(n.kind, Notice::Kind::internal_error)
                        << context << ": " << n.text.toStdString() << " / "
                        << n.detail.toStdString();
                ASSERT_TRUE(o.ok) << context;
                ResultTables tables;
                ASSERT_TRUE(s.summary_tables(tables).ok) << context;
                // The unfished biomass rises from below 0 through the classes below t0; it
                // peaks at a class limit above t0 (hake) or never falls within the classes
                // (fixture C, 0).
                const Cell& virgin = table_named(tables, kSummaryPopulationTable).cell(2, 1);
                ASSERT_EQ(table_named(tables, kSummaryPopulationTable).cell(2, 0).label(),
                          "Virgin Stock Critical Age");
                if (std::string(fixture) == "hake_age") {
                    EXPECT_GT(virgin.number(), t0) << context;
                } else {
                    EXPECT_EQ(virgin.number(), 0) << context;
                }
                EXPECT_TRUE(s.full_results_tables(tables).ok) << context;
            }
        }
    }
}

// The analyses tell why they refuse or fail, as the VPA commands do.
TEST(Session, AnalysisNotices) {
    Watched w;
    Session& s = w.session;
    w.open("hake");
    ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    const int data_changes = w.data_changes;

    ResultTables tables;
    YprOptions options;
    options.point_count = 0;
    Outcome o = s.yield_per_recruit_tables(options, tables);
    EXPECT_FALSE(o.ok);
    ASSERT_EQ(o.notices.size(), 1u);
    EXPECT_EQ(o.notices[0].kind, Notice::Kind::information);
    EXPECT_EQ(o.notices[0].text.toStdString(), check_ypr_options(options, 1));
    EXPECT_TRUE(tables.empty());
    options.point_count = 20;
    EXPECT_TRUE(s.yield_per_recruit_tables(options, tables).ok);
    EXPECT_EQ(tables.size(), 2u);

    // Linf lowered by 40% lies below the last class: those cases have no values, and the
    // error box names them.
    EXPECT_TRUE(s.sensitivity_asks_about_linf({SensitivityMode::automatic, 0.4L, {}}));
    o = s.run_sensitivity({SensitivityMode::automatic, 0.4L, {}}, tables);
    EXPECT_TRUE(o.ok);
    ASSERT_EQ(o.notices.size(), 1u);
    EXPECT_EQ(o.notices[0].text, QString(kComputingErrors));
    EXPECT_EQ(o.notices[0].help_context, kHelpDataSet);
    EXPECT_TRUE(o.notices[0].detail.contains("'-ooooooo'"));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].rows(), 18);
    o = s.run_sensitivity({SensitivityMode::combination, 0.1L, {true}}, tables);
    EXPECT_EQ(texts(o), QStringList{kCheckTwoParameters});
    EXPECT_TRUE(tables.empty());
    EXPECT_EQ(w.data_changes, data_changes);

    // Runs that the user stops tell nothing and make no tables.
    for (const bool ypr : {true, false}) {
        test::RecordingProgress stop(1);
        o = ypr ? s.yield_per_recruit_tables(options, tables, &stop)
                : s.run_sensitivity({SensitivityMode::automatic, 0.1L, {}}, tables, &stop);
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.cancelled);
        EXPECT_TRUE(o.notices.empty());
        EXPECT_TRUE(tables.empty());
    }

    // M = 0 in every class: no fishing leaves no mortality at all.
    Session b;
    EXPECT_TRUE(b.open_data_file(fixture("fixture_b.dat")).ok);
    EXPECT_TRUE(b.open_parameter_file(fixture("fixture_b.ini")).ok);
    ASSERT_TRUE(b.run_vpa(VpaMethod::standard).ok);
    o = b.yield_per_recruit_tables({}, tables);
    EXPECT_FALSE(o.ok);
    ASSERT_EQ(o.notices.size(), 1u);
    EXPECT_EQ(o.notices[0].kind, Notice::Kind::error);
    EXPECT_EQ(o.notices[0].text, QString(kComputingErrors));

    // Size to age needs size classes; Linf must lie beyond the last limit.
    AgeConversion conversion;
    EXPECT_TRUE(b.convert_size_to_age(conversion).ok);
    EXPECT_EQ(conversion.num_ages(), 4);
    b.modify([](AssessmentData& d) { d.Linf = 80; });
    EXPECT_EQ(texts(b.convert_size_to_age(conversion)), QStringList{kLinfTooSmallStandard});
    Session c;
    EXPECT_TRUE(c.open_data_file(fixture("fixture_c.dat")).ok);
    o = c.convert_size_to_age(conversion);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(texts(o), QStringList{kSizeToAgeNeedsSizeClasses});
    EXPECT_EQ(o.notices[0].help_context, kHelpDataSet);
}

// A catch at the largest number: the standard VPA gets through the classes, but its
// catch in weight per unit of biomass has no finite value. The run fails like the cohort
// analysis does, and no table is left to show an infinity.
TEST(Session, ARunWhoseResultsNoTableHoldsFails) {
    for (const VpaMethod method : {VpaMethod::standard, VpaMethod::cohort}) {
        Watched w;
        Session& s = w.session;
        w.open("overflowing_catch");
        s.modify([](AssessmentData& d) { d.convert_mode = kConvertWeight; });
        const Outcome o = s.run_vpa(method);
        EXPECT_FALSE(o.ok);
        ASSERT_EQ(o.notices.size(), 1u);
        EXPECT_EQ(o.notices[0].kind, Notice::Kind::error);
        EXPECT_EQ(o.notices[0].text, kComputingErrors);
        EXPECT_EQ(o.notices[0].help_context, kHelpDataSet);
        EXPECT_TRUE(o.notices[0].detail.contains("out of range"))
            << o.notices[0].detail.toStdString();
        EXPECT_FALSE(s.has_results());
        ResultTables tables;
        EXPECT_FALSE(s.summary_tables(tables).ok);
        EXPECT_TRUE(tables.empty());
    }
}

// The conversion checks the data set as a VPA run would: what makes the run fail makes
// the conversion fail with the same box, and the data set stays as it was.
TEST(Session, SizeToAgeFailsLikeTheRunItChecks) {
    struct Case {
        const char* what;
        std::function<void(AssessmentData&)> change;
        const char* detail;
    };
    const Case cases[] = {
        {"the average method with 20 younger ages",
         [](AssessmentData& d) {
             d.plus_class = kWithPlusClass;
             d.plus_method = kPlusAverage, d.younger_ages = 20;
         },
         "needs at least 24 classes"},
        {"one class and the ignore method",
         [](AssessmentData& d) {
             d.num_classes = 1, d.plus_class = kWithPlusClass, d.plus_method = kPlusIgnore;
             resize_data_structure(d);
         },
         "needs at least 2 classes"},
        {"two gears typed without their arrays", [](AssessmentData& d) { d.num_gears = 2; },
         "12 classes and 2 gears"},
        {"Linf beyond the range of a double",
         [](AssessmentData& d) { d.plus_class = kWithPlusClass, d.Linf = 1e4000L; },
         "out of range"},
    };
    for (const Case& c : cases) {
        Session s;
        ASSERT_TRUE(s.open_data_file(fixture("overflowing_catch.dat")).ok);
        ASSERT_TRUE(s.open_parameter_file(fixture("overflowing_catch.ini")).ok);
        s.modify(c.change);
        const AssessmentData before = s.data();
        AgeConversion conversion;
        const Outcome o = s.convert_size_to_age(conversion);
        EXPECT_FALSE(o.ok) << c.what;
        ASSERT_EQ(o.notices.size(), 1u) << c.what;
        EXPECT_EQ(o.notices[0].text, kComputingErrors) << c.what;
        EXPECT_EQ(o.notices[0].help_context, kHelpDataSet) << c.what;
        EXPECT_TRUE(o.notices[0].detail.contains(c.detail))
            << c.what << ": " << o.notices[0].detail.toStdString();
        EXPECT_EQ(s.data().num_gears, before.num_gears) << c.what;
        EXPECT_EQ(s.data().length_limit.at(1), before.length_limit.at(1)) << c.what;
    }
}

// Two size classes, the second a plus class, both at the largest double: the VPA that
// the conversion runs gets through, but the one age both classes fall into would hold
// twice the largest double. The conversion fails with the computing error of a run, and
// keeps nothing of what it made.
TEST(Session, SizeToAgeOfACatchBeyondTheRangeOfNumbersFails) {
    Watched w;
    Session& s = w.session;
    w.open("largest_catches");
    AgeConversion conversion;
    const Outcome o = s.convert_size_to_age(conversion);
    EXPECT_FALSE(o.ok);
    const Notice computing_error{Notice::Kind::error, kComputingErrors, kHelpDataSet,
                                 "result out of range"};
    EXPECT_EQ(o.notices, std::vector<Notice>{computing_error});
    // Nothing of it to save.
    EXPECT_EQ(conversion.num_gears, 0);
    EXPECT_EQ(conversion.age_catch.rows(), 0);
}

// Every command that runs a VPA or an analysis checks the data set first, as the VPA
// commands do: a maturity ratio outside 0 to 1, or a negative natural mortality, is refused
// in the check's box, which names the class and the value; nothing runs, and the data set
// keeps the results of its last run. Parameter files with such values open: they are
// refused when analysed.
TEST(Session, EveryAnalysisChecksTheDataSetFirst) {
    class FixedClock : public Clock {
      public:
        TimeOfDay now() const override { return {10, 20, 30, 400}; }
    };
    test_helpers::TempDir dir("qel-session");
    struct Case {
        const char* what;
        int line;  // of the parameter file, made `text`
        const char* text;
        Notice told;
    };
    const Case cases[] = {
        {"a negative M in class 1",
         7,
         "0 -0.5",
         {Notice::Kind::error, kIncorrectNaturalMortality, kHelpParameters,
          "Class 1: the natural mortality is -0.5; it must not be negative"}},
        {"maturity 5 in class 5",
         11,
         "5 0.28",
         {Notice::Kind::error, kIncorrectFecundity, kHelpParameters,
          "Class 5: the maturity ratio is 5; it must be from 0 to 1"}},
    };
    for (const Case& c : cases) {
        for (const std::string name : {"hake_age", "hake"}) {
            const std::string context = name + ", " + c.what;
            std::vector<std::string> lines;
            std::ifstream in(test::data_path(name + ".ini"));
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            lines.at(c.line - 1) = c.text;
            const std::string path = (dir / (name + ".ini")).string();
            {
                std::ofstream out(path, std::ios::binary);
                for (const std::string& line : lines) out << line << "\n";
            }
            Session s;
            ASSERT_TRUE(s.open_data_file(fixture(name + ".dat")).ok);
            ASSERT_TRUE(s.open_parameter_file(fixture(name + ".ini")).ok);
            ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok);
            const Outcome opened = s.open_parameter_file(QString::fromStdString(path));
            EXPECT_TRUE(opened.ok) << context;
            EXPECT_TRUE(opened.notices.empty()) << context;
            const AssessmentData before = s.data();
            ResultTables tables;
            TransitionResult transition;
            ParametersAssistantSetup setup;
            long double S = 0;
            AgeConversion conversion;
            const std::pair<const char*, std::function<Outcome()>> commands[] = {
                {"check", [&] { return s.validate(); }},
                {"VPA", [&] { return s.run_vpa(VpaMethod::standard); }},
                {"cohort analysis", [&] { return s.run_vpa(VpaMethod::cohort); }},
                {"yield per recruit", [&] { return s.yield_per_recruit_tables({}, tables); }},
                {"sensitivity window", [&] { return s.sensitivity_opening_pass(); }},
                {"sensitivity",
                 [&] {
                     return s.run_sensitivity({SensitivityMode::automatic, 0.1L, {}}, tables);
                 }},
                {"transition",
                 [&] {
                     TransitionSettings t;
                     t.factors.assign(static_cast<std::size_t>(s.data().num_gears), 1);
                     return run_transition(s, t, FixedClock(), transition);
                 }},
                {"parameters assistant",
                 [&] { return parameters_assistant_setup(s, RecruitModel::ricker, setup); }},
                {"variance assistant",
                 [&] { return variance_assistant_S(s, RecruitModel::beverton_holt, S); }},
                {"size to age", [&] { return s.convert_size_to_age(conversion); }},
            };
            for (const auto& [command, run] : commands) {
                // Size to age takes size classes only, and says so first.
                if (name == "hake_age" && std::string(command) == "size to age") continue;
                const Outcome o = run();
                EXPECT_FALSE(o.ok) << context << ", " << command;
                EXPECT_EQ(o.notices, std::vector<Notice>{c.told})
                    << context << ", " << command << ": " << texts(o).join(" | ").toStdString();
                EXPECT_TRUE(s.has_results()) << context << ", " << command;
                EXPECT_TRUE(tables.empty()) << context << ", " << command;
                EXPECT_TRUE(test::same_bits(s.data().N, before.N)) << context << ", " << command;
                EXPECT_EQ(s.data().M.at(0), before.M.at(0)) << context << ", " << command;
            }
            EXPECT_FALSE(s.sensitivity_asks_about_linf({SensitivityMode::automatic, 0.4L, {}}))
                << context;
        }
    }
}

// Numbers of classes or gears typed after the arrays were made: the sensitivity run asks
// nothing about Linf from limits it cannot read, and is refused like the VPA would be: by
// the check of the data set when the class vectors do not fit, else as a computing error.
TEST(Session, SensitivityOfArraysMadeForOtherCountsFails) {
    struct Case {
        int classes, gears;
        const char* text;
        const char* detail;
    };
    const Case cases[] = {
        {20, 1, kIncorrectNaturalMortality, ""},
        {14, 2, kComputingErrors, "14 classes and 2 gears"},
    };
    for (const Case& c : cases) {
        Session s;
        ASSERT_TRUE(s.open_data_file(fixture("hake.dat")).ok);
        ASSERT_TRUE(s.open_parameter_file(fixture("hake.ini")).ok);
        ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok);
        s.modify([&](AssessmentData& d) { d.num_classes = c.classes, d.num_gears = c.gears; });
        const SensitivityOptions options{SensitivityMode::automatic, 0.4L, {}};
        if (c.classes != 14) {
            EXPECT_FALSE(s.sensitivity_asks_about_linf(options));
        }
        ResultTables tables;
        const Outcome o = s.run_sensitivity(options, tables);
        EXPECT_FALSE(o.ok);
        ASSERT_EQ(o.notices.size(), 1u);
        EXPECT_EQ(o.notices[0].text, c.text);
        EXPECT_TRUE(o.notices[0].detail.contains(c.detail)) << o.notices[0].detail.toStdString();
        EXPECT_EQ(o.notices[0].text, s.run_vpa(VpaMethod::standard).notices.back().text);
    }
}

// The error box of the failed cases of a run names them, the first twenty of many, and
// counts the rest: a box of hundreds of names would not fit on the screen.
TEST(Session, FailedSensitivityCasesAreNamedUpToTwenty) {
    Session s;
    ASSERT_TRUE(s.open_data_file(fixture("hake.dat")).ok);
    ASSERT_TRUE(s.open_parameter_file(fixture("hake.ini")).ok);
    ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    // Linf lowered by 40% lies below the last class: the cases that lower it fail.
    const SensitivityOptions automatic{SensitivityMode::automatic, 0.4L, {}};
    const SensitivityOptions combined{SensitivityMode::combination, 0.4L,
                                      std::vector<bool>(8, true)};
    for (const SensitivityOptions& options : {automatic, combined}) {
        ResultTables tables;
        const Outcome o = s.run_sensitivity(options, tables);
        ASSERT_EQ(o.notices.size(), 1u);
        ASSERT_EQ(tables.size(), 1u);
        // The labels of the lines without values, from the result text.
        QStringList failed;
        for (const std::string& line : tables[0].copy_texts()) {
            const QStringList cells = QString::fromStdString(line).split('\t');
            if (cells[0].startsWith('\'') && cells[1].isEmpty()) failed << cells[0];
        }
        QString expected;
        if (failed.size() == 1) {
            expected = "The case " + failed[0] + " has no values: its computation failed.";
        } else {
            ASSERT_GT(failed.size(), 20);
            expected = "The cases " + failed.mid(0, 20).join(", ") +
                       QString(" and %1 more").arg(failed.size() - 20) +
                       " have no values: their computation failed.";
        }
        EXPECT_EQ(o.notices[0].detail.toStdString(), expected.toStdString());
    }
}

// Sizes below the length at the first whole age (a negative t0 can put that age above the
// lower limit of the first class) give their catch to no age: the conversion tells how
// much of the catch the ages hold, and nothing when they hold it all.
TEST(Session, SizeToAgeTellsTheCatchThatTheAgesHold) {
    const QString point = QString::fromStdString(user_number_conventions().decimal_point);
    const auto told = [&](const QString& percent, const QString& length, int age) {
        return QString(
                   "The age classes hold %1 % of the catch: the rest lies at lengths below "
                   "%2, where age %3 begins")
            .arg(QString(percent).replace('.', point), QString(length).replace('.', point))
            .arg(age);
    };
    struct Case {
        long double t0;
        QStringList texts;
    };
    // hake: 6 cm classes from 6 cm, Linf 130, k 0.1. t0 −0.5 puts age 0 at 6.34 cm, t0 −3
    // age −2 at 12.37 cm, τ(6) being −2.53.
    const Case cases[] = {
        {0, {}},
        {-0.3L, {}},
        {-0.5L, {told("99.8", "6.34", 0)}},
        {-3, {told("95.5", "12.37", -2)}},
    };
    for (const Case& c : cases) {
        Session s;
        ASSERT_TRUE(s.open_data_file(fixture("hake.dat")).ok);
        ASSERT_TRUE(s.open_parameter_file(fixture("hake.ini")).ok);
        s.modify([&c](AssessmentData& d) { d.t0 = c.t0; });
        AgeConversion conversion;
        const Outcome o = s.convert_size_to_age(conversion);
        EXPECT_TRUE(o.ok) << double(c.t0);
        EXPECT_EQ(texts(o).join('\n').toStdString(), c.texts.join('\n').toStdString())
            << double(c.t0);
        for (const Notice& n : o.notices) EXPECT_EQ(n.kind, Notice::Kind::information);
        EXPECT_GT(conversion.num_ages(), 0) << double(c.t0);
    }
}

}  // namespace
}  // namespace qel
