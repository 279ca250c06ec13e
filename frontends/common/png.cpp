#include "frontends/common/png.h"
#include <png.h>
#include <errno.h>
#include <stdio.h>
#include "frontends/common/outputs.h"

namespace frontend {

bool WritePng(const host::Frame& f, const std::string& path) {
    errno = 0;
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, uint32_t(f.width), uint32_t(f.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < f.height; y++)
            png_write_row(png, const_cast<png_bytep>(f.rgb.data() + size_t(y) * f.width * 3));
        png_write_end(png, nullptr);
        ok = true;
    }
    int error = errno;  // libpng's cleanup may change it
    png_destroy_write_struct(&png, &info);
    errno = error;
    return CloseOutput(file, ok);
}

}  // namespace frontend
