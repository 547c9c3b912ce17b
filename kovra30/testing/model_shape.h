// Test support: a data model of a given shape, as an import leaves it before the data
// are read: the counts and windows set and the 73 arrays created afresh.
#pragma once

#include <string>

#include "model/data_model.h"

namespace kovra::testing {

struct ModelShape {
    int surveys = 1;
    int bsurveys = 0;
    int first_age = 1, last_age = 1;  // the model window
    int first_year = 2000, last_year = 2000;
    int retro_years = 0;
    int margin = 0;  // ages and years of the array window beyond the model window, each side
};

// False when the arrays cannot be created.
inline bool allocate_model(DataModel& dm, const ModelShape& shape) {
    dm.num_surveys = shape.surveys;
    dm.num_bsurveys = shape.bsurveys;
    dm.model_first_age = shape.first_age, dm.model_last_age = shape.last_age;
    dm.model_first_year = shape.first_year, dm.model_last_year = shape.last_year;
    dm.num_ages = shape.last_age - shape.first_age + 1;
    dm.num_years = shape.last_year - shape.first_year + 1;
    dm.num_cohorts = dm.num_ages + dm.num_years - 1;
    dm.array_first_age = shape.first_age - shape.margin;
    dm.array_last_age = shape.last_age + shape.margin;
    dm.array_first_year = shape.first_year - shape.margin;
    dm.array_last_year = shape.last_year + shape.margin;
    dm.num_retro_years = shape.retro_years;
    return import_allocation(dm, [](const std::string&) { return false; }).ok();
}

}  // namespace kovra::testing
