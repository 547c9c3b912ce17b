/*
 * Builds, resizes and checks the arrays of the data set. create_data_structure allocates every
 * vector and matrix from the header counts and fills the class limits. resize_data_structure
 * re-creates them and copies back the catch, M, maturity and gear values. The counting functions
 * compare the header with the actual array sizes, so callers can tell whether the arrays match the
 * header and lay out only what exists.
 */
#include "dataset/assessment_data.h"

#include <algorithm>

namespace qel {

// Needs the limit vector to hold num_classes + 1 values: with lo_limit 2, width 1 and three
// classes it holds 2, 3, 4, 5.
void fill_class_limits(AssessmentData& d) {
    Vector* limits = nullptr;
    if (d.class_code == kAgeClasses) limits = &d.age_limit;
    if (d.class_code == kSizeClasses) limits = &d.length_limit;
    if (!limits) return;
    limits->at(0) = static_cast<double>(d.lo_limit);
    for (int i = 1; i <= d.num_classes; ++i)
        limits->at(i) = limits->at(i - 1) + static_cast<double>(d.class_int);
}

std::string class_label(const AssessmentData& d, int i) {
    // Only the last class of a data set with a plus class is labelled "+".
    if (i == d.num_classes - 1 && d.has_plus_class()) return "+";
    return std::to_string(i + 1);
}

bool catch_fits_counts(const AssessmentData& d) {
    // With no classes, a catch table that was never created still counts as fitting.
    if (d.num_classes == 0) return true;
    if (!d.frequency.created() || d.frequency.rows() != d.num_classes) return false;
    for (int i = 0; i < d.num_classes; ++i)
        if (d.frequency.row(i).size() != d.num_gears) return false;
    return true;
}

bool parameters_fit_counts(const AssessmentData& d) {
    const auto fits = [](const Vector& v, int size) { return v.created() && v.size() == size; };
    return fits(d.M, d.num_classes) && fits(d.maturity, d.num_classes) &&
           fits(d.gear_factor, d.num_gears) && fits(d.gear_percent, d.num_gears);
}

std::optional<ArrayCounts> catch_counts(const AssessmentData& d) {
    const Matrix& m = d.frequency;
    if (!m.created() || m.rows() == 0) return std::nullopt;
    // The gear count is taken from the first row, so any row of another length gives nothing.
    const int gears = m.row(0).size();
    for (int i = 1; i < m.rows(); ++i)
        if (m.row(i).size() != gears) return std::nullopt;
    return ArrayCounts{m.rows(), gears};
}

std::optional<ArrayCounts> parameter_counts(const AssessmentData& d) {
    for (const Vector* v : {&d.M, &d.maturity, &d.gear_factor, &d.gear_percent})
        if (!v->created()) return std::nullopt;
    // An empty M gives nothing, because counts need at least one class.
    if (d.M.size() == 0 || d.maturity.size() != d.M.size() ||
        d.gear_percent.size() != d.gear_factor.size())
        return std::nullopt;
    return ArrayCounts{d.M.size(), d.gear_factor.size()};
}

namespace {

int elements_held(const Vector& v) {
    return v.created() ? v.size() : 0;
}

}  // namespace

int classes_in_arrays(const AssessmentData& d) {
    // The header count is cut down by each array. For example, a header of 10 classes with 8
    // values of M gives 8, and a negative header gives 0.
    int n = std::max(d.num_classes, 0);
    for (const Vector* v : {&d.M, &d.maturity}) n = std::min(n, elements_held(*v));
    return std::min(n, d.frequency.created() ? d.frequency.rows() : 0);
}

int gears_in_arrays(const AssessmentData& d) {
    int g = std::max(d.num_gears, 0);
    for (const Vector* v : {&d.gear_factor, &d.gear_percent}) g = std::min(g, elements_held(*v));
    // Without a catch table, no gear is laid out even when the gear vectors exist.
    if (!d.frequency.created()) return 0;
    for (int i = 0; i < d.frequency.rows(); ++i) g = std::min(g, d.frequency.row(i).size());
    return g;
}

void create_data_structure(AssessmentData& d) {
    const int n = d.num_classes;
    const int g = d.num_gears;
    // Checked before any assignment, so the throw leaves the old arrays untouched.
    if (n < 0 || g < 0 || n > kMaxClasses || g > kMaxGears)
        throw ArrayError("cannot create arrays for " + std::to_string(n) + " classes and " +
                         std::to_string(g) + " gears");
    d.age_limit = Vector(n + 1);
    d.length_limit = Vector(n + 1);
    d.weight_limit = Vector(n + 1);
    d.frequency = Matrix(n, g);
    d.N = Vector(n);
    d.M = Vector(n);
    d.Z = Vector(n);
    d.F = Vector(n);
    d.F_gear = Matrix(n, g);
    d.maturity = Vector(n);
    d.duration = Vector(n);
    d.mean_length = Vector(n);
    d.mean_age = Vector(n);
    d.mean_weight = Vector(n);
    d.raised_catch = Matrix(n, g);
    d.class_catch = Vector(n);
    fill_class_limits(d);
    d.gear_factor = Vector(g);
    d.gear_percent = Vector(g);
    d.YR_gear = Vector(g);
    d.structure_exists = true;
}

void resize_data_structure(AssessmentData& d) {
    // A copy taken first, since create_data_structure replaces every array; if it throws, d is
    // left unchanged.
    const AssessmentData old = d;
    create_data_structure(d);
    const auto keep = [](const Vector& from, Vector& to) {
        if (!from.created()) return;
        for (int i = 0; i < std::min(from.size(), to.size()); ++i) to[i] = from[i];
    };
    // Copies only the rows both tables have, and keep copies only the columns both rows have.
    if (old.frequency.created())
        for (int i = 0; i < std::min(old.frequency.rows(), d.frequency.rows()); ++i)
            keep(old.frequency.row(i), d.frequency.row(i));
    keep(old.M, d.M);
    keep(old.maturity, d.maturity);
    keep(old.gear_factor, d.gear_factor);
    keep(old.gear_percent, d.gear_percent);
}

}  // namespace qel
