// A small terminal for the tests: it applies what the encoder sends (cursor
// moves, clears, colours in either flavour, characters) to a grid of cells,
// and fails the test on anything it does not know.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "frontends/terminal/encoder.h"
#include "base/cp437.h"

namespace vt {

struct Cell {
    char32_t ch = ' ';
    uint32_t fg = 0, bg = 0;
};

struct Terminal {
    explicit Terminal(terminal::Flavour f) : flavour(f) {}
    terminal::Flavour flavour;
    Cell cells[terminal::Rows][terminal::Columns];
    int row = 0, col = 0;
    uint32_t fg = 7, bg = 0;
    bool cursorShown = true;

    void Put(char32_t ch) {
        ASSERT_LT(row, terminal::Rows);
        ASSERT_LT(col, terminal::Columns) << "written past the last column";
        cells[row][col] = Cell{ch, fg, bg};
        col++;
    }
    void Sgr(const std::vector<int>& p) {
        for (size_t i = 0; i < p.size(); i++) {
            int n = p[i];
            if (flavour == terminal::Flavour::Unicode) {
                ASSERT_TRUE((n == 38 || n == 48) && i + 4 < p.size() + 0 && p[i + 1] == 2) << "SGR " << n;
                uint32_t rgb = uint32_t(p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4]);
                (n == 38 ? fg : bg) = rgb;
                i += 4;
                continue;
            }
            static const int Pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // ANSI's order back to the PC's
            if (n == 0) {
                fg = 7;
                bg = 0;
            } else if (n == 1) {
                fg |= 8;
            } else if (n >= 30 && n <= 37) {
                fg = (fg & 8) | uint32_t(Pc[n - 30]);
            } else if (n >= 40 && n <= 47) {
                bg = uint32_t(Pc[n - 40]);
            } else {
                FAIL() << "SGR " << n;
            }
        }
    }
    void Apply(const std::string& out) {
        size_t i = 0;
        while (i < out.size()) {
            unsigned char c = uint8_t(out[i]);
            if (c == 0x1B) {
                ASSERT_LT(i + 1, out.size());
                ASSERT_EQ(out[i + 1], '[');
                size_t j = i + 2;
                std::string params;
                while (j < out.size() && !(out[j] >= 0x40 && out[j] <= 0x7E)) params += out[j++];
                ASSERT_LT(j, out.size());
                Csi(params, out[j]);
                i = j + 1;
            } else if (c == '\r') {
                col = 0;
                i++;
            } else if (c == '\n') {
                row++;
                i++;
            } else if (flavour == terminal::Flavour::Ansi16) {
                ASSERT_GE(c, 0x20) << "a control byte in the door's output";
                Put(base::Cp437ToUnicode(c));
                i++;
            } else {
                size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                bool ok;
                std::u32string u = base::DecodeUtf8(out.substr(i, n), ok);
                ASSERT_TRUE(ok && u.size() == 1);
                Put(u[0]);
                i += n;
            }
        }
    }
    void Csi(const std::string& params, char final) {
        std::vector<int> p;
        bool privateMode = !params.empty() && params[0] == '?';
        std::string digits = privateMode ? params.substr(1) : params;
        size_t at = 0;
        while (at <= digits.size() && !digits.empty()) {
            size_t end = digits.find(';', at);
            if (end == std::string::npos) end = digits.size();
            p.push_back(atoi(digits.substr(at, end - at).c_str()));
            at = end + 1;
        }
        switch (final) {
            case 'H':
                row = (p.size() > 0 ? p[0] : 1) - 1;
                col = (p.size() > 1 ? p[1] : 1) - 1;
                break;
            case 'C': col += p.empty() ? 1 : p[0]; break;
            case 'J':
                ASSERT_EQ(p, std::vector<int>{2});
                for (auto& r : cells) {
                    for (Cell& c : r) c = Cell{' ', fg, bg};
                }
                break;
            case 'm': Sgr(p.empty() ? std::vector<int>{0} : p); break;
            case 'h':
            case 'l':
                ASSERT_TRUE(privateMode);
                if (p == std::vector<int>{25}) cursorShown = final == 'h';
                break;
            case 'q': ASSERT_EQ(flavour, terminal::Flavour::Unicode); break;  // cursor shape
            default: FAIL() << "CSI " << params << final;
        }
    }
};

}  // namespace vt
