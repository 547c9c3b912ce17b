#include "analyses/transition.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "analyses/per_recruit.h"
#include "dataset/messages.h"
#include "dataset/number_format.h"
#include "vpa/qmath.h"
#include "vpa/vpa.h"

namespace qel {

namespace {

bool is_number(long double v) {
    return std::isfinite(v);
}

TransitionRefusal refusal(std::string message) {
    return {std::move(message), 0, ""};
}

// Why the run's recruitment cannot follow A and B: at some spawning biomass above 0 they
// give a negative or an infinite number of recruits. The Beverton and Holt formula,
// S/(A·S + B), which the constant model follows too, needs A and B not below 0 and not
// both 0; Ricker's, A·S·e^(−B·S), an A not below 0. A deterministic run of constant
// recruitment takes neither.
std::string recruitment_refusal(const TransitionSettings& s, const std::string& decimal_point) {
    if (!s.stochastic && s.model == RecruitModel::constant) return "";
    const auto named = [&](const char* name, long double v) {
        return std::string(name) + " = " + localise(general_text(v, 15, 0), decimal_point, "");
    };
    const std::string model = s.model == RecruitModel::beverton_holt ? "the Beverton and Holt model"
                              : s.model == RecruitModel::ricker      ? "the Ricker model"
                                                                     : "the constant model";
    if (s.model == RecruitModel::ricker) {
        if (s.A < 0)
            return named("A", s.A) + " gives " + model +
                   " a negative recruitment: A must not be negative";
        return "";
    }
    if (s.A < 0 || s.B < 0)
        return named(s.A < 0 ? "A" : "B", s.A < 0 ? s.A : s.B) + " gives " + model +
               " a negative or infinite recruitment: A and B must not be negative";
    if (s.A == 0 && s.B == 0)
        return named("A", s.A) + " and " + named("B", s.B) + " give " + model +
               " an infinite recruitment: A or B must be above 0";
    return "";
}

std::optional<TransitionRefusal> check_settings(const AssessmentData& d,
                                                const TransitionSettings& s,
                                                const std::string& decimal_point) {
    if (d.class_code != kAgeClasses || !(d.class_int > 0) || d.num_classes < 1 || d.num_gears < 1)
        return refusal(kTransitionNeedsAgeClasses);
    if (s.years < 2) return refusal(kYearsLargerThanOne);
    if (s.years > kMaxTransitionYears) return refusal(kTooManyTransitionYears);
    // The table of the run has a column per gear, and a row per year, five for a
    // stochastic run (transition_table()).
    const long long most_rows = kMaxResultValues / (d.num_gears + 4);
    const long long most_years = s.stochastic ? (most_rows - 7) / 5 : most_rows - 3;
    if (s.years > most_years)
        return refusal("The number of years to simulate must not exceed " +
                       std::to_string(most_years) + " with " + std::to_string(d.num_gears) +
                       " gears");
    if (s.stochastic && s.iterations < 2) return refusal(kIterationsLargerThanOne);
    if (!is_number(s.A) || !is_number(s.B) || !is_number(s.V)) return refusal(kEnterANumber);
    if (s.stochastic && s.V < 0) return refusal(kNegativeVariance);
    if (std::string problem = recruitment_refusal(s, decimal_point); !problem.empty())
        return refusal(std::move(problem));
    if (!needs_transition_file(s.f_change, s.apply)) {
        if (static_cast<int>(s.factors.size()) != d.num_gears) return refusal(kIncorrectFactors);
        // The first factor at fault, in gear order, decides; a negative one makes no
        // fishing mortality, and the user is told which it is.
        for (std::size_t j = 0; j < s.factors.size(); ++j) {
            const long double f = s.factors[j];
            if (!is_number(f)) return refusal(kIncorrectFactors);
            if (f < 0)
                return TransitionRefusal{kIncorrectFactors, 0,
                                         "Gear " + std::to_string(j + 1) + ": the factor " +
                                             localise(general_text(f, 15, 0), decimal_point, "") +
                                             " is negative"};
        }
    }
    return std::nullopt;
}

// The changes match what the settings call for (a preparation made by hand may not).
bool changes_fit(const AssessmentData& d, const PreparedTransition& p) {
    const TransitionSettings& s = p.settings;
    const auto fits = [](const Matrix& m, int rows, int cols) {
        return m.created() && m.rows() == rows && m.row(0).size() == cols;
    };
    if (!needs_transition_file(s.f_change, s.apply)) return true;
    if (s.f_change == FChange::multiply) return fits(p.changes.factors, s.years, d.num_gears);
    const int blocks = s.apply == ChangeYears::each_year ? s.years : 1;
    if (p.changes.mortalities.size() != static_cast<std::size_t>(blocks)) return false;
    for (const Matrix& m : p.changes.mortalities)
        if (!fits(m, d.num_classes, d.num_gears)) return false;
    return true;
}

TransitionYearValues current_values(const AssessmentData& d) {
    TransitionYearValues v;
    v.yield = d.pr_YR;
    v.biomass = d.pr_BR;
    v.ssb = d.pr_SSBR;
    for (int j = 0; j < d.num_gears; ++j) v.gear_yield.push_back(d.YR_gear.at(j));
    return v;
}

// What a projection changes in the data set.
struct StockState {
    Vector N, Z, F, mean_weight;
    Matrix F_gear;

