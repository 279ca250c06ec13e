/*
 * Draws a screen image as RGB pixels and saves pixels as a PNG. RenderImage looks up each cell's
 * glyph in the font and its colours in a palette laid out like TextPalette's, three 6-bit values
 * per colour. Its result is packed row after row without padding, the layout WritePng reads.
 */
#include "tools/assetc/core/preview.h"
#include <png.h>
#include <cstdio>
#include "base/colours.h"

namespace assetc {

std::vector<uint8_t> TextPalette(bool darkGreyTwo) {
    std::vector<uint8_t> p;
    for (const base::Dac& c : base::Colours16) p.insert(p.end(), {c.r, c.g, c.b});
    // Three entries per colour, so 6 to 8 are red, green and blue of colour 2.
    if (darkGreyTwo) p[6] = p[7] = p[8] = 11;
    return p;
}

std::vector<uint8_t> RenderImage(const Image& image, const std::vector<uint8_t>& font, const std::vector<uint8_t>& palette) {
    // 25 rows give 720 x 400 pixels.
    const int width = Columns * 9, height = image.rows * 16;
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (int r = 1; r <= image.rows; ++r)
        for (int c = 1; c <= Columns; ++c) {
            uint8_t ch = image.Char(r, c), attr = image.Attr(r, c);
            int fg = attr & 15, bg = (attr >> 4) & 7;  // no image blinks
            for (int y = 0; y < 16; ++y) {
                // The font must hold 256 * 16 bytes, as any character code may come up.
                uint8_t bits = font[ch * 16 + y];
                for (int x = 0; x < 9; ++x) {
                    bool on = x < 8 ? (bits >> (7 - x)) & 1 : (ch >= 0xC0 && ch <= 0xDF && (bits & 1));
                    int colour = on ? fg : bg;
                    uint8_t* px = &rgb[((size_t((r - 1) * 16 + y) * width) + (c - 1) * 9 + x) * 3];
                    // Scales 0..63 to 0..255, rounding down: 63 becomes 255, 11 becomes 44.
                    for (int k = 0; k < 3; ++k) px[k] = uint8_t(palette[colour * 3 + k] * 255 / 63);
                }
            }
        }
    return rgb;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        error = path + ": cannot write";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so this branch must release both the PNG
    // structures and the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        error = path + ": PNG error";
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<uint8_t*>(&rgb[size_t(y) * width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return true;
}

}  // namespace assetc
