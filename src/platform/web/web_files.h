// The page's files: a download of all the score tables as the one file
// --export-scores writes and an upload merging one in as --import-scores
// does (every game replayed first), and the same for a board set (the set
// in play as --export-set writes it; an upload checked as --import-set
// checks it, added to the player's sets and offered on the title at once).
// The page only moves the bytes between the browser and the page's file
// system; what is written and what is taken in is the native game's own.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "boardsets/set_boards.h"
#include "overlay/language.h"
#include "run/run.h"

namespace pomute {

// Where the page keeps the player's board sets: in the browser's storage,
// beside the best scores.
std::filesystem::path PageBoardsFolder(const std::filesystem::path& saveDir);

// The player's sets under `boardsFolder` that can be played, as a run
// plays them; a damaged one is named on stderr and left as it is.
std::vector<PlayedSet> PlayablePageSets(const std::filesystem::path& boardsFolder);

// What the page's buttons act on: the run (whose set in play is the one
// downloaded, and whose sets an upload renews), its data and the folder
// holding the shipped set's user_data (the score tables).
struct PageFilesSetup {
  Run* TheRun = nullptr;
  // The set the download gives: the run's set in play unless this says
  // another (the editor's, while it is open); empty for the shipped set.
  std::function<std::string()> SetToDownload;
  std::filesystem::path ProgramDir;
  std::filesystem::path SaveDir;
  std::filesystem::path Boards;
};

// Hooks the page's download and upload buttons (those it has) to the game.
void OfferPageFiles(PageFilesSetup setup);

// What a download or an upload comes to, in a line or a few, in the
// game's language. A download's bytes are left in `folder` under the name
// the browser is to save them by (nothing is left there when it fails).
std::string PrepareScoresDownload(const PageFilesSetup& setup, const std::filesystem::path& folder, Language language);
std::string PrepareSetDownload(const PageFilesSetup& setup, const std::filesystem::path& folder, Language language);
std::string TakeScoresUpload(const PageFilesSetup& setup, const std::filesystem::path& file, const std::string& shownName,
                             Language language);
std::string TakeSetUpload(const PageFilesSetup& setup, const std::filesystem::path& file, const std::string& shownName,
                          Language language);

}  // namespace pomute
