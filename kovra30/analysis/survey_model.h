// The survey model of kovra30 written as a residual function.
//
// Total mortality at age a in year y is the product of an age effect and a year effect,
// Z(a, y) = s(a) f(y); each cohort k (the cells with na - a + y = k) starts with a log
// abundance r(k) and loses Z along its diagonal. The fitted log index of series s is
// ln q + ln N; the observed index, taken at the fraction rho of the year, is moved back
// to the start of the year by exp(rho Z). Biomass indices are compared with the
// predicted spawning biomass with slope 1 and intercept 0 on the log scale. A penalty
// lambda (f(y) - f(y + 1)) smooths the year effects.
//
// Parameters, in order (N = 2 ny + 2 na - 4): the age effects of ages 1..na-1 without
// the reference position (na - 2), the year effects of years 1..ny-1 (ny - 1), the log
// abundances of cohorts 1..nc (nc = na + ny - 1). Not estimated: s = 1 at the reference
// position, s(na) = s(na - 1), f(ny) = mean of f(ny - 3..ny - 1). A cohort without
// observations is missing along its whole diagonal and its parameter is passed over.
//
// Residuals, in order: index cells (s, a, y) with y fastest, biomass cells (b, y), and
// the ny - 2 smoothing terms. Each is fitted minus observed on the log scale times the
// square root of its weight; the stored residuals are observed minus fitted, unweighted,
// and the missing value for cells left out.
#pragma once

#include <span>
#include <vector>

#include "analysis/fit_args.h"
#include "numerics/least_squares.h"

namespace kovra {

// Dimensions of one model; every index and position counts from 1.
struct ModelShape {
    int num_ages = 0, num_years = 0, num_surveys = 0, num_bsurveys = 0;
    int ref_position = 1;  // age position whose effect is fixed at 1.0, in 1..na-1

    int num_cohorts() const { return num_ages + num_years - 1; }
    int num_params() const { return 2 * num_years + 2 * num_ages - 4; }
    int num_residuals() const {
        return num_surveys * num_ages * num_years + num_bsurveys * num_years + num_years - 2;
    }
    // Cohort of the cell (a, y): 1 is the oldest age in the first year.
    int cohort(int a, int y) const { return num_ages - a + y; }
    // Parameter position of the age effect at position a, or 0 when it is fixed; the
    // oldest age shares the parameter of the age below it.
    int age_param(int a) const;
    // Parameter position of year effect y < ny.
    int year_param(int y) const { return num_ages - 2 + y; }
    int cohort_param(int k) const { return num_ages + num_years - 3 + k; }
    // Positions in the residual vector.
    int index_row(int s, int a, int y) const {
        return ((s - 1) * num_ages + (a - 1)) * num_years + y;
    }
    int biomass_row(int b, int y) const {
        return num_surveys * num_ages * num_years + (b - 1) * num_years + y;
    }
    int smoothing_row(int i) const {
        return num_surveys * num_ages * num_years + num_bsurveys * num_years + i;
    }
};

// The age position held at 1.0 for a reference age: age - first_age + 1. The oldest age
// shares the effect of the age below it, so a reference at the oldest age fixes that
// same effect and gives position na - 1. 0 when the age lies outside the model ages.
// The fit and the scan's assembly of the age effects both use this rule.
int reference_position(int ref_age, int first_age, int num_ages);

// The data of one fit, packed per cell; (s, a, y) blocks run with y fastest, then a,
// then s; (b, y) and (a, y) blocks with y fastest.
struct SurveyData {
    ModelShape shape;
    std::vector<double> rho;                       // survey timing per series
    std::vector<double> q, index, weight;          // catchability, index, weight per cell
    std::vector<double> coverage;                  // per cohort; 0: no observation
    double lambda = 0.0;                           // smoothing weight
    std::vector<double> bindex, bweight;           // biomass index and weight (b, y)
    std::vector<double> stockwt, maturity, zprop;  // (a, y)

