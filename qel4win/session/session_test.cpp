#include "session.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <filesystem>
#include <fstream>
#include <functional>

#include "checked_array.h"
#include "fixtures.h"
#include "messages.h"
#include "qmath.h"
#include "temp_dir.h"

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
    // A cancelled open dialog forgets the file name and keeps the results.
    EXPECT_FALSE(s.open_data_file(QString()).ok);
    EXPECT_TRUE(s.data_file_name().isEmpty());
    EXPECT_FALSE(s.data().structure_exists);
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
    EXPECT_EQ(s.open_data_file(QString::fromStdString(bad)).notices[0],
              (Notice{Notice::Kind::error, kErroneousDataFile, kHelpDataFile, {}}));
    const Outcome params = s.open_parameter_file(fixture("fixture_c.ini"));  // no data set yet
    EXPECT_EQ(params.notices[0],
              (Notice{Notice::Kind::error, kErroneousParameterFile, kHelpParameterFile, {}}));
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

}  // namespace
}  // namespace qel
