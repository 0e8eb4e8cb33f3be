// PNG files of 0xRRGGBB pixels, and grey PNG pictures in memory.
#include "platform/base/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Where the bytes go: a file, or the end of a string.
struct PngSink {
    FILE* file;
    std::string* bytes;
};

// libpng calls this for each piece of output. png_error does not return: it jumps back to the
// setjmp in writePng.
void writeToSink(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (sink->file == nullptr)
        sink->bytes->append(reinterpret_cast<const char*>(data), length);
    else if (std::fwrite(data, 1, length, sink->file) != length)
        png_error(png, "write failed");
}

void flushSink(png_structp png) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (sink->file != nullptr) std::fflush(sink->file);
}

// 8-bit RGB or grey pixels (colourType), with a resolution when dotsPerMetre
// is above 0. Kept free of C++ objects with destructors: libpng reports
// errors by longjmp.
bool writePng(PngSink* sink, const uint8_t* pixels, int width, int height, int colourType, png_uint_32 dotsPerMetre,
              png_bytep* rows) {
    // With no error handlers given, libpng's own are used, which end in a longjmp through
    // png_jmpbuf.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // A libpng error below comes back here with a non-zero value. png and info are both set before
    // this point and not changed after it, so they still hold good values to free.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, writeToSink, flushSink);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (dotsPerMetre > 0) png_set_pHYs(png, info, dotsPerMetre, dotsPerMetre, PNG_RESOLUTION_METER);
    const size_t rowBytes = static_cast<size_t>(width) * (colourType == PNG_COLOR_TYPE_RGB ? 3 : 1);
    // The row table belongs to the caller, since a vector here would be jumped over without its
    // destructor running. libpng's type is not const, though writing only reads the pixels.
    for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(pixels + static_cast<size_t>(y) * rowBytes);
    png_set_rows(png, info, rows);
    // Writes everything from the signature to the end chunk, through writeToSink.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePngFile(const char* path, const uint32_t* pixels, int width, int height) {
    if (!path || !pixels || width <= 0 || height <= 0) return false;
    // The cast comes first so that the product is taken in size_t rather than int.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        // 0x123456 becomes the bytes 0x12, 0x34, 0x56, whatever the host's byte order.
        rgb[i * 3] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    PngSink sink{file, nullptr};
    bool ok = writePng(&sink, rgb.data(), width, height, PNG_COLOR_TYPE_RGB, 0, rows.data());
    // Buffered bytes may reach the disk only now, so a failed close counts as a failed write.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) std::remove(path);
    return ok;
}

bool encodeGreyPng(const uint8_t* grey, int width, int height, std::string& png) {
    if (!grey || width <= 0 || height <= 0) return false;
    png_image image;
    // The simplified interface wants its opaque pointer null and the version set before use. It
    // reports errors by its return value, so no setjmp is needed here.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_GRAY;
    // The first call only measures.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, grey, 0, nullptr)) return false;
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, grey, 0, nullptr)) return false;
    // Cuts the string to the size the second call reported.
    bytes.resize(size);
    // The caller's string changes only here, after both calls have succeeded.
    png = std::move(bytes);
    return true;
}

bool encodeGreyPngAt(const uint8_t* grey, int width, int height, int dotsPerInch, std::string& png) {
    if (!grey || width <= 0 || height <= 0 || dotsPerInch < 0) return false;
    if (dotsPerInch == 0) return encodeGreyPng(grey, width, height, png);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    std::string bytes;
    PngSink sink{nullptr, &bytes};
    // Adding 0.5 before the cast rounds to the nearest: 72 dots an inch is 2834.6 a metre, stored
    // as 2835.
    if (!writePng(&sink, grey, width, height, PNG_COLOR_TYPE_GRAY, static_cast<png_uint_32>(dotsPerInch / 0.0254 + 0.5),
                  rows.data()))
        return false;
    png = std::move(bytes);
    return true;
}