    std::size_t cell(int s, int a, int y) const {
        return std::size_t(shape.index_row(s, a, y) - 1);
    }
    std::size_t age_year(int a, int y) const {
        return std::size_t((a - 1) * shape.num_years + (y - 1));
    }
    std::size_t biomass_cell(int b, int y) const {
        return std::size_t((b - 1) * shape.num_years + (y - 1));
    }
    // True when the index cell gives a residual whatever the parameters: a weight of 0
    // or more, a catchability and an index value above 0.
    bool index_cell_used(int s, int a, int y) const;
};

// Packs the data of a fit from its arguments. Coverage of cohort k counts the index
// cells on its diagonal that give a residual: a cohort seen only as zero indices, or
// only in cells of negative weight, has no datum that could fix its abundance, so it is
// taken as unobserved rather than left as a free parameter that no residual moves.
SurveyData pack_survey_data(const FitArgs& args, int ref_position);

// Why the spawning biomass of a year cannot be predicted, from the data alone: it needs
// every cohort of the year observed, the stock weight, maturity and proportion of Z
// before spawning at every age, and mature biomass at some age. Biomass indices of such
// a year are left out of the fit.
struct BiomassYearGaps {
    std::vector<int> unobserved_cohorts;                 // cohorts of the year
    std::vector<int> no_stockwt, no_maturity, no_zprop;  // age positions
    bool no_mature_biomass = false;  // stock weight times maturity is 0 at every age
    bool any() const {
        return !unobserved_cohorts.empty() || !no_stockwt.empty() || !no_maturity.empty() ||
               !no_zprop.empty() || no_mature_biomass;
    }
};
BiomassYearGaps biomass_year_gaps(const SurveyData& data, int y);

// The residual function with its analytic Jacobian. It keeps work arrays between calls,
// but every call starts afresh from the parameters and the data.
class SurveyModel {
  public:
    explicit SurveyModel(SurveyData data);
    const SurveyData& data() const { return data_; }
    const ModelShape& shape() const { return data_.shape; }

    // Residual vector (num_residuals) at the parameter vector xc (num_params): the index
    // cells, the biomass cells and the smoothing terms, whose squares sum to the
    // objective. When `stored` is given (ns na ny + nb ny entries) it receives the stored
    // residuals.
    void residuals(std::span<const double> xc, std::span<double> fvec,
                   std::span<double> stored = {});

    // How the derivatives of the residuals reach the minimiser's Jacobian, in which row
    // p - 1 of the full Jacobian is row row_of[p - 1] and column j - 1 is column
    // col_of[j - 1] (entries of -1 are left out; empty maps are the identity): the
    // rows x cols pattern of the elements that can be other than zero whatever the
    // parameters, and for every term of the derivatives, in the order they are summed,
    // the position in the pattern of the element it adds to. Found once per fit, it
    // spares each Jacobian the search for its elements.
    struct JacobianLayout {
        numerics::SparsityPattern pattern;
        std::vector<numerics::Index> targets;
    };
    JacobianLayout jacobian_layout(std::size_t rows, std::size_t cols,
                                   std::span<const int> row_of = {},
                                   std::span<const int> col_of = {});
    // The Jacobian at xc into `jac`, whose pattern is the layout's and whose values are
    // zero on entry; `targets` are the layout's. Throws std::logic_error should a term not
    // go where the layout says.
    void jacobian(std::span<const double> xc, std::span<const numerics::Index> targets,
                  numerics::SparseMatrix& jac, std::span<const int> row_of = {},
                  std::span<const int> col_of = {});

  private:
    class Derivatives;

    void effects(std::span<const double> xc);
    bool log_biomass(int y, double& log_bhat) const;
    void index_residuals(std::span<double> fvec, std::span<double> stored) const;
    void biomass_residuals(std::span<double> fvec, std::span<double> stored) const;
    void smoothing_residuals(std::span<double> fvec) const;
    void derivatives(Derivatives& d) const;
    void index_derivatives(Derivatives& d) const;
    void biomass_derivatives(Derivatives& d) const;
    void smoothing_derivatives(Derivatives& d) const;

    SurveyData data_;
    std::vector<char> year_ok_;  // biomass can be predicted in year y (data only)
    // Work arrays, 1-based.
    std::vector<double> s_, f_, r_;
    std::vector<char> cohort_missing_;
    // Per index cell: it gives a residual; ln q, ln I and sqrt(w) where it does.
    std::vector<char> cell_fitted_;
    std::vector<double> log_q_, log_index_, root_weight_;
    std::vector<double> z_, lnn_;  // (a, y)
};

}  // namespace kovra
