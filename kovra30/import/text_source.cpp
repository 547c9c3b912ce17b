/*
 * Turns a data file's bytes into lines of text and provides the small text and path helpers of the
 * import. TextSource::load checks that a file exists, is a regular file and is within
 * kMaxFileBytes, then reads it whole. The constructor strips or converts a byte order mark through
 * file_text and splits the result at each line end. sequence_length is the one UTF-8 check:
 * is_utf8, and through it utf8_text, uses it, and so do the character counters, which step over a
 * malformed byte as one character.
 */
#include "text_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace kovra::lowestoft {

namespace fs = std::filesystem;

// find_last_not_of gives npos when every character is a blank, tab or CR, or when s is empty, so
// such a text trims to empty; otherwise end + 1 keeps the last other character, e.g. "cn.dat \r"
// gives "cn.dat".
std::string_view trim_trailing_blanks(std::string_view s) {
    const auto end = s.find_last_not_of(" \t\r");
    return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

namespace {

// The length of the well-formed UTF-8 sequence that starts at s[i], or 0 where none does.
std::size_t sequence_length(std::string_view s, std::size_t i) {
    // Bytes are read as unsigned so that values of 0x80 and above compare as such and not as
    // negative chars.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    // ASCII is one byte. Bytes 0x80..0xC1 fall to the last branch and give 0: continuation bytes
    // cannot start a sequence, and C0 and C1 could only start overlong two-byte forms.
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;  // no overlong forms
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of s is not well formed; this is tested before any later byte
    // is read. Only the second byte has the narrowed range, e.g. E0 A0 80 passes but the overlong
    // E0 80 80 fails at byte(i + 1) < 0xA0.
    if (i + n > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    // Every further byte must be a plain continuation byte.
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

// An empty text counts as UTF-8.
bool is_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequence_length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// The characters of Windows-1252 at 0x80..0x9F; its five unassigned codes stand for the
// control characters of the same numbers, as Windows reads them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes one code point as 1 to 4 bytes by its range, e.g. U+00E9 gives C3 A9; every caller here
// passes a value no higher than U+10FFFF.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

// UTF-16 after its byte order mark, in UTF-8; a lone surrogate or a last odd byte
// becomes the replacement character.
std::string utf16_to_utf8(std::string_view bytes, bool little_endian) {
    // Combines two bytes into one 16-bit code unit in the byte order given.
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return little_endian ? char32_t(second) << 8 | first : char32_t(first) << 8 | second;
    };
    std::string out;
    // Half the byte count is only a first guess at the output size; non-ASCII characters take more
    // bytes.
    out.reserve(bytes.size() / 2);
    std::size_t i = 0;
    // Steps two bytes at a time; the loop ends with i at the size when the count is even, or one
    // short of it when a last odd byte remains.
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // A high surrogate followed by a low one becomes one code point, e.g. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600; the extra i += 2 skips the low unit. i + 3 <
        // size ensures that a whole second unit exists.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // A surrogate still in c here was unpaired (a high one without its low one, or a low one
        // alone), so it is replaced.
        append_utf8(out, c >= 0xD800 && c < 0xE000 ? kReplacement : c);
    }
    // A last odd byte is left after the loop and becomes one replacement character.
    if (i < bytes.size()) append_utf8(out, kReplacement);
    return out;
}

// A file's bytes as the text that the lines are taken from: without a UTF-8 byte order
// mark, and UTF-16 converted to UTF-8.
std::string file_text(std::string_view bytes) {
    // A byte order mark is dropped from the text; without one the bytes pass unchanged.
    if (bytes.starts_with(kUtf8Bom)) return std::string(bytes.substr(kUtf8Bom.size()));
    if (bytes.starts_with(kUtf16LeBom)) return utf16_to_utf8(bytes.substr(2), true);
    if (bytes.starts_with(kUtf16BeBom)) return utf16_to_utf8(bytes.substr(2), false);
    return std::string(bytes);
}

// Whether a look-up of a path (its status and error) found that nothing exists there.
bool missing(const fs::file_status& status, const std::error_code& ec) {
    // Without an error the status alone decides; with one, only these two errors count as missing,
    // so a look-up that fails for another reason is not.
    if (!ec) return status.type() == fs::file_type::not_found;
    return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
}

// The system's words for an error number, or `otherwise` when there is none.
std::string system_reason(int error, const char* otherwise) {
    // An errno of 0 means the failing call set none, so the fixed words are used.
    return error != 0 ? std::generic_category().message(error) : otherwise;
}

}  // namespace

std::string utf8_text(std::string_view text) {
    // Valid UTF-8 is kept whole; otherwise every byte is read as one Windows-1252 character, so
    // the result is always well-formed UTF-8.
    if (is_utf8(text)) return std::string(text);
    std::string out;
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // Only 0x80..0x9F go through the table; every other byte is its own code point, e.g. 0xE9
        // gives U+00E9.
        append_utf8(out, b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char32_t{b});
    }
    return out;
}

