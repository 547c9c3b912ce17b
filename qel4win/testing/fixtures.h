// Fixtures of the qel4win tests: our small data and parameter files in tests/data.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dataset/assessment_data.h"
#include "dataset/data_files.h"

namespace qel::test {

inline std::string data_path(const std::string& name) {
    return std::string(QEL_TEST_DATA_DIR) + "/" + name;
}

// The data set of a fixture: `name`.dat and `name`.ini.
inline AssessmentData load_fixture(const std::string& name) {
    AssessmentData d;
    const FileResult data = read_data_file(data_path(name + ".dat"), d);
    EXPECT_TRUE(data.ok) << name << ".dat: " << data.message;
    const FileResult params = read_parameter_file(data_path(name + ".ini"), d);
    EXPECT_TRUE(params.ok) << name << ".ini: " << params.message;
    return d;
}

}  // namespace qel::test
