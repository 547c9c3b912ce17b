#include "imaging/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <new>

#include <jpeglib.h>

namespace qel {

namespace {

// libjpeg's error manager, extended with the place to jump back to and the text of the
// first problem reported.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void fail(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    errors->base.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Level -1 is a warning about damaged data, which fails the decoding like an error;
// higher levels are trace messages and are ignored.
void on_message(j_common_ptr info, int level) {
    if (level < 0) fail(info);
}

// The decoding proper. Only trivially destructible objects live in this frame, so the
// jump back from libjpeg skips no destructor; `image` belongs to the caller.
bool decode_into(jpeg_decompress_struct& info, ErrorManager& errors, const unsigned char* data,
                 std::size_t size, JpegImage& image) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        std::snprintf(errors.message, sizeof errors.message,
                      "Unsupported colour layout: %d components per pixel", info.output_components);
        return false;
    }
    const long pixels = static_cast<long>(info.output_width) * info.output_height;
    if (pixels > kMaxJpegPixels) {
        std::snprintf(errors.message, sizeof errors.message, "Picture too large: %u x %u pixels",
                      info.output_width, info.output_height);
        return false;
    }
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.rgb.resize(static_cast<std::size_t>(pixels) * 3);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.rgb.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

JpegImage decode_jpeg(const unsigned char* data, std::size_t size) {
    JpegImage image;
    if (data == nullptr || size == 0) {
        image.error = "Empty JPEG data";
        return image;
    }
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = fail;
    errors.base.emit_message = on_message;
    bool decoded = false;
    try {
        decoded = decode_into(info, errors, data, size, image);
    } catch (const std::bad_alloc&) {
        std::snprintf(errors.message, sizeof errors.message, "Not enough memory for the picture");
    }
    jpeg_destroy_decompress(&info);
    if (!decoded) {
        image = JpegImage{};
        image.error = errors.message[0] ? errors.message : "The JPEG data could not be decoded";
    }
    return image;
}

}  // namespace qel