    static StockState of(const AssessmentData& d) {
        return {d.N, d.Z, d.F, d.mean_weight, d.F_gear};
    }
    void put_into(AssessmentData& d) const {
        d.N = N;
        d.Z = Z;
        d.F = F;
        d.mean_weight = mean_weight;
        d.F_gear = F_gear;
    }
};

// One iteration's projection, year after year.
//
// The fishing mortality lives in the data set (a copy of it), which a year's change of
// fishing mortality rewrites with Z and the mean weights. The numbers of the stock live
// here, beside what each year's sums and move take from the data set: every class's
// mortalities, weight and maturity, and its survival over one year, e^(−Z·dt), which is
// worked out once after each change. A year without a change (every year after the first
// when the changes all apply to the first year) so costs a few multiplications per class.
//
// The sums are those of current_per_recruit(), over the current numbers with the current
// F and F by gear, each class for its duration and a plus class for one step; the results
// are the same to the last bit, computed in the same order.
class Projection {
  public:
    Projection(AssessmentData& d, const PreparedTransition& p, const StockState& start,
               long double step)
        : d_(d),
          p_(p),
          start_(start),
          step_(step),
          n_(d.num_classes),
          g_(d.num_gears),
          plus_(d.has_plus_class() && d.num_classes >= 2 ? d.num_classes - 1 : -1),
          N_(static_cast<std::size_t>(n_)),
          next_(static_cast<std::size_t>(n_)),
          classes_(static_cast<std::size_t>(n_)),
          F_gear_(static_cast<std::size_t>(n_) * static_cast<std::size_t>(g_)),
          yield_gear_(static_cast<std::size_t>(g_)) {}

    // Starts an iteration from the stock of the start of the run.
    void restart() {
        start_.put_into(d_);
        for (int i = 0; i < n_; ++i) N_[i] = start_.N.at(i);
        take_mortalities();
    }

    // Recruits of the first year in place of those of the start.
    void set_recruits(long double recruits) { store(N_[0], recruits); }

    // The year's change of fishing mortality, if it has one: F by gear, then F, Z and the
    // mean weights of every class but the first.
    void apply_changes(int year) {
        const TransitionSettings& s = p_.settings;
        if (s.apply == ChangeYears::first_year && year > 1) return;
        const int n = n_, g = g_;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < g; ++j) {
                long double f = 0;
                if (s.f_change == FChange::multiply) {
                    // Each year's factors act on the mortality of the start of the run.
                    const long double factor = s.apply == ChangeYears::first_year
                                                   ? s.factors.at(j)
                                                   : p_.changes.factors.at(year - 1, j);
                    f = start_.F_gear.at(i, j) * factor;
                } else {
                    const int block = s.apply == ChangeYears::first_year ? 0 : year - 1;
                    f = p_.changes.mortalities.at(block).at(i, j);
                }
                store(d_.F_gear.at(i, j), f);
            }
        }
        for (int i = 0; i < n; ++i) {
            long double F = 0;
            for (int j = 0; j < g; ++j) F += d_.F_gear.at(i, j);
            store(d_.F.at(i), F);
            store(d_.Z.at(i), static_cast<long double>(d_.M.at(i)) + d_.F.at(i));
        }
        for (int i = 1; i < n; ++i) store(d_.mean_weight.at(i), mean_class_weight(d_, i));
        take_mortalities();
    }

