#include "analyses/yield_per_recruit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "testing/analysis_support.h"
#include "testing/recording_progress.h"
#include "vpa/qmath.h"

namespace qel {
namespace {

using test::after_vpa;
using test::expect_same_data_set;

// An independent yield per recruit: one recruit through the classes with all gears at
// φ·F, the class weights given by `weight`(class, Z).
struct PerRecruitValues {
    long double yield = 0, biomass = 0, ssb = 0;
    std::vector<long double> gear;
};

using WeightOf = std::function<long double(int, long double)>;

PerRecruitValues per_recruit(const AssessmentData& d, long double phi, const WeightOf& weight) {
    PerRecruitValues v;
    v.gear.assign(d.num_gears, 0);
    long double S = 1;
    for (int i = 0; i < d.num_classes; ++i) {
        const long double Z = phi * d.F[i] + d.M[i];
        const long double survival = std::exp(-Z * d.duration[i]);
        const long double B = S * (1 - survival) * weight(i, Z) / Z;
        v.yield += phi * d.F[i] * B;
        v.biomass += B;
        v.ssb += d.maturity[i] * B;
        for (int j = 0; j < d.num_gears; ++j) v.gear[j] += phi * d.F_gear.at(i, j) * B;
        S *= survival;
    }
    return v;
}

// Mean weight of class i under Z, over the survivors of the class: Simpson's rule on 20
// panels in the survival fraction x from 1 down to e^(−Z·dt), the rule of the program's
// mean weights, with the length at x from the growth curve.
long double mean_weight_by_survival(const AssessmentData& d, int i, long double Z) {
    const long double x1 = std::exp(-Z * d.duration[i]);
    const long double h = (x1 - 1) / 20;
    const long double lower_age = d.age_limit[i];
    long double sum = 0;
    for (int p = 0; p <= 20; ++p) {
        const long double x = 1 + p * h;
        // The age t at which x of the class's entrants are left: x = e^(−Z·(t − lower)).
        const long double t = lower_age - std::log(x) / Z;
        const long double L = d.Linf * (1 - std::exp(-d.k * (t - d.t0)));
        const long double c = p == 0 || p == 20 ? 1 : p % 2 ? 4 : 2;
        sum += c * d.a * std::pow(L, d.b);
    }
    return sum * h / 3 / (x1 - 1);
}

struct Curve {
    WeightOf weight;   // weight of a class at Z
    double tolerance;  // of the engine's values against these, relative
};

// The reference points of hake split between two gears, with the default options:
// every row at the factor of its definition on the grid 0, 0.01, …, 2 and with the
// values at that factor.
TEST(YieldPerRecruit, ReferencePointsOfHakeWithTwoGears) {
    const AssessmentData vpa = after_vpa("hake_gears");
    const Curve initial{[&](int i, long double) { return vpa.weight_limit[i]; }, 1e-13};
    const Curve calculated{[&](int i, long double Z) { return mean_weight_by_survival(vpa, i, Z); },
                           1e-12};
    for (PerRecruitWeights weights : {PerRecruitWeights::initial, PerRecruitWeights::calculated}) {
        const Curve& curve = weights == PerRecruitWeights::initial ? initial : calculated;
        const std::string context = weight_method_text(weights);
        AssessmentData d = vpa;
        YprOptions options;
        options.analysis = YprAnalysis::reference_points;
        options.weights = weights;
        const YprReferencePoints r = reference_points_analysis(d, options);

        const auto values = [&](long double phi) { return per_recruit(vpa, phi, curve.weight); };
        // Slope with the weights held at those of φ.
        const auto slope = [&](long double phi) {
            const WeightOf held = [&](int i, long double) {
                return curve.weight(i, phi * vpa.F[i] + vpa.M[i]);
            };
            const long double h = 1e-6L;
            return (per_recruit(vpa, phi + h, held).yield - per_recruit(vpa, phi - h, held).yield) /
                   (2 * h);
        };
        const long double slope0 = slope(0);
        EXPECT_NEAR(r.summary.slope_origin / slope0, 1, curve.tolerance + 1e-9) << context;
        EXPECT_NEAR(r.summary.virgin_biomass / (vpa.N[0] * values(0).biomass), 1, curve.tolerance);

        // Where each row belongs on the grid φ_p = p/100.
        const auto grid = [](int p) { return p / 100.0L; };
        int f01 = -1;
        for (int p = 0; p <= 200 && f01 < 0; ++p)
            if (slope(grid(p)) <= slope0 / 10) f01 = p;
        ASSERT_GT(f01, 0) << context;
        // Far enough from the threshold that the two computations cannot disagree.
        EXPECT_LT(slope(grid(f01)), slope0 / 10 * (1 - 1e-4)) << context;
        EXPECT_GT(slope(grid(f01 - 1)), slope0 / 10 * (1 + 1e-4)) << context;
        std::vector<int> peak(3, 0);  // gear 1, gear 2, total
        for (int p = 1; p <= 200; ++p) {
            const PerRecruitValues v = values(grid(p));
            const long double at[] = {v.gear[0], v.gear[1], v.yield};
            for (int c = 0; c < 3; ++c) {
                const PerRecruitValues best = values(grid(peak[c]));
                const long double best_at[] = {best.gear[0], best.gear[1], best.yield};
                if (at[c] > best_at[c]) peak[c] = p;
            }
        }
        for (int c = 0; c < 3; ++c) {
            // Maxima away from the factors 1 and 2, which the search passes over.
            EXPECT_TRUE(peak[c] > 1 && peak[c] < 99) << context << " curve " << c;
        }

        const std::vector<std::pair<std::string, long double>> expected_rows = {
            {"F(0)", 0},
            {"F(0.1)", grid(f01)},
            {"Max Gear1", grid(peak[0])},
            {"Max Gear2", grid(peak[1])},
            {"Max(:)", grid(peak[2])},
            {"phi=1", 1},
            {"phi=", 2}};
        ASSERT_EQ(r.rows.size(), expected_rows.size()) << context;
        for (const auto& [label, factor] : expected_rows) {
            const auto row = std::find_if(r.rows.begin(), r.rows.end(),
                                          [&](const YprRow& x) { return x.label == label; });
            ASSERT_NE(row, r.rows.end()) << context << " " << label;
            EXPECT_NEAR(row->factor, factor, 1e-12) << context << " " << label;
            const PerRecruitValues v = values(factor);
            const double tol = curve.tolerance;
            EXPECT_NEAR(row->biomass / v.biomass, 1, tol) << context << " " << label;
            EXPECT_NEAR(row->ssb / v.ssb, 1, tol) << context << " " << label;
            if (factor == 0) {
                EXPECT_EQ(row->yield, 0) << context;
                continue;
            }
            EXPECT_NEAR(row->yield / v.yield, 1, tol) << context << " " << label;
            for (int j = 0; j < 2; ++j)
                EXPECT_NEAR(row->yield_gear[j] / v.gear[j], 1, tol) << context << " " << label;
        }
        EXPECT_EQ(r.rows.back().label_number, 2.0L);
        // Rows in the order they are found along the factors.
        for (std::size_t i = 1; i < r.rows.size(); ++i)
            EXPECT_LE(r.rows[i - 1].factor, r.rows[i].factor) << context;
        // The grid's data rows: F(0), F(0.1), phi=1, phi=φmax, Max(:) and one per gear.
        EXPECT_EQ(r.rows.size(), static_cast<std::size_t>(d.num_gears + 5));
    }
}

// The data set's N, Z and mean weights are the VPA's again after every analysis, also
// when one fails half-way.
TEST(YieldPerRecruit, AnalysesPutTheDataSetBack) {
    const AssessmentData vpa = after_vpa("hake_gears");
    for (YprAnalysis analysis : {YprAnalysis::reference_points, YprAnalysis::points}) {
        for (int weights = 0; weights < 3; ++weights) {
            for (int scaling = 0; scaling < 3; ++scaling) {
                AssessmentData d = vpa;
                const YprOptions options{analysis, PerRecruitWeights(weights),
                                         EffortScaling(scaling), 50, 2};
                if (analysis == YprAnalysis::reference_points)
                    reference_points_analysis(d, options);
                else
                    points_analysis(d, options);
                expect_same_data_set(d, vpa,
                                     "analysis " + std::to_string(static_cast<int>(analysis)) +
                                         " weights " + std::to_string(weights) + " scaling " +
                                         std::to_string(scaling));
            }
        }
    }

    // A negative F in the plus class (as the "ignore" method can give): above φ = 1.4
    // its total mortality is negative and its never-ending life overflows.
    AssessmentData failing = vpa;
    failing.F[13] = -0.2;
    AssessmentData probe = failing;
    EXPECT_NO_THROW(yield_per_recruit_at(probe, 1.0L));
    EXPECT_THROW(yield_per_recruit_at(probe, 1.5L), ComputeError);
    for (YprAnalysis analysis : {YprAnalysis::reference_points, YprAnalysis::points}) {
        for (int weights = 0; weights < 3; ++weights) {
            AssessmentData d = failing;
            const YprOptions options{analysis, PerRecruitWeights(weights), EffortScaling::all_gears,
                                     200, 2};
            if (analysis == YprAnalysis::reference_points)
                EXPECT_THROW(reference_points_analysis(d, options), ComputeError);
            else
                EXPECT_THROW(points_analysis(d, options), ComputeError);
            expect_same_data_set(d, failing, "failed analysis, weights " + std::to_string(weights));
        }
    }
}

// What an analysis leaves in the data set: the per-recruit cells of its last evaluation
// when it succeeds, nothing at all when it fails.
TEST(YieldPerRecruit, TheDataSetKeepsTheLastEvaluationOfASuccess) {
    const AssessmentData vpa = after_vpa("hake_gears");
    for (int scaling = 0; scaling < 3; ++scaling) {
        AssessmentData d = vpa;
        const YprOptions options{YprAnalysis::points, PerRecruitWeights::calculated,
                                 EffortScaling(scaling), 40, 1.5L};
        const YprRow last = points_analysis(d, options).pages.back().rows.back();
        const std::string context = "scaling " + std::to_string(scaling);
        EXPECT_EQ(d.pr_factor, last.factor) << context;
        EXPECT_EQ(d.pr_YR, last.yield) << context;
        EXPECT_EQ(d.pr_BR, last.biomass) << context;
        EXPECT_EQ(d.pr_SSBR, last.ssb) << context;
        ASSERT_EQ(d.YR_gear.size(), last.yield_gear.size()) << context;
        for (int j = 0; j < d.num_gears; ++j)
            EXPECT_EQ(d.YR_gear[j], static_cast<double>(last.yield_gear[j])) << context;
    }

    // Past φ = 1.4 the plus class of this data set has a negative total mortality.
    AssessmentData failing = vpa;
    failing.F[13] = -0.2;
    failing.pr_factor = 7;
    failing.pr_YR = 8;
    AssessmentData d = failing;
    EXPECT_THROW(points_analysis(d, {YprAnalysis::points, PerRecruitWeights::calculated,
                                     EffortScaling::all_gears, 200, 2}),
                 ComputeError);
    EXPECT_EQ(d.pr_factor, 7);
    EXPECT_EQ(d.pr_YR, 8);
    EXPECT_TRUE(test::same_bits(d.YR_gear, failing.YR_gear));
}

// A long analysis tells its progress over the effort factors it evaluates and gives the
// same rows with or without it. Told to stop, it ends with RunCancelled and leaves the data
// set as it was, its per-recruit cells too.
TEST(YieldPerRecruit, ALongAnalysisReportsItsProgressAndStopsWhenTold) {
    const AssessmentData vpa = after_vpa("hake_gears");
    const int g = vpa.num_gears;
    struct Case {
        YprAnalysis analysis;
        EffortScaling scaling;
        std::int64_t factors;
    };
    const Case cases[] = {{YprAnalysis::reference_points, EffortScaling::all_gears, 601},
                          {YprAnalysis::points, EffortScaling::all_gears, 601},
                          {YprAnalysis::points, EffortScaling::each_gear, g * 601}};
    const auto rows_of = [](AssessmentData& d, const YprOptions& o, RunProgress* progress) {
        if (o.analysis == YprAnalysis::reference_points)
            return reference_points_analysis(d, o, progress).rows;
        std::vector<YprRow> rows;
        for (const YprPointsPage& page : points_analysis(d, o, progress).pages)
            rows.insert(rows.end(), page.rows.begin(), page.rows.end());
        return rows;
    };
    const auto values = [](const std::vector<YprRow>& rows) {
        std::vector<long double> v;
        for (const YprRow& r : rows) {
            v.insert(v.end(), {r.factor, r.yield, r.biomass, r.ssb});
            v.insert(v.end(), r.yield_gear.begin(), r.yield_gear.end());
        }
        return v;
    };
    for (const Case& c : cases) {
        const YprOptions options{c.analysis, PerRecruitWeights::initial, c.scaling, 600, 2};
        const std::string context = "analysis " + std::to_string(static_cast<int>(c.analysis)) +
                                    " scaling " + std::to_string(static_cast<int>(c.scaling));
        test::RecordingProgress all;
        AssessmentData quiet = vpa, followed = vpa;
        const std::vector<YprRow> without = rows_of(quiet, options, nullptr);
        const std::vector<YprRow> with = rows_of(followed, options, &all);
        EXPECT_TRUE(all.complete_and_in_order()) << context;
        EXPECT_EQ(all.reports.back().total, c.factors) << context;
        EXPECT_GE(all.reports.size(), 4u) << context;
        EXPECT_EQ(values(with), values(without)) << context;

        test::RecordingProgress stop(2);
        AssessmentData d = vpa;
        EXPECT_THROW(rows_of(d, options, &stop), RunCancelled) << context;
        EXPECT_EQ(stop.reports.size(), 2u) << context;
        expect_same_data_set(d, vpa, context);
        EXPECT_EQ(d.pr_factor, vpa.pr_factor) << context;
        EXPECT_EQ(d.pr_YR, vpa.pr_YR) << context;
        EXPECT_TRUE(test::same_bits(d.YR_gear, vpa.YR_gear)) << context;
    }
}

TEST(YieldPerRecruit, OptionsThatMakeNoAnalysisAreRefused) {
    struct Case {
        int points;
        long double max_factor;
        EffortScaling scaling;
        int gears;
        bool accepted;
    };
    const Case cases[] = {
        {200, 2, EffortScaling::all_gears, 1, true},
        {1, 0.001L, EffortScaling::each_gear, 3, true},
        {kMaxYprPoints, 2, EffortScaling::inverse, 2, true},
        {0, 2, EffortScaling::all_gears, 1, false},
        {-5, 2, EffortScaling::all_gears, 1, false},
        {kMaxYprPoints + 1, 2, EffortScaling::all_gears, 1, false},
        {200, 0, EffortScaling::all_gears, 1, false},
        {200, -1, EffortScaling::all_gears, 1, false},
        {200, NAN, EffortScaling::all_gears, 1, false},
        {200, INFINITY, EffortScaling::all_gears, 1, false},
        {200, 2, EffortScaling::inverse, 1, false},
        {200, 2, EffortScaling::inverse, 3, false},
        // A column per gear: no more than ten million values, a page per gear moved alone.
        {9959, 2, EffortScaling::all_gears, 1000, true},
        {9960, 2, EffortScaling::all_gears, 1000, false},
        {8, 2, EffortScaling::each_gear, 1000, true},
        {200, 2, EffortScaling::each_gear, 1000, false},
    };
    for (const Case& c : cases) {
        const YprOptions o{YprAnalysis::points, PerRecruitWeights::calculated, c.scaling, c.points,
                           c.max_factor};
        EXPECT_EQ(check_ypr_options(o, c.gears).empty(), c.accepted)
            << c.points << " " << c.max_factor << " " << static_cast<int>(c.scaling) << " "
            << c.gears;
    }
    EXPECT_EQ(check_ypr_options({YprAnalysis::points, PerRecruitWeights::calculated,
                                 EffortScaling::each_gear, 200, 2},
                                1000),
              "The number of points must not exceed 8 with 1000 gears");
    // The inverse scaling plays no part in the reference points.
    EXPECT_EQ(check_ypr_options({YprAnalysis::reference_points, PerRecruitWeights::calculated,
                                 EffortScaling::inverse, 200, 2},
                                1),
              "");

    const AssessmentData vpa = after_vpa("hake");
    AssessmentData d = vpa;
    const YprOptions no_points{YprAnalysis::points, PerRecruitWeights::calculated,
                               EffortScaling::all_gears, 0, 2};
    EXPECT_THROW(points_analysis(d, no_points), std::invalid_argument);
    EXPECT_THROW(reference_points_analysis(d, no_points), std::invalid_argument);
    expect_same_data_set(d, vpa, "refused options");
}

TEST(YieldPerRecruit, PointsInEachScaling) {
    AssessmentData d = after_vpa("hake_gears");
    const long double recruits = d.N[0];
    long double catch_weight = 0;
    for (int i = 0; i < d.num_classes; ++i)
        catch_weight += static_cast<long double>(d.class_catch[i]) * d.mean_weight[i];

    // All gears: rows 0 … P at factors p·φmax/P, labelled by p; at φ = 1 one recruit
    // yields the catch over the recruits.
    YprOptions o{YprAnalysis::points, PerRecruitWeights::calculated, EffortScaling::all_gears, 4,
                 2};
    const YprPoints all = points_analysis(d, o);
    ASSERT_EQ(all.pages.size(), 1u);
    const auto& rows = all.pages[0].rows;
    ASSERT_EQ(rows.size(), 5u);
    for (int p = 0; p <= 4; ++p) {
        EXPECT_EQ(rows[p].label, std::to_string(p));
        EXPECT_NEAR(rows[p].factor, p / 2.0L, 1e-18);
    }
    EXPECT_EQ(rows[0].yield, 0);
    EXPECT_NEAR(rows[2].yield / (catch_weight / recruits), 1, 1e-12);
    EXPECT_NEAR(all.summary.resolution(), 0.5L, 0);

    // Each gear alone: one page per gear; at φ = 0 that gear takes nothing, at φ = 1 the
    // values are those of all gears.
    o.scaling = EffortScaling::each_gear;
    const YprPoints each = points_analysis(d, o);
    ASSERT_EQ(each.pages.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const auto& page = each.pages[k].rows;
        EXPECT_EQ(each.pages[k].gear, k);
        EXPECT_EQ(page[0].yield_gear[k], 0);
        EXPECT_GT(page[0].yield_gear[1 - k], 0);
        EXPECT_EQ(page[2].yield, rows[2].yield);
        EXPECT_EQ(page[2].label, "");
    }
    // Inversely: at φ = 0 gear 1 is stopped, at φmax gear 2; at φ = 1 both at their F.
    o.scaling = EffortScaling::inverse;
    const YprPoints inverse = points_analysis(d, o);
    ASSERT_EQ(inverse.pages.size(), 1u);
    EXPECT_EQ(inverse.pages[0].rows[0].yield_gear[0], 0);
    EXPECT_EQ(inverse.pages[0].rows[4].yield_gear[1], 0);
    EXPECT_NEAR(inverse.pages[0].rows[2].yield / rows[2].yield, 1, 1e-14);
}

TEST(YieldPerRecruit, ReferencePointsAtUnusualFactors) {
    const AssessmentData vpa = after_vpa("hake");
    const auto labels_and_factors = [&](int points, long double max_factor) {
        AssessmentData d = vpa;
        const YprReferencePoints r =
            reference_points_analysis(d, {YprAnalysis::reference_points, PerRecruitWeights::initial,
                                          EffortScaling::all_gears, points, max_factor});
        std::vector<std::pair<std::string, long double>> out;
        for (const YprRow& row : r.rows) out.emplace_back(row.label, row.factor);
        return out;
    };
    const auto count = [](const auto& rows, const std::string& label) {
        return std::count_if(rows.begin(), rows.end(),
                             [&](const auto& r) { return r.first == label; });
    };

    // φmax = 1: the last factor becomes 1 and is written as "phi=1" only.
    auto rows = labels_and_factors(10, 1);
    EXPECT_EQ(count(rows, "phi=1"), 1);
    EXPECT_EQ(count(rows, "phi="), 0);
    // φmax below 0.999: no factor is replaced by 1.
    rows = labels_and_factors(10, 0.5L);
    EXPECT_EQ(count(rows, "phi=1"), 0);
    EXPECT_EQ(count(rows, "phi="), 1);
    EXPECT_NEAR(rows.back().second, 0.5L, 1e-15);
    // A step below 0.002 puts several factors within 0.001 of φmax: a row for each.
    rows = labels_and_factors(5000, 2);
    ASSERT_EQ(count(rows, "phi="), 3);
    std::vector<long double> near_max;
    for (const auto& [label, factor] : rows)
        if (label == "phi=") near_max.push_back(factor);
    EXPECT_NEAR(near_max[0], 1.9992L, 1e-12);
    EXPECT_NEAR(near_max[2], 2, 1e-12);
    // A step of 2^-10: the first factor beyond 0.999 is 1023/1024, replaced by 1; the
    // next one adds up to exactly 1 and is an ordinary factor, so the factors go on to
    // φmax (the last two within 0.001 of it) instead of returning to 1 again and again.
    rows = labels_and_factors(2048, 2);
    EXPECT_EQ(count(rows, "phi=1"), 1);
    EXPECT_EQ(count(rows, "phi="), 2);
    EXPECT_EQ(rows.back().second, 2);
    // A curve still rising at φmax has no maximum row.
    rows = labels_and_factors(20, 0.2L);
    EXPECT_EQ(count(rows, "Max(:)"), 0);
    EXPECT_EQ(count(rows, "F(0.1)"), 0);
}

// The grid texts of row `row` from column `first` on, joined by tabs.
std::string grid_line(const ResultTable& t, int row, int first = 0) {
    std::string line;
    for (int c = first; c < t.columns(); ++c)
        line += (c > first ? "\t" : "") + t.cell(row, c).text();
    return line;
}

TEST(YieldPerRecruit, TablesAsTheWindowShowsThem) {
    AssessmentData d = after_vpa("hake_gears");
    const YprReferencePoints r =
        reference_points_analysis(d, {YprAnalysis::reference_points, PerRecruitWeights::calculated,
                                      EffortScaling::all_gears, 200, 1.5L});
    const ResultTables window = ypr_window_tables(r);
    ASSERT_EQ(window.size(), 2u);
    const ResultTable& summary = window[0];
    EXPECT_EQ(summary.cell(0, 3).text(), "Num points");
    EXPECT_EQ(summary.cell(1, 2).text(), "Calc. Mean wt.");
    EXPECT_EQ(summary.cell(1, 4).number(), 1.5L / 200);

    // The grid keeps room for g + 5 data rows; "phi=" shows φmax in the user's
    // conventions.
    const ResultTable& t = window[1];
    ASSERT_EQ(t.rows(), 8);
    ASSERT_EQ(t.columns(), 7);
    EXPECT_EQ(grid_line(t, 0), "___\tFactor\tY/R\tBiomass\tSSB\tY/R gear 1\tY/R gear 2");
    EXPECT_EQ(t.cell(2, 0).text(), "F(0.1)");
    EXPECT_EQ(t.cell(7, 0).text({",", "."}), "phi=1,5");
    EXPECT_EQ(t.cell(7, 1).number(), r.rows.back().factor);
    EXPECT_EQ(t.cell(7, *t.column_of(yield_gear_key(1))).number(), r.rows.back().yield_gear[1]);
    for (const char* key : {kFactorKey, kYieldKey, kBiomassKey, kSsbKey})
        EXPECT_TRUE(t.column_of(key)) << key;

    // The text copy: the summary, an empty line, the copy's headings, then each row as
    // the grid shows it.
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        for (const ResultTable& table : window)
            for (const std::string& line : table.copy_texts()) out.push_back(line);
        return out;
    }();
    ASSERT_EQ(lines.size(), 4 + r.rows.size());
    EXPECT_EQ(
        lines[0],
        "Slope at origin\tVirgin biomass\tMethod\tNum_points\tResolution\tMax factor of effort");
    EXPECT_EQ(lines[1], grid_line(summary, 1));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "___\tFactor\tY/R\tB/R\tSSB\tY/R Gear 1\tY/R Gear 2");
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        EXPECT_EQ(lines[4 + i], grid_line(t, static_cast<int>(i) + 1)) << i;

