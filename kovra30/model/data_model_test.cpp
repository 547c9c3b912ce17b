/*
 * Tests import_allocation and the sparse points of a regression record. A small model window
 * checks the bounds, sizes and presets of the arrays. Extents too large to fit make every creation
 * fail, which shows the order of creation, the handler's go-on and stop answers, and that all
 * arrays are released after a failure.
 */
#include "data_model.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "missing.h"

namespace kovra {
namespace {

// Ages 1..5 and years 2000..2007 give 12 cohorts (5 + 8 - 1). The array window adds age 0, age 6
// and years 1998..1999. Three retrospective years give peels 0..3.
DataModel small_model() {
    DataModel d;
    d.num_surveys = 2;
    d.num_bsurveys = 0;
    d.model_first_age = 1, d.model_last_age = 5, d.num_ages = 5;
    d.model_first_year = 2000, d.model_last_year = 2007, d.num_years = 8;
    d.num_cohorts = 12;
    d.array_first_age = 0, d.array_last_age = 6;
    d.array_first_year = 1998, d.array_last_year = 2007;
    d.num_retro_years = 3;
    return d;
}

bool all_missing(const auto& a) {
    for (double v : a.data())
        if (!is_missing(v)) return false;
    return true;
}

TEST(Allocation, BoundsAndPresets) {
    DataModel d = small_model();
    int messages = 0;
    const auto r = import_allocation(d, [&](const std::string&) { return ++messages, true; });
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(messages, 0);

    EXPECT_EQ(d.survey.lower(1), 0);
    EXPECT_EQ(d.survey.upper(2), 2007);
    EXPECT_TRUE(all_missing(d.survey));
    EXPECT_TRUE(all_missing(d.catchnum));
    EXPECT_EQ(d.params.size(), 2 * 8 + 2 * 5 - 4);
    EXPECT_EQ(d.est_r.size(), 12);
    EXPECT_EQ(d.summary_ssb_retro.lower(0), 0);
    EXPECT_EQ(d.summary_ssb_retro.upper(0), 3);
    // Peels 0..3, two series, array ages 0..6 and array years 1998..2007 give 4 × 2 × 7 × 10 = 560
    // elements.
    EXPECT_EQ(d.residuals_retro.size(), 4 * 2 * 7 * 10);
    EXPECT_EQ(d.survey_names(2), "");
    // No biomass series: the biomass arrays exist with no elements.
    EXPECT_TRUE(d.bsurvey.allocated());
    EXPECT_EQ(d.bsurvey.size(), 0);
    EXPECT_EQ(d.bresiduals_retro.size(), 0);
}

// A regression record's points read as the missing value until they are set, and only
// the points up to the last one set take memory.
TEST(RegressionRecord, PointsAreMissingUntilSet) {
    AgeRegression r;
    EXPECT_EQ(r.x_values[0], kMissing);
    EXPECT_EQ(r.x_values[199], kMissing);
    // Writing point 3 grows storage to four entries and pads points 0..2 with the missing value.
    r.x_values[3] = 2.5;
    // Reads through the const operator never grow storage, so point 250 reads as missing instead
    // of throwing.
    const AgeRegression& read = r;
    EXPECT_EQ(read.x_values[3], 2.5);
    EXPECT_EQ(read.x_values[2], kMissing);
    EXPECT_EQ(read.x_values[4], kMissing);
    EXPECT_EQ(read.x_values[250], kMissing);
    EXPECT_THROW(r.x_values[200] = 1.0, std::out_of_range);
    int count = 0, set = 0;
    for (double v : read.x_values) ++count, set += !is_missing(v);
    EXPECT_EQ(count, kRegressionPoints);
    EXPECT_EQ(set, 1);

    AgeRegression other;
    EXPECT_FALSE(other.x_values == r.x_values);
    other.x_values[3] = 2.5;
    other.x_values[150] = kMissing;  // stored, but the same points
    EXPECT_TRUE(other.x_values == r.x_values);
    other.x_values.fill(7.0);
    EXPECT_EQ(other.x_values[199], 7.0);
    // Filling with the missing value clears storage, so the record again equals a fresh one.
    other.x_values.fill(kMissing);
    EXPECT_TRUE(other.x_values == AgeRegression{}.x_values);
    // The size rule counts every point of a record.
    EXPECT_EQ(AgeRegression::kRecordBytes, 9616u);
}

// The handler answers true each time, so allocation goes on past every failure; index 45 fixes
// where kovra_error_retro stands in the creation order.
TEST(Allocation, SeventyThreeArraysInTheirOrderOfCreation) {
    // Every extent so large that no array fits 32 bits: each one fails, in its turn.
    DataModel d;
    d.num_surveys = d.num_bsurveys = 600'000'000;
    d.num_ages = d.num_years = 500'000'000;
    d.array_first_age = d.array_first_year = 0;
    d.array_last_age = d.array_last_year = 500'000'000;
    d.num_retro_years = 500'000'000;
    std::vector<std::string> shown;
    const auto r =
        import_allocation(d, [&](const std::string& m) { return shown.push_back(m), true; });
    EXPECT_EQ(r.failed.size(), 73u);
    ASSERT_EQ(shown.size(), 73u);
    EXPECT_EQ(shown[45], "Allocation error for kovra_error_retro");
}

TEST(Allocation, RetrospectiveRowsFollowThePeelCount) {
    // A count of 0 leaves peel 0 alone; -1 gives the empty range 0..-1, which still allocates.
    for (int peels : {0, -1}) {
        DataModel d = small_model();
        d.num_retro_years = peels;
        ASSERT_TRUE(import_allocation(d, [](const std::string&) { return true; }).ok());
        EXPECT_EQ(d.summary_rec_retro.extent(0), peels + 1) << peels;
        EXPECT_EQ(d.kovra_error_retro.size(), peels + 1);
    }
}

TEST(Allocation, SecondImportReplacesEveryArray) {
    DataModel d = small_model();
    // The second call releases the first arrays and creates them from the changed counts, so the
    // value at (1, 3, 2001) is gone.
    import_allocation(d, [](const std::string&) { return true; });
    d.survey(1, 3, 2001) = 5.0;
    d.num_surveys = 1;
    d.array_last_year = 2003;
    import_allocation(d, [](const std::string&) { return true; });
    EXPECT_EQ(d.survey.extent(0), 1);
    EXPECT_EQ(d.survey.upper(2), 2003);
    EXPECT_TRUE(all_missing(d.survey));
}

TEST(Allocation, FailureIsReportedAndLeavesNoArrays) {
    DataModel d = small_model();
    d.num_surveys = 1;
    // Here 50001 × 50001 exceeds kMaxArrayElements, so survey fails after the arrays before it
    // were created. survey_rho shows that those are released too.
    d.array_first_age = 0, d.array_last_age = 50000;
    d.array_first_year = 0, d.array_last_year = 50000;  // age x year arrays exceed 32-bit sizes

    std::vector<std::string> shown;
    auto r = import_allocation(d, [&](const std::string& m) { return shown.push_back(m), true; });
    EXPECT_FALSE(r.ok());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Allocation error for survey");
    EXPECT_EQ(r.failed.size(), shown.size());
    EXPECT_FALSE(d.arrays_exist());
    EXPECT_FALSE(d.survey_rho.allocated());

    shown.clear();
    // Answering false stops at the first failure: one message, stopped set, no arrays left.
    r = import_allocation(d, [&](const std::string& m) { return shown.push_back(m), false; });
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(d.arrays_exist());
}

}  // namespace
}  // namespace kovra