    // The year's sums over the current numbers, into `v` (whose gear_yield has g values).
    void sum_year(TransitionYearValues& v) {
        long double yield = 0, biomass = 0, ssb = 0;
        for (double& y : yield_gear_) y = 0;
        for (int i = 0; i < n_; ++i) {
            ClassTerms& c = classes_[i];
            if (stale_sums_) c.survival_in_sums = qexp(-c.Z_sums * c.dt_sums);
            const long double S = N_[i];
            const long double B = qdiv(S * (1.0L - c.survival_in_sums) * c.weight, c.Z_sums);
            yield += c.F * B;
            biomass += B;
            ssb += c.maturity * B;
            const double* F_gear = &F_gear_[static_cast<std::size_t>(i) * g_];
            for (int j = 0; j < g_; ++j) store(yield_gear_[j], yield_gear_[j] + F_gear[j] * B);
        }
        stale_sums_ = false;
        finite(yield + biomass + ssb, "sums per recruit");
        v.yield = yield;
        v.biomass = biomass;
        v.ssb = ssb;
        for (int j = 0; j < g_; ++j) v.gear_yield[j] = yield_gear_[j];
    }

    // Moves the stock on by one year: every class into the next, the plus class keeping
    // its own survivors, and `recruits` into the first class.
    void advance(long double recruits) {
        const int n = n_;
        next_[0] = 0;
        for (int i = 0; i + 1 < n; ++i) {
            ClassTerms& c = classes_[i];
            if (stale_moves_) c.survival_in_move = qexp(-c.Z * c.duration);
            store(next_[i + 1], N_[i] * c.survival_in_move);
        }
        if (plus_ >= 0) {
            ClassTerms& c = classes_[plus_];
            if (stale_moves_) c.survival_in_move = qexp(-c.Z * step_);
            store(next_[plus_], next_[plus_] + N_[plus_] * c.survival_in_move);
        }
        stale_moves_ = false;
        store(next_[0], recruits);
        N_.swap(next_);
    }

    // The per-recruit cells of the data set: the sums of the last year, `last`.
    void leave_sums(const TransitionYearValues& last) {
        d_.pr_YR = last.yield;
        d_.pr_BR = last.biomass;
        d_.pr_SSBR = last.ssb;
        d_.YR_gear = Vector(g_);
        for (int j = 0; j < g_; ++j) d_.YR_gear.at(j) = yield_gear_[j];
    }

  private:
    // What the sums and the move of a year take from a class.
    struct ClassTerms {
        long double F = 0;                 // fishing mortality
        long double Z_sums = 0;            // F + M as the sums take it
        long double dt_sums = 0;           // the class's duration, one step for a plus class
        long double weight = 0;            // mean weight
        long double maturity = 0;          //
        long double Z = 0;                 // the data set's Z, as the move takes it
        long double duration = 0;          //
        long double survival_in_sums = 0;  // e^(−Z_sums·dt_sums)
        long double survival_in_move = 0;  // e^(−Z·duration), e^(−Z·step) for a plus class
    };

    // The classes' terms from the data set, after a change; the survivals follow at their
    // next use.
    void take_mortalities() {
        for (int i = 0; i < n_; ++i) {
            ClassTerms& c = classes_[i];
            c.F = d_.F.at(i);
            c.Z_sums = c.F + d_.M.at(i);
            c.dt_sums = i == plus_ ? step_ : static_cast<long double>(d_.duration.at(i));
            c.weight = d_.mean_weight.at(i);
            c.maturity = d_.maturity.at(i);
            c.Z = d_.Z.at(i);
            c.duration = d_.duration.at(i);
            for (int j = 0; j < g_; ++j)
                F_gear_[static_cast<std::size_t>(i) * g_ + j] = d_.F_gear.at(i, j);
        }
        stale_sums_ = stale_moves_ = true;
    }

