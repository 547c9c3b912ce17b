#include "analyses/size_to_age.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <stdexcept>

#include "dataset/data_files.h"
#include "dataset/messages.h"
#include "temp_dir.h"
#include "testing/analysis_support.h"
#include "vpa/qmath.h"

namespace qel {
namespace {

using test::after_vpa;
using test::expect_same_data_set;

// Fixture B: size classes 20-40-60-80 cm, Linf 100, k 0.5, t0 0, one gear catching
// 300, 200, 100. The lengths at the ages 0-4 are 100·(1 − e^(−t/2)), so the ages run from
// 0 (τ(20) = 0.45) to 3 (τ(80) = 2 ln 5 = 3.22).
TEST(SizeToAge, FixtureBByHand) {
    const AssessmentData d = after_vpa("fixture_b");
    AssessmentData stale = d;
    // Results of an earlier run: the conversion runs its own VPA.
    stale.F.fill(0);
    stale.duration.fill(0);
    const AssessmentData before = stale;
    const AgeConversion c = convert_size_to_age(stale);
    expect_same_data_set(stale, before, "converted");

    EXPECT_EQ(c.first_age, 0);
    EXPECT_EQ(c.last_age, 3);
    const long double e_half = std::exp(-0.5L), e1 = std::exp(-1.0L), e3_2 = std::exp(-1.5L);
    const long double shares[3][4] = {{4 - 5 * e_half, 5 * e_half - 3, 0, 0},
                                      {0, 1, 0, 0},
                                      {0, 2 - 5 * e1, 5 * (e1 - e3_2), 5 * e3_2 - 1}};
    for (int i = 0; i < 3; ++i)
        for (int a = 0; a < 4; ++a)
            EXPECT_NEAR(c.shares.at(i, a), shares[i][a], 1e-14) << i << " " << a;
    const long double catches[] = {300, 200, 100};
    const long double maturity[] = {0, 0.5, 1};
    for (int a = 0; a < 4; ++a) {
        long double C = 0, w = 0, mat = 0;
        for (int i = 0; i < 3; ++i) {
            C += shares[i][a] * catches[i];
            w += shares[i][a];
            mat += shares[i][a] * maturity[i];
        }
        EXPECT_NEAR(c.age_catch.at(a, 0), C, 1e-11) << a;
        EXPECT_NEAR(c.age_maturity[a], mat / w, 1e-14) << a;
        EXPECT_EQ(c.age_M[a], 0);
    }
    // F over the time beyond age 3: the last class (F 0.5) from age 3 to τ(80).
    EXPECT_NEAR(c.terminal_F, 0.5L * (2 * std::log(5.0L) - 3), 1e-15);

    // Age 0 holds 300·(4 − 5e^(−1/2)) = 290.20401043105 fish.
    const std::vector<std::string> data_lines = {"Fixture B: size classes 20-80, one gear",
                                                 "4 1 1 0 1 1", " 2.90204010431050E+0002 "};
    test_helpers::TempDir dir;
    ASSERT_TRUE(write_text_file((dir / "age.dat").string(), format_age_data_file(c)).ok);
    ASSERT_TRUE(write_text_file((dir / "age.ini").string(), format_age_parameter_file(c)).ok);
    const auto data = test_helpers::read_crlf_lines(dir / "age.dat");
    ASSERT_EQ(data.size(), 6u);
    for (std::size_t i = 0; i < data_lines.size(); ++i) EXPECT_EQ(data[i], data_lines[i]);
    const auto params = test_helpers::read_crlf_lines(dir / "age.ini");
    // F1 is computed: it takes the five decimals of its field.
    const std::vector<std::string> parameter_lines = {
        " 100.000  0.50000  0.00000",
        " 0.01000  3.00000",
        "  -0.150",
        " 0.10944",
        "0",
        " 1.00000000000000E+0000 ",
        " 0.00000000000000E+0000  0.00000000000000E+0000"};
    ASSERT_EQ(params.size(), 10u);
    for (std::size_t i = 0; i < parameter_lines.size(); ++i)
        EXPECT_EQ(params[i], parameter_lines[i]) << i;
    AssessmentData ages;
    ASSERT_TRUE(read_data_file((dir / "age.dat").string(), ages).ok);
    ASSERT_TRUE(read_parameter_file((dir / "age.ini").string(), ages).ok);
    EXPECT_EQ(ages.Fterm, 0.10944L);
    EXPECT_NEAR(ages.maturity[1], c.age_maturity[1], 1e-14);  // 15 significant digits
}

// Hake of Senegal: 6 cm classes from 6 cm, Linf 130, k 0.1, t0 0, the last class (84 cm
// and over) a plus class.
TEST(SizeToAge, HakeWithPlusClassOpensAsAnAgeDataSet) {
    const AssessmentData d = after_vpa("hake");
    const AgeConversion c = convert_size_to_age(d);
    // τ(6) = 0.47 and τ(84) = 10.39: ages 0 to 10, the plus class wholly in age 10.
    EXPECT_EQ(c.first_age, 0);
    EXPECT_EQ(c.last_age, 10);
    EXPECT_EQ(c.shares.at(13, 10), 1);
    // The 12-18 cm class straddles ℓ(1) = 130·(1 − e^(−0.1)) = 12.371 cm.
    const long double l1 = 130 * (1 - std::exp(-0.1L));
    EXPECT_NEAR(c.shares.at(1, 0), (l1 - 12) / 6, 1e-14);
    EXPECT_NEAR(c.shares.at(1, 1), (18 - l1) / 6, 1e-14);
    // Every class lies within the ages, so the catch is only shared out.
    long double size_catch = 0, age_catch = 0;
    for (int i = 0; i < d.num_classes; ++i) {
        long double share = 0;
        for (int a = 0; a < c.num_ages(); ++a) share += c.shares.at(i, a);
        EXPECT_NEAR(share, 1, 1e-14) << i;
        size_catch += d.frequency.at(i, 0);
    }
    for (int a = 0; a < c.num_ages(); ++a) {
        age_catch += c.age_catch.at(a, 0);
        EXPECT_NEAR(c.age_M[a], 0.28, 1e-15) << a;
    }
    EXPECT_NEAR(age_catch / size_catch, 1, 1e-14);
    EXPECT_EQ(c.terminal_F, d.Fterm);

    test_helpers::TempDir dir;
    ASSERT_TRUE(write_text_file((dir / "a.dat").string(), format_age_data_file(c)).ok);
    ASSERT_TRUE(write_text_file((dir / "a.ini").string(), format_age_parameter_file(c)).ok);
    AssessmentData ages;
    ASSERT_TRUE(read_data_file((dir / "a.dat").string(), ages).ok);
    ASSERT_TRUE(read_parameter_file((dir / "a.ini").string(), ages).ok);
    EXPECT_EQ(ages.num_classes, 11);
    EXPECT_EQ(ages.class_code, kAgeClasses);
    EXPECT_EQ(ages.lo_limit, 0);
    EXPECT_EQ(ages.class_int, 1);
    EXPECT_EQ(ages.plus_class, kWithPlusClass);
    EXPECT_EQ(ages.a, 1e-5L);
    EXPECT_EQ(ages.Fterm, 0.5L);
    for (int a = 0; a < 11; ++a) {
        EXPECT_NEAR(ages.frequency.at(a, 0) / c.age_catch.at(a, 0), 1, 1e-14);
        EXPECT_NEAR(ages.maturity[a], c.age_maturity[a], 1e-14);
        EXPECT_NEAR(ages.M[a], 0.28, 1e-15);
    }
    EXPECT_EQ(ages.gear_factor[0], 1);
    run_vpa(ages);
    for (int a = 0; a < 11; ++a) EXPECT_TRUE(ages.N[a] > 0 && std::isfinite(ages.N[a])) << a;
}

// Every value that the conversion computes goes into the files in the form of its field:
// the terminal F in five decimals, the catches, gear values, maturities and mortalities in
// the long real form. What the user typed for the size data (growth, length-weight, the
// terminal F of a plus class) is kept as typed. The files open and run.
TEST(SizeToAge, ComputedValuesTakeTheFormOfTheirField) {
    const std::regex long_real(R"([ -]\d\.\d{14}E[+-]\d{4})");
    const std::regex fixed_5(R"( *-?\d+\.\d{5})");
    struct Case {
        const char* fixture;
        bool plus_class;
        const char* line_4;
    };
    const Case cases[] = {{"hake", false, " 0.39327"},
                          {"hake_gears", false, nullptr},
                          {"hake", true, " 0.50000"},
                          {"fixture_b", false, " 0.10944"}};
    for (const Case& k : cases) {
        AssessmentData d = test::load_fixture(k.fixture);
        d.plus_class = k.plus_class ? kWithPlusClass : kNoPlusClass;
        run_vpa(d);
        const AgeConversion c = convert_size_to_age(d);
        test_helpers::TempDir dir;
        ASSERT_TRUE(write_text_file((dir / "age.dat").string(), format_age_data_file(c)).ok);
        ASSERT_TRUE(write_text_file((dir / "age.ini").string(), format_age_parameter_file(c)).ok);
        const std::string context = std::string(k.fixture) + (k.plus_class ? " plus" : "");

        const auto data = test_helpers::read_crlf_lines(dir / "age.dat");
        ASSERT_EQ(data.size(), static_cast<std::size_t>(2 + c.num_ages())) << context;
        for (int a = 0; a < c.num_ages(); ++a) {
            const std::string& line = data[static_cast<std::size_t>(2 + a)];
            ASSERT_EQ(line.size(), static_cast<std::size_t>(24 * c.num_gears)) << context;
            for (int j = 0; j < c.num_gears; ++j)
                EXPECT_TRUE(std::regex_match(line.substr(24 * j, 23), long_real)) << line;
        }
        const auto params = test_helpers::read_crlf_lines(dir / "age.ini");
        ASSERT_EQ(params.size(), static_cast<std::size_t>(6 + c.num_ages())) << context;
        EXPECT_EQ(params[3].size(), 8u) << context << ": " << params[3];
        EXPECT_TRUE(std::regex_match(params[3], fixed_5)) << context << ": " << params[3];
        if (k.line_4) {
            EXPECT_EQ(params[3], k.line_4) << context;
        }
        for (int j = 0; j < c.num_gears; ++j)
            EXPECT_TRUE(std::regex_match(params[5].substr(24 * j, 23), long_real)) << params[5];
        for (int a = 0; a < c.num_ages(); ++a) {
            const std::string& line = params[static_cast<std::size_t>(6 + a)];
            EXPECT_TRUE(line.size() == 47 && std::regex_match(line.substr(0, 23), long_real) &&
                        line[23] == ' ' && std::regex_match(line.substr(24, 23), long_real))
                << context << ": " << line;
        }

        AssessmentData ages;
        ASSERT_TRUE(read_data_file((dir / "age.dat").string(), ages).ok) << context;
        ASSERT_TRUE(read_parameter_file((dir / "age.ini").string(), ages).ok) << context;
        EXPECT_EQ(ages.Linf, d.Linf) << context;
        EXPECT_EQ(ages.a, d.a) << context;
        if (k.plus_class) {
            EXPECT_EQ(ages.Fterm, d.Fterm) << context;
        }
        EXPECT_NEAR(ages.Fterm, c.terminal_F, 5e-6) << context;
        for (const VpaMethod method : {VpaMethod::standard, VpaMethod::cohort}) {
            ages.vpa_method = method;
            ASSERT_NO_THROW(run_vpa(ages)) << context;
            for (int a = 0; a < ages.num_classes; ++a)
                EXPECT_TRUE(ages.N[a] > 0 && std::isfinite(ages.N[a])) << context << " " << a;
        }
    }
}

// Linf 80 and k = ln 2 put the lengths at the ages 1, 2, 3 on 40, 60, 70 cm exactly: the
// size classes 40-50-60-70 fill the ages 1 and 2 and nothing is left for age 3.
TEST(SizeToAge, LimitsOnWholeAgesLeaveNoEmptyAge) {
    AssessmentData d;
    d.title = "whole ages";
    d.num_classes = 3, d.num_gears = 1, d.class_code = kSizeClasses, d.plus_class = kNoPlusClass;
    d.lo_limit = 40, d.class_int = 10;
    create_data_structure(d);
    d.Linf = 80, d.k = std::log(2.0L), d.t0 = 0, d.a = 0.01L, d.b = 3, d.Fterm = 0.5L;
    const double catches[] = {100, 80, 50};
    for (int i = 0; i < 3; ++i) {
        d.frequency.at(i, 0) = catches[i];
        d.M[i] = 0.2;
    }
    d.gear_factor[0] = 1;
    const AgeConversion c = convert_size_to_age(d);
    EXPECT_EQ(c.first_age, 1);
    EXPECT_EQ(c.last_age, 2);
    EXPECT_NEAR(c.age_catch.at(0, 0), 180, 1e-9);
    EXPECT_NEAR(c.age_catch.at(1, 0), 50, 1e-9);
    // From age 2 on the stock is in the last class.
    AssessmentData vpa = d;
    run_vpa(vpa);
    EXPECT_NEAR(c.terminal_F, vpa.F[2] * vpa.duration[2], 1e-12);
}

// Hake's catch is 59908. With t0 at −3, τ(6) is −2.53 and the first age −2, which begins
// at ℓ(−2) = 130·(1 − e^(−0.1)) = 12.371 cm: the 6-12 cm class and the part of the 12-18
// cm class below 12.371 cm give their catch to no age.
TEST(SizeToAge, TheCatchThatTheAgesHold) {
    const long double l = 130 * (1 - std::exp(-0.1L));
    struct Case {
        long double t0;
        long double left_out;
    };
    const Case cases[] = {{0, 0}, {-3, 1823 + 14463 * (l - 12) / 6}};
    for (const Case& c : cases) {
        AssessmentData d = test::load_fixture("hake");
        d.t0 = c.t0;
        const AgeConversion conversion = convert_size_to_age(d);
        const CatchInAges in_ages = catch_in_ages(d, conversion);
        EXPECT_EQ(in_ages.sizes, 59908) << double(c.t0);
        EXPECT_NEAR(in_ages.ages, 59908 - c.left_out, 1e-9) << double(c.t0);
        EXPECT_EQ(in_ages.whole(), c.left_out == 0) << double(c.t0);
        EXPECT_EQ(catch_in_ages_note(conversion, in_ages, ",").empty(), in_ages.whole());
    }
}

TEST(SizeToAge, DataSetsThatCannotBeConvertedAreRefused) {
    struct Case {
        std::string what;
        AssessmentData d;
        std::string message;
    };
    AssessmentData linf = test::load_fixture("fixture_b");
    linf.Linf = 75;
    AssessmentData fterm = test::load_fixture("fixture_b");
    fterm.Fterm = -1;
    const std::vector<Case> cases = {
        {"no data set", AssessmentData{}, kNoDataStructure},
        {"age classes", test::load_fixture("fixture_c"), kSizeToAgeNeedsSizeClasses},
        {"Linf below the last class", linf, kLinfTooSmallStandard},
        {"negative terminal F", fterm, kFtermNotDefined},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check_size_to_age(c.d).message, c.message) << c.what;
        EXPECT_THROW(convert_size_to_age(c.d), std::invalid_argument) << c.what;
    }
    EXPECT_EQ(check_size_to_age(test::load_fixture("hake")).message, "");

    // A data set the VPA cannot compute: the computing error.
    AssessmentData no_k = test::load_fixture("fixture_b");
    no_k.k = 0;
    EXPECT_THROW(convert_size_to_age(no_k), ComputeError);
}

}  // namespace
}  // namespace qel
