// For the tests: a DXF drawing read with ezdxf (read_dxf.py, run by the Python 3 that has
// Debian's python3-ezdxf). The test target defines DXF_READER_PYTHON and DXF_READER_SCRIPT.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testing/device_output.h"

namespace kovra::testing {

// What ezdxf read from a drawing (see read_dxf.py).
struct DxfFacts {
    std::string version;
    int audit_errors = -1;
    std::map<std::string, std::vector<double>> linetypes;
    std::map<std::string, int> counts;
    std::vector<std::vector<std::string>> lines, polylines;
    std::vector<std::pair<std::vector<std::string>, std::string>> texts;  // facts, value
};

inline DxfFacts read_with_ezdxf(const std::filesystem::path& file) {
    DxfFacts facts;
    const auto read = run_command(std::string(DXF_READER_PYTHON) + " " + quoted(DXF_READER_SCRIPT) +
                                  " " + quoted(file.string()));
    EXPECT_EQ(read.status, 0) << read.output;
    std::istringstream in(read.output);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        if (w[0] == "version") facts.version = w.at(1);
        if (w[0] == "audit") facts.audit_errors = std::stoi(w.at(1));
        if (w[0] == "count") facts.counts[w.at(1)] = std::stoi(w.at(2));
        if (w[0] == "linetype") {
            for (std::size_t i = 2; i < w.size(); ++i)
                facts.linetypes[w[1]].push_back(std::stod(w[i]));
            facts.linetypes[w[1]];
        }
        if (w[0] == "line") facts.lines.push_back(w);
        if (w[0] == "polyline") facts.polylines.push_back(w);
        if (w[0] == "text") {
            std::string value;
            std::getline(in, value);
            facts.texts.push_back({w, value.substr(1)});
        }
    }
    return facts;
}

}  // namespace kovra::testing
