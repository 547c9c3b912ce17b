#include "text_source.h"

#include <fstream>
#include <system_error>

namespace kovra::lowestoft {

namespace fs = std::filesystem;

std::string_view trim_trailing_blanks(std::string_view s) {
    const auto end = s.find_last_not_of(" \t\r");
    return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

fs::path resolve_data_file(const fs::path& folder, std::string_view name) {
    std::string generic(name);
    for (char& c : generic)
        if (c == '\\') c = '/';
    const fs::path p(generic);
    return p.is_absolute() ? p : folder / p;
}

bool path_exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::string file_name_part(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

TextSource::TextSource(std::string name, std::string_view text) : name_(std::move(name)) {
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.emplace_back(line);
        start = end + 1;
    }
}

bool TextSource::load(const fs::path& path, std::string name, TextSource& out,
                      std::string& reason) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        reason = "the file does not exist";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        reason = "it is not a regular file";
        return false;
    }
    const auto size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        reason = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "it cannot be opened";
        return false;
    }
    // Read at most one byte more than allowed, in case the file grew since its size was taken.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        reason = "it cannot be read";
        return false;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        reason = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return false;
    }
    out = TextSource(std::move(name), text);
    return true;
}

}  // namespace kovra::lowestoft