    AssessmentData& d_;
    const PreparedTransition& p_;
    const StockState& start_;
    long double step_;
    int n_, g_;
    int plus_;                  // the plus class, or -1
    std::vector<double> N_;     // the stock, survivors entering each class
    std::vector<double> next_;  // the stock of the next year, while it is made
    std::vector<ClassTerms> classes_;
    std::vector<double> F_gear_;      // [n][g] row by row
    std::vector<double> yield_gear_;  // the year's Y/R of each gear, as the data set keeps it
    bool stale_sums_ = true, stale_moves_ = true;
};

// The starting state of every iteration: one recruit followed through the classes at the
// present fishing mortality, with its sums as the year-0 values. A plus class starts with
// the stock that a steady inflow of those entrants keeps in it, entrants / (1 − e^(−Z·w)).
StockState starting_state(AssessmentData& d, long double step, TransitionYearValues& base) {
    yield_per_recruit_at(d, 1);
    base = current_values(d);
    const int n = d.num_classes;
    if (d.has_plus_class() && n >= 2) {
        const long double Z = d.Z.at(n - 1);
        store(d.N.at(n - 1), qdiv(d.N.at(n - 1), 1.0L - qexp(-Z * step)));
    }
    return StockState::of(d);
}

// Simulated years between two reports of progress: some thousands of class-years, a few
// milliseconds.
std::int64_t years_per_report(const AssessmentData& d) {
    return std::max<std::int64_t>(1, 16384 / std::max(d.num_classes, 1));
}

TransitionResult project(AssessmentData& d, const PreparedTransition& p, std::uint32_t seed,
                         const TransitionYearObserver& observer, RunProgress* progress) {
    const TransitionSettings& s = p.settings;
    TransitionResult r;
    r.num_gears = d.num_gears;
    r.years = s.years;
    r.stochastic = s.stochastic;
    r.iterations = s.stochastic ? s.iterations : 1;
    r.seed = seed;
    r.step_length = d.class_int;
    r.missing_file_values = p.missing_file_values;

    ProgressSteps steps(progress, static_cast<std::int64_t>(s.years) * r.iterations,
                        years_per_report(d));
    const long double step = d.class_int;
    const StockState start = starting_state(d, step, r.base);
    RandomGenerator random(seed);
    std::optional<StochasticAccumulators> sums;
    if (s.stochastic)
        sums.emplace(s.years, r.base);
    else
        r.year_values.reserve(static_cast<std::size_t>(s.years));

    Projection projection(d, p, start, step);
    TransitionYearValues values = r.base;
    for (int iteration = 1; iteration <= r.iterations; ++iteration) {
        projection.restart();
        // Every iteration starts from the same spawning biomass, with recruits of its own.
        if (s.stochastic)
            projection.set_recruits(model_recruitment(s.model, s.A, s.B, s.V, r.base.ssb, random));
        for (int year = 1; year <= s.years; ++year) {
            projection.apply_changes(year);
            projection.sum_year(values);
            if (observer) observer(iteration, year, values);
            long double recruits = 1;
            if (s.stochastic)
                recruits = model_recruitment(s.model, s.A, s.B, s.V, values.ssb, random);
            else if (s.model != RecruitModel::constant)
                recruits = model_value(s.model, s.A, s.B, values.ssb);
            projection.advance(recruits);
            if (sums)
                sums->accumulate_year(year, values);
            else
                r.year_values.push_back(values);
            steps.step();
        }
    }
    projection.leave_sums(values);
    if (sums) r.summary = summarise_stochastic(*sums, r.iterations);
    return r;
}

// A result row: the year, Y/R, B/R, SSB/R and the Y/R of each gear.
CellRow year_row(int year, const TransitionYearValues& v) {
    const NumberFormat f = fixed_format(8, 3);
    CellRow cells;
    cells.reserve(4 + v.gear_yield.size());
    cells.emplace_back(year, general_format(15, 0));
    for (long double y : {v.yield, v.biomass, v.ssb}) cells.emplace_back(y, f);
    for (long double y : v.gear_yield) cells.emplace_back(y, f);
    return cells;
}

}  // namespace

TransitionFileLayout transition_file_layout(const AssessmentData& d, const TransitionSettings& s) {
    return {s.f_change, s.apply, s.years, d.num_classes, d.num_gears};
}

