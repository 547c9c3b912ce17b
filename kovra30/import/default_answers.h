// The import's questions answered without a window, for the tools that import a data set
// on their own: a given index file, the series dialog's defaults, and Cancel when an
// array cannot be created (the import then stops with end_program set).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "lowestoft_import.h"

namespace kovra::lowestoft {

class DefaultAnswers : public ImportPrompts {
  public:
    explicit DefaultAnswers(std::filesystem::path index) : index_(std::move(index)) {}
    std::optional<std::filesystem::path> choose_index_file() override { return index_; }
    SeriesSettings choose_series(const SeriesDialogSetup& setup) override { return setup.defaults; }
    bool allocation_failed(const std::string&) override { return false; }

  private:
    std::filesystem::path index_;
};

}  // namespace kovra::lowestoft
