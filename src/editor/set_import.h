// Taking in a board set file as a new set of the player's, once every
// board in it has passed the editor's checks.
#pragma once

#include <filesystem>
#include <string>

#include "boardsets/set_file.h"

namespace pomute {

// The first board a game cannot clear as it stands, as one line
// ("ブロックデータ.txt board 3: ..."): a kind no block has, or what the
// editor's checks warn of on a board a game plays. Empty when every board
// passes.
std::string FirstFaultyBoard(const SetBoards& boards);

// --import-set: reads `file`, checks it and adds it under `boardsFolder`
// by its own name, or by the first free `name-2`, `name-3`, ... when a
// set has that name already; `made` is the name it got. False with one
// line naming what is wrong; nothing is made then.
bool ImportBoardSet(const std::filesystem::path& file, const std::filesystem::path& boardsFolder, std::string& made,
                    std::string& error);

}  // namespace pomute
