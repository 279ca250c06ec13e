// Screens in the artists' formats: .BIN (raw rows of 160 bytes) and .ANS (code
// page 437 with ESC[ colour sequences, CR LF per row, and a SAUCE record).
#pragma once
#include <string>
#include "tools/assetc/core/image.h"

namespace assetc {

std::string ExportBin(const Image& image);
// Fills `image` (its name and rows already set) from a .BIN; rows the file lacks
// stay blank, rows beyond the image must be blank.
bool ImportBin(const std::string& bytes, Image& image, std::string& error);

bool ExportAns(const Image& image, std::string& out, std::string& error);
bool ImportAns(const std::string& bytes, Image& image, std::string& error);

}  // namespace assetc
