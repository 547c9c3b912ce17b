// Decoding of a JPEG picture into 8-bit RGB pixels with libjpeg.
//
// The decoder is strict: anything libjpeg reports about the stream, a fatal error or a
// warning about damaged data (a truncated file, bytes missing before a marker), makes
// the decoding fail with libjpeg's own description of the problem, so a damaged
// picture is never shown half grey.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qel {

// Largest picture decoded: beyond it a header is taken as damaged rather than
// allocating that much memory.
inline constexpr long kMaxJpegPixels = 64L * 1024L * 1024L;

struct JpegImage {
    int width = 0;
    int height = 0;
    // width × height pixels, rows from the top, 3 bytes (red, green, blue) per pixel.
    std::vector<unsigned char> rgb;
    // Empty when the picture was decoded; otherwise why it could not be, and then the
    // picture is empty.
    std::string error;

    bool ok() const { return error.empty(); }
};

JpegImage decode_jpeg(const unsigned char* data, std::size_t size);

}  // namespace qel
