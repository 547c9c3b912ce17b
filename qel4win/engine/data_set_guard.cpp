/*
 * Supplies the field lists an analysis hands to DataSetGuard, and implements the guard's save and
 * restore through pointers to members of AssessmentData. The constructor pairs each listed member
 * pointer with a copy of its current value. restore writes every pair back once and then clears
 * data_, so a later restore, release or the destructor does nothing more.
 */
#include "data_set_guard.h"

namespace qel {

GuardedFields per_recruit_fields() {
    using D = AssessmentData;
    // Only three vectors are saved; the matrix and scalar lists are empty.
    return {{&D::N, &D::Z, &D::mean_weight}, {}, {}};
}

GuardedFields vpa_result_fields() {
    using D = AssessmentData;
    return {{&D::age_limit, &D::length_limit, &D::weight_limit, &D::mean_age, &D::mean_length,
             &D::mean_weight, &D::N, &D::Z, &D::F, &D::class_catch, &D::duration},
            {&D::F_gear, &D::raised_catch},
            {}};
}

DataSetGuard::DataSetGuard(AssessmentData& d, const GuardedFields& fields) : data_(&d) {
    // The copies are taken now, so what comes back is the state from before the analysis changed
    // anything.
    for (auto f : fields.vectors) vectors_.emplace_back(f, d.*f);
    for (auto f : fields.matrices) matrices_.emplace_back(f, d.*f);
    for (auto f : fields.scalars) scalars_.emplace_back(f, d.*f);
}

void DataSetGuard::restore() noexcept {
    if (!data_) return;
    // Moving the saved arrays back allocates nothing, so it cannot fail.
    for (auto& [field, saved] : vectors_) data_->*field = std::move(saved);
    for (auto& [field, saved] : matrices_) data_->*field = std::move(saved);
    for (auto& [field, saved] : scalars_) data_->*field = saved;
    // The saved vectors are left moved-from; clearing data_ makes sure they are never written back
    // a second time.
    data_ = nullptr;
}

}  // namespace qel