PreparedTransition prepare_transition(const AssessmentData& d, const TransitionSettings& s,
                                      const std::string& decimal_point) {
    PreparedTransition p;
    p.settings = s;
    p.refusal = check_settings(d, s, decimal_point);
    if (p.refusal || !needs_transition_file(s.f_change, s.apply)) return p;
    TransitionFileResult file =
        read_transition_file(s.transition_file, transition_file_layout(d, s));
    if (!file.status.ok) {
        p.refusal =
            TransitionRefusal{file.status.message, file.status.help_context, file.status.detail};
        return p;
    }
    p.changes = std::move(file.changes);
    p.missing_file_values = file.missing_values;
    p.first_file_value_not_read = file.first_value_not_read;
    return p;
}

TransitionResult run_transition(AssessmentData& d, const PreparedTransition& p, const Clock& clock,
                                RunProgress* progress) {
    if (p.refusal) throw std::invalid_argument(p.refusal->message);
    return run_transition_from_seed(d, p, transition_seed(d.N.at(0), clock.now()), {}, progress);
}

TransitionResult run_transition_from_seed(AssessmentData& d, const PreparedTransition& p,
                                          std::uint32_t seed,
                                          const TransitionYearObserver& observer,
                                          RunProgress* progress) {
    if (p.refusal) throw std::invalid_argument(p.refusal->message);
    if (const auto problem = check_settings(d, p.settings, "."))
        throw std::invalid_argument(problem->message);
    if (!changes_fit(d, p)) throw std::invalid_argument(kErroneousTransitionFile);

    AssessmentData projected = d;
    TransitionResult result = project(projected, p, seed, observer, progress);
    // The VPA results again from the current inputs, with the per-recruit cells of the last
    // simulated year: a copy of the data set that differs from it in those alone.
    AssessmentData passed = d;
    vpa_pass(passed);
    take_per_recruit_results(passed, projected);
    d = std::move(passed);
    return result;
}

std::vector<std::string> transition_notes(const TransitionResult& r,
                                          const std::string& decimal_point) {
    std::vector<std::string> notes;
    if (r.step_length != 1)
        notes.push_back("Each simulated year moves every class on by one class width, " +
                        localise(general_text(r.step_length, 15, 0), decimal_point, "") +
                        " time units of the growth parameters: the years count class widths");
    if (r.missing_file_values == 1)
        notes.push_back(
            "1 value needed by the run lay past the end of the transition file and was taken as 0");
    else if (r.missing_file_values > 1)
        notes.push_back(std::to_string(r.missing_file_values) +
                        " values needed by the run lay past the end of the transition file and "
                        "were taken as 0");
    return notes;
}

ResultTable transition_table(const TransitionResult& r) {
    const int g = r.num_gears, Y = r.years;
    const int rows = r.stochastic ? 5 * Y + 7 : Y + 3;
    ResultTable t(kTransitionTable, rows, g + 4);
    t.set_column_key(0, "year");
    t.set_column_key(1, "yield");
    t.set_column_key(2, "biomass");
    t.set_column_key(3, "ssb");
    CellRow headings = {"Year", "Y/R", "B/R", "SSB/R"};
    CellRow copy_headings = headings;
    for (int j = 1; j <= g; ++j) {
        t.set_column_key(3 + j, "yield_gear_" + std::to_string(j));
        headings.emplace_back("Y/R G. " + std::to_string(j));
        copy_headings.emplace_back("Y/R Gear " + std::to_string(j));
    }
    t.set_row(0, std::move(headings));
    t.add_copy_line(std::move(copy_headings));
    t.put_row(1, year_row(0, r.base));
    if (!r.stochastic) {
        for (int y = 1; y <= static_cast<int>(r.year_values.size()); ++y)
            t.put_row(y + 1, year_row(y, r.year_values.at(y - 1)));
        return t;
    }
    int row = 2;
    const auto block = [&](const char* title, const char* copy_title,
                           const std::vector<TransitionYearValues>& values) {
        t.set_row(row++, {title});
        t.add_copy_line({copy_title});
        for (int y = 1; y <= static_cast<int>(values.size()); ++y)
            t.put_row(row++, year_row(y, values.at(y - 1)));
    };
    block("Means", "Means", r.summary.means);
    block("Variances", "Variances", r.summary.variances);
    block("Lower 95%", "Lower 95%", r.summary.lower);
    block("Upper 95%", "Upper 95%", r.summary.upper);
    block("Modes", "Mode", r.summary.modes);
    return t;
}

}  // namespace qel
