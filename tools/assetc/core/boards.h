// The group's boards as its group file lists them, and the screens' rows that
// show them.
#pragma once
#include <string>
#include <vector>
#include "tools/assetc/core/image.h"
#include "tools/group/group_file.h"

namespace assetc {

using Board = group::Board;

// False, with the group file's message, when it cannot be read.
bool LoadBoards(std::vector<Board>& boards, std::string& error);

// A screen draws its list of boards as rows with a board's fields ({board},
// {number}, {kind_lower}, {role}, ...; braces with blanks keep a width): the k-th
// such row shows the k-th board of the group file in the row's own colours, a
// row no board is left for becomes blank, and more boards than rows is an error
// that names the rows the art gives the list.
bool StampBoardRows(Image& image, const std::vector<Board>& boards, std::string& error);

}  // namespace assetc