    // Points: the factor is the grid's first column; the copy labels the points by their
    // number and its heading ends with a tab. Each gear alone: a page per gear; the copy
    // names it and labels no point.
    struct Case {
        EffortScaling scaling;
        std::vector<std::string> names;
        std::vector<std::string> copy_head;  // of the first table
        std::string first_label;
    };
    const Case cases[] = {
        {EffortScaling::all_gears,
         {kYprPointsTable},
         {"", "point\tFactor\tY/R\tB/R\tSSB\tY/R Gear 1\tY/R Gear 2\t"},
         "0\t"},
        {EffortScaling::each_gear,
         {"Y/R Gear1", "Y/R Gear2"},
         {"Y/R Gear1", "\tFactor\tY/R\tB/R\tSSB\tY/R Gear 1\tY/R Gear 2"},
         "\t"},
        {EffortScaling::inverse,
         {kYprPointsTable},
         {"", "\tFactor\tY/R\tB/R\tSSB\tY/R Gear 1\tY/R Gear 2"},
         "\t"},
    };
    for (const Case& c : cases) {
        const YprPoints p = points_analysis(
            d, {YprAnalysis::points, PerRecruitWeights::calculated, c.scaling, 10, 2});
        const ResultTables tables = ypr_points_tables(p);
        ASSERT_EQ(tables.size(), c.names.size());
        for (std::size_t k = 0; k < tables.size(); ++k) {
            const ResultTable& pt = tables[k];
            EXPECT_EQ(pt.name(), c.names[k]);
            ASSERT_EQ(pt.rows(), 12);
            EXPECT_EQ(pt.column_of(kFactorKey), 0);
            EXPECT_EQ(pt.column_of(yield_gear_key(1)), 5);
            EXPECT_EQ(pt.cell(0, 2).text(),
                      c.scaling == EffortScaling::each_gear ? "Biomass" : "B/R");
            const std::vector<std::string> copy = pt.copy_texts();
            ASSERT_EQ(copy.size(), 13u);
            if (k == 0) {
                EXPECT_EQ(copy[0], c.copy_head[0]);
                EXPECT_EQ(copy[1], c.copy_head[1]);
            }
            EXPECT_EQ(copy[2], c.first_label + grid_line(pt, 1));
            for (int row = 1; row <= 11; ++row) {
                EXPECT_EQ(pt.cell(row, 0).number(), p.pages[k].rows[row - 1].factor);
                EXPECT_TRUE(copy[row + 1].ends_with(grid_line(pt, row)));
            }
        }
    }
}

}  // namespace
}  // namespace qel
