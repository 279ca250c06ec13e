// A text-mode screen image in memory: whole rows of 80 cells, character then
// attribute, exactly as the programs copy it into text memory.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "base/screen.h"

namespace assetc {

const int Columns = base::TextColumns;
const int CellBytes = 2;
const int RowBytes = Columns * CellBytes;

struct Image {
    std::string name;
    int rows = 0;
    std::vector<uint8_t> bytes;  // rows * RowBytes

    void Resize(int rowCount) {
        rows = rowCount;
        bytes.assign(size_t(rows) * RowBytes, 0);
        for (size_t i = 0; i < bytes.size(); i += 2) {
            bytes[i] = 0x20;
            bytes[i + 1] = 0x07;
        }
    }
    // Row and column are 1-based, as the programs' console counts them.
    uint8_t& Char(int row, int column) { return bytes[size_t(row - 1) * RowBytes + (column - 1) * 2]; }
    uint8_t& Attr(int row, int column) { return bytes[size_t(row - 1) * RowBytes + (column - 1) * 2 + 1]; }
    uint8_t Char(int row, int column) const { return bytes[size_t(row - 1) * RowBytes + (column - 1) * 2]; }
    uint8_t Attr(int row, int column) const { return bytes[size_t(row - 1) * RowBytes + (column - 1) * 2 + 1]; }
};

// A blank cell shows nothing: 00h or 20h in light grey on black.
inline bool IsBlankCell(uint8_t ch, uint8_t attr) { return (ch == 0x00 || ch == 0x20) && attr == 0x07; }

}  // namespace assetc
