/*
 * Reads the bytes twice. libpng's simplified API converts the pixels to 8-bit grey, and the
 * lower-level reader then fetches the pHYs resolution, which the simplified API does not pass on.
 * ok turns true only after both passes, so a failed read can leave a size or pixels behind with ok
 * still false.
 */
#include "png_read.h"

#include <csetjmp>
#include <cstring>

PngRead readGreyPng(const std::string& bytes) {
    PngRead r;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return r;
    image.format = PNG_FORMAT_GRAY;
    r.grey.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, r.grey.data(), 0, nullptr)) return r;
    r.width = static_cast<int>(image.width);
    r.height = static_cast<int>(image.height);
    // The resolution, through the full reader.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return r;
    }
    struct Source {
        const std::string* bytes;
        size_t at;
    } source{&bytes, 0};
    // at counts the bytes already handed out. png_error does not return: it jumps back to the
    // setjmp above, which frees both structs.
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t n) {
        auto* s = static_cast<Source*>(png_get_io_ptr(p));
        if (n > s->bytes->size() - s->at) png_error(p, "the PNG ends early");
        std::memcpy(out, s->bytes->data() + s->at, n);
        s->at += n;
    });
    png_read_info(png, info);
    int unit = -1;
    png_get_pHYs(png, info, &r.xPerMetre, &r.yPerMetre, &unit);
    r.unit = unit;
    png_destroy_read_struct(&png, &info, nullptr);
    r.ok = true;
    return r;
}
