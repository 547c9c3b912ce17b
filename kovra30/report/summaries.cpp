/*
 * Writes the retrospective and sensitivity-scan summaries, each to the text window and/or a CR LF
 * result file. summarise_retro shows four peel tables through retro_table before it opens
 * "kovra_retro.dat", so the tables are already shown when the file fails and OutputFileError is
 * thrown. ScanFile keeps "kovra_scan.dat" open across calls: its constructor writes the heading
 * and settings records once, then each summarise_scan call appends one record per model year.
 */
#include "summaries.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "formats.h"
#include "model/missing.h"

namespace kovra {
namespace {

constexpr NumberFormat kThreeDecimals{NumberFormat::Kind::fixed, 3};

// Peels beyond the 25th go on in further blocks below, as the columns of a matrix do.
void retro_table(TextOutput& out, const char* title, int first_year, int last_year, int num_years,
                 int num_retro_years, ArrayView<const double, 2> values) {
    out.text("");
    out.text(title);
    // The do-while runs at least once, so even with num_retro_years of -1 the table gets its
    // caption, a bare "Year" heading and a year label on each row.
    int first = 0;
    do {
        // Each block covers at most kFieldsPerLine peels. With 30 peels and 25 per block, the
        // first block is peels 0..24 and the second is 25..30.
        const int last = std::min(num_retro_years, first + kFieldsPerLine - 1);
        out.text("");
        out.text("      Last year");
        std::string heading = "Year";
        // Peel p ends in year last_year - p, so the columns read 2000, 1999, 1998 for a last year
        // of 2000.
        for (int p = first; p <= last; ++p) heading += integer_text(last_year - p, 10);
        out.text(trim_right(heading));
        for (int y = 1; y <= num_years; ++y) {
            FieldLine line;
            line.field(integer_text(first_year + y - 1, 4), 4);
            for (int p = first; p <= last; ++p) {
                const double v = values(p + 1, y);
                // A value that fills its 10 characters still gets a blank before it from
                // FieldLine, and NA goes back to its column.
                line.field(is_missing(v) ? std::string("NA") : double_text(v, kThreeDecimals, 10),
                           10);
            }
            out.text(trim_right(line.str()));
        }
        first = last + 1;
    } while (first <= num_retro_years);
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
            FieldLine record;
            record.text(b.record_name).field(fortran_i(first_year + y - 1, 4), 4);
            // Unlike the tables, the file keeps every peel on one record and writes missing values
            // as numbers rather than NA.
            for (int p = 0; p <= num_retro_years; ++p)
                record.field(fortran_f(b.values(p + 1, y), 9, 3), 9);
            file.line(record.str());
        }
    }
    file.close();
}

ScanFile::ScanFile(int first_age, int last_age, int ref_age, double lambda, double q1_base)
    : file_("kovra_scan.dat") {
    std::string heading =
        "year ref.age lambda q1 rec var.rec ssb var.ssb tsb var.tsb meanz var.meanz ifail ";
    for (int age = first_age; age <= last_age; ++age) heading += "age." + std::to_string(age) + " ";
    file_.line(heading);

    FieldLine settings;
    settings.field(fortran_i(0, 6), 6)
        .field(fortran_i(ref_age, 6), 6)
        .field(fortran_f(lambda, 6, 2), 6)
        .field(fortran_f(q1_base, 6, 2), 6);
    // The five lambda products and three q1 products fill the columns that hold rec through
    // var.tsb in the run records, so the records line up under the heading.
    for (double factor : kScanLambdaFactors) settings.field(fortran_f(lambda * factor, 12, 3), 12);
    for (double factor : kScanQ1Factors) settings.field(fortran_f(q1_base * factor, 12, 3), 12);
    settings.field(fortran_f(kMissing, 12, 3), 12)
        .field(fortran_f(kMissing, 12, 3), 12)
        .field(fortran_i(0, 6), 6);
    for (int age = first_age; age <= last_age; ++age)
        settings.field(fortran_f(kMissing, 12, 3), 12);
    file_.line(settings.str());
}

void ScanFile::summarise_scan(const ScanRunSummary& run) {
    for (int y = 1; y <= run.num_years; ++y) {
        FieldLine record;
        record.field(fortran_i(run.first_year + y - 1, 6), 6)
            .field(fortran_i(run.ref_age, 6), 6)
            .field(fortran_f(run.lambda, 6, 2), 6)
            .field(fortran_f(run.q1, 6, 2), 6);
        // Recruitment and mean Z get the square root of their variance's magnitude, while the SSB
        // and TSB variances are written as they are.
        for (double v :
             {run.rec(y), std::sqrt(std::fabs(run.var_rec(y))), run.ssb(y), run.var_ssb(y),
              run.tsb(y), run.var_tsb(y), run.meanz(y), std::sqrt(std::fabs(run.var_meanz(y)))})
            record.field(fortran_es(v, 12, 3), 12);
        record.field(fortran_i(run.ifail, 6), 6);
        for (int a = 1; a <= run.num_ages; ++a) record.field(fortran_f(run.s_scan(a), 12, 3), 12);
        // For more than three ages, num_ages - 3 missing fields follow the age effects, so ten
        // ages give seven extra fields.
        for (int k = 0; k < run.num_ages - 3; ++k) record.field(fortran_f(kMissing, 12, 3), 12);
        file_.line(record.str());
    }
}

}  // namespace kovra
