/*
 * Builds the plots' read-only view of a data model. It copies the counts, windows and flags, and
 * copies the per-series settings into vectors. The survey and residual arrays are narrowed to
 * series 1..S and the model's age and year windows. The stock summaries and their variances are
 * narrowed to the model years. The retrospective summaries are narrowed to peels 0..R, but only
 * when R is not negative. The views refer to the data model's storage.
 */
#include "plot/plot_data.h"

#include "report/formats.h"

namespace kovra::plot {

std::string PlotData::name(int s) const {
    // s is 1-based. Any s outside 1..S, including the "All" choice S + 1, makes at() throw
    // std::out_of_range.
    return std::string(trim_right(survey_names.at(static_cast<std::size_t>(s - 1))));
}

PlotData plot_data(const DataModel& dm) {
    PlotData d;
    d.num_surveys = dm.num_surveys;
    d.num_ages = dm.num_ages;
    d.num_years = dm.num_years;
    d.num_cohorts = dm.num_cohorts;
    d.model_first_age = dm.model_first_age;
    d.model_first_year = dm.model_first_year;
    d.num_retro_years = dm.num_retro_years;
    d.mean_f_first_age = dm.mean_f_first_age;
    d.mean_f_last_age = dm.mean_f_last_age;
    d.model_fitted = dm.model_fitted;
    d.run_retro = dm.run_retro;
    d.version = dm.version;
    // The data model counts series from 1, while the vectors store series s at element s - 1.
    for (int s = 1; s <= dm.num_surveys; ++s) {
        d.survey_names.push_back(dm.survey_names(s));
        d.survey_first_age.push_back(dm.survey_first_age(s));
        d.survey_last_age.push_back(dm.survey_last_age(s));
        d.survey_first_year.push_back(dm.survey_first_year(s));
        d.survey_num_years.push_back(dm.survey_num_years(s));
    }
    // These bounds cut the arrays to the model window. The header says the plots see the sections
    // indexed from 1.
    const Bounds S{1, dm.num_surveys};
    const Bounds A{dm.model_first_age, dm.model_last_age};
    const Bounds Y{dm.model_first_year, dm.model_last_year};
    d.survey = dm.survey.section({S, A, Y});
    d.residuals = dm.residuals.section({S, A, Y});
    d.age_regressions = dm.age_regressions.view();

    // Each comma joins two assignments, which run left to right.
    d.est_f = dm.est_f.view(), d.se_f = dm.se_f.view();
    d.est_s = dm.est_s.view(), d.se_s = dm.se_s.view();
    d.est_r = dm.est_r.view(), d.se_r = dm.se_r.view();
    d.summary_rec = dm.summary_rec.section({Y});
    d.summary_ssb = dm.summary_ssb.section({Y});
    d.summary_tsb = dm.summary_tsb.section({Y});
    d.summary_meanz = dm.summary_meanz.section({Y});
    d.var_rec = dm.var_rec.section({Y});
    d.var_ssb = dm.var_ssb.section({Y});
    d.var_tsb = dm.var_tsb.section({Y});
    d.var_meanz = dm.var_meanz.section({Y});

    // Peel rows: the whole peel dimension (0..R), seen from 1.
    d.est_f_retro = dm.est_f_retro.view(), d.se_f_retro = dm.se_f_retro.view();
    d.est_s_retro = dm.est_s_retro.view(), d.se_s_retro = dm.se_s_retro.view();
    d.est_r_retro = dm.est_r_retro.view(), d.se_r_retro = dm.se_r_retro.view();
    // A negative R, as with a model window too short for peels, gives no peel range. The eight
    // retrospective summary views then keep their defaults, while the est/se retro views above are
    // still taken whole.
    if (dm.num_retro_years >= 0) {
        const Bounds R{0, dm.num_retro_years};
        d.summary_rec_retro = dm.summary_rec_retro.section({R, Y});
        d.summary_ssb_retro = dm.summary_ssb_retro.section({R, Y});
        d.summary_tsb_retro = dm.summary_tsb_retro.section({R, Y});
        d.summary_meanz_retro = dm.summary_meanz_retro.section({R, Y});
        d.var_rec_retro = dm.var_rec_retro.section({R, Y});
        d.var_ssb_retro = dm.var_ssb_retro.section({R, Y});
        d.var_tsb_retro = dm.var_tsb_retro.section({R, Y});
        d.var_meanz_retro = dm.var_meanz_retro.section({R, Y});
    }
    return d;
}

}  // namespace kovra::plot