std::string_view first_characters(std::string_view utf8, std::size_t n) {
    std::size_t i = 0;
    // A malformed byte counts as one character (the max with 1), so the loop always advances and
    // never splits a valid sequence; an n beyond the text's length gives the whole text.
    for (std::size_t count = 0; i < utf8.size() && count < n; ++count)
        i += std::max<std::size_t>(sequence_length(utf8, i), 1);
    return utf8.substr(0, i);
}

// Counts in the same way as first_characters, so first_characters(s, character_count(s)) is all of
// s.
std::size_t character_count(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++count)
        i += std::max<std::size_t>(sequence_length(utf8, i), 1);
    return count;
}

fs::path resolve_data_file(const fs::path& folder, std::string_view name) {
    // Backslashes become '/' before the path is built, so a name written as data\cn.dat resolves
    // to data/cn.dat below folder.
    std::string generic(name);
    for (char& c : generic)
        if (c == '\\') c = '/';
    const fs::path p(generic);
    // An absolute name is used as it stands, and folder is ignored.
    return p.is_absolute() ? p : folder / p;
}

bool path_missing(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return missing(status, ec);
}

std::string file_name_part(std::string_view path) {
    // Both separators count. With neither, the whole path is the name; a path that ends in a
    // separator gives an empty name.
    const auto slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Each line is copied out of text into its own string, so nothing refers to bytes after
// construction. An empty text gives no lines.
TextSource::TextSource(std::string name, std::string_view bytes) : name_(std::move(name)) {
    const std::string text = file_text(bytes);
    std::size_t start = 0;
    while (start < text.size()) {
        // A line runs to the next CR or LF, or to the end of the text.
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines_.emplace_back(std::string_view(text).substr(start, end - start));
        // A last line without a line end is kept. A text that ends with a line end adds no empty
        // line after it, because start then equals the size.
        if (end == text.size()) break;
        std::size_t next = end + 1;
        // When an LF follows a run of CRs, the whole run and the LF make one line end. Otherwise
        // only the first CR is taken and each further CR ends an empty line, e.g. "a\r\r\nb" gives
        // a, b but "a\r\rb" gives a, "", b.
        if (text[end] == '\r') {
            std::size_t after_crs = end;
            while (after_crs < text.size() && text[after_crs] == '\r') ++after_crs;
            if (after_crs < text.size() && text[after_crs] == '\n') next = after_crs + 1;
        }
        start = next;
    }
}

bool TextSource::load(const fs::path& path, std::string name, TextSource& out,
                      std::string& reason) {
    // Each failed check fills reason and returns false, leaving out untouched.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Missing is tested before ec, so a file that does not exist gets these words and not the
    // system's.
    if (missing(status, ec)) {
        reason = "the file does not exist";
        return false;
    }
    if (ec) {
        reason = ec.message();
        return false;
    }
    if (!fs::is_regular_file(status)) {
        reason = "it is not a regular file";
        return false;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    // Built once for both size checks; kMaxFileBytes >> 20 states the limit in megabytes, 16.
    const std::string too_large =
        "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    if (size > kMaxFileBytes) {
        reason = too_large;
        return false;
    }
    // The deleter closes the file on every return below.
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // errno is cleared before each call so that system_reason reports only an error that this call
    // set.
    errno = 0;
    const std::unique_ptr<std::FILE, Close> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        reason = system_reason(errno, "it cannot be opened");
        return false;
    }
    // Read at most one byte more than allowed, in case the file grew since its size was taken.
    std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
    errno = 0;
    // The string keeps only the bytes actually read; reaching the end of the file early is no
    // error, only ferror reports one.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    if (std::ferror(file.get())) {
        reason = system_reason(errno, "it cannot be read");
        return false;
    }
    if (bytes.size() > kMaxFileBytes) {
        reason = too_large;
        return false;
    }
    // out is replaced only on success.
    out = TextSource(std::move(name), bytes);
    return true;
}

}  // namespace kovra::lowestoft
