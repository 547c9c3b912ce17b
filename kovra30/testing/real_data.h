// Test support: a real Lowestoft data set imported as a user does it, with the series
// dialog's defaults, from a copy of its folder that is the current directory for the
// scope, so that the result files of the analyses go there too.
#pragma once

#include <array>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/analysis_commands.h"
#include "import/default_answers.h"
#include "import/lowestoft_import.h"
#include "model/data_model.h"
#include "report/text_output.h"
#include "temp_dir.h"

namespace kovra::testing {

// The real data sets, in the shared data beside the clone; the tests that read them are
// skipped where they are absent.
inline constexpr std::array<const char*, 3> kRealDataSets = {"tur.27.4_IBP2018", "her.27.6a7bc_VIa",
                                                             "her.27.nirs_IrishSea"};

inline std::filesystem::path real_data_folder(std::string_view name) {
    return std::filesystem::path(SHARED_DATA_DIR) / "lowestoft" / name;
}

// A data set's name as a test's name: "tur.27.4_IBP2018" becomes "tur_27_4_IBP2018".
inline std::string real_data_test_name(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Changes a user makes to the series dialog's defaults.
using SeriesChoices = std::function<void(lowestoft::SeriesSettings&)>;

// Answers the import's questions with the given index file and the series dialog's
// defaults, changed by `choices` when given; an array that cannot be created stops the
// import.
class DefaultImportAnswers : public lowestoft::DefaultAnswers {
  public:
    explicit DefaultImportAnswers(std::filesystem::path index, SeriesChoices choices = {})
        : DefaultAnswers(std::move(index)), choices_(std::move(choices)) {}
    lowestoft::SeriesSettings choose_series(const lowestoft::SeriesDialogSetup& setup) override {
        lowestoft::SeriesSettings settings = DefaultAnswers::choose_series(setup);
        if (choices_) choices_(settings);
        return settings;
    }

  private:
    SeriesChoices choices_;
};

// A data set's folder copied into a fresh temporary folder, the current directory for
// the scope, every copy writable (the shared data sets are read-only); `import_data` reads
// its index file "index-kovra.txt" into a data model, with the dialog's defaults or the
// user's choices.
class RealDataCopy {
  public:
    explicit RealDataCopy(const std::filesystem::path& folder) {
        test_helpers::copy_writable(folder, dir_.path());
    }
    const std::filesystem::path& dir() const { return dir_.path(); }

    lowestoft::ImportResult import_data(DataModel& dm, TextOutput& out,
                                        SeriesChoices choices = {}) const {
        DefaultImportAnswers answers(dir() / "index-kovra.txt", std::move(choices));
        return lowestoft::LowestoftImport().run(dm, answers, out);
    }

    // The import with the dialog's defaults and, when it has loaded the data, the
    // regressions between ages, as the Import command runs them.
    lowestoft::ImportResult import_with_regressions(DataModel& dm, TextOutput& out) const {
        lowestoft::ImportResult result = import_data(dm, out);
        if (result.loaded) regressions_after_import(dm, out);
        return result;
    }

  private:
    test_helpers::TempCurrentDir dir_{"kovra-real"};
};

}  // namespace kovra::testing
