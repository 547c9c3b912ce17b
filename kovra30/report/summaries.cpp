#include "summaries.h"

#include <cmath>
#include <string>

#include "formats.h"
#include "model/missing.h"

namespace kovra {
namespace {

constexpr NumberFormat kThreeDecimals{NumberFormat::Kind::fixed, 3};

void retro_table(TextOutput& out, const char* title, int first_year, int last_year, int num_years,
                 int num_retro_years, ArrayView<const double, 2> values) {
    out.text("");
    out.text(title);
    out.text("");
    out.text("      Last year");
    std::string heading = "Year";
    for (int p = 0; p <= num_retro_years; ++p) heading += integer_text(last_year - p, 10);
    out.text(trim_right(heading));
    for (int y = 1; y <= num_years; ++y) {
        std::string line = integer_text(first_year + y - 1, 4);
        for (int p = 0; p <= num_retro_years; ++p) {
            const double v = values(p + 1, y);
            line += is_missing(v) ? "        NA" : double_text(v, kThreeDecimals, 10);
        }
        out.text(trim_right(line));
    }
}

}  // namespace

void summarise_retro(TextOutput& out, int first_year, int last_year, int num_years,
                     int num_retro_years, ArrayView<const double, 2> rec,
                     ArrayView<const double, 2> ssb, ArrayView<const double, 2> tsb,
                     ArrayView<const double, 2> meanz) {
    struct Block {
        const char* title;
        const char* record_name;
        ArrayView<const double, 2> values;
    } const blocks[] = {{"Recruitment", "rec    ", rec},
                        {"SSB", "ssb    ", ssb},
                        {"TSB", "tsb    ", tsb},
                        {"Mean Z", "meanz  ", meanz}};

    out.text("");
    out.text("Retrospective summaries");
    for (const auto& b : blocks)
        retro_table(out, b.title, first_year, last_year, num_years, num_retro_years, b.values);

    ResultFile file("kovra_retro.dat");
    for (const auto& b : blocks) {
        for (int y = 1; y <= num_years; ++y) {
            std::string record = b.record_name + fortran_i(first_year + y - 1, 4);
            for (int p = 0; p <= num_retro_years; ++p)
                record += fortran_f(b.values(p + 1, y), 9, 3);
            file.line(record);
        }
    }
    file.close();
}

ScanFile::ScanFile(int first_age, int last_age, int ref_age, double lambda, double q1_base)
    : file_("kovra_scan.dat") {
    std::string heading =
        "year ref.age lambda q1 rec var.rec ssb var.ssb tsb var.tsb meanz var.meanz ifail ";
    for (int age = first_age; age <= last_age; ++age)
        heading += "age." + (age >= 0 && age <= 9 ? std::to_string(age) : std::string("*")) + " ";
    file_.line(heading);

    std::string settings = fortran_i(0, 6) + fortran_i(ref_age, 6) + fortran_f(lambda, 6, 2) +
                           fortran_f(q1_base, 6, 2);
    for (double factor : kScanLambdaFactors) settings += fortran_f(lambda * factor, 12, 3);
    for (double factor : kScanQ1Factors) settings += fortran_f(q1_base * factor, 12, 3);
    settings += fortran_f(kMissing, 12, 3) + fortran_f(kMissing, 12, 3) + fortran_i(0, 6);
    for (int age = first_age; age <= last_age; ++age) settings += fortran_f(kMissing, 12, 3);
    file_.line(settings);
}

void ScanFile::summarise_scan(const ScanRunSummary& run) {
    for (int y = 1; y <= run.num_years; ++y) {
        std::string record = fortran_i(run.first_year + y - 1, 6) + fortran_i(run.ref_age, 6) +
                             fortran_f(run.lambda, 6, 2) + fortran_f(run.q1, 6, 2);
        for (double v :
             {run.rec(y), std::sqrt(std::fabs(run.var_rec(y))), run.ssb(y), run.var_ssb(y),
              run.tsb(y), run.var_tsb(y), run.meanz(y), std::sqrt(std::fabs(run.var_meanz(y)))})
            record += fortran_es(v, 12, 3);
        record += fortran_i(run.ifail, 6);
        for (int a = 1; a <= run.num_ages; ++a) record += fortran_f(run.s_scan(a), 12, 3);
        for (int k = 0; k < run.num_ages - 3; ++k) record += fortran_f(kMissing, 12, 3);
        file_.line(record);
    }
}

}  // namespace kovra
