#include "online/entry_submission.h"

#include "boardsets/set_boards.h"
#include "online/online_offer.h"
#include "platform/input_script.h"
#include "tables/entry_replay.h"

namespace pomute {

std::optional<Submission> EntrySubmission(const std::filesystem::path& programDir,
                                          const std::filesystem::path& saveDir, int16_t mode, const TableEntry& entry,
                                          const std::optional<std::string>& recording, std::string& why) {
  if (!recording) {
    why = "the entry has no recording";
    return std::nullopt;
  }
  // A name of the tables' own characters is one the board takes.
  if (CleanName(entry.Name) != entry.Name) {
    why = "the name '" + entry.Name + "' cannot go online: the board takes letters, digits, spaces, '-' and '_'";
    return std::nullopt;
  }
  InputScript script;
  if (!script.Parse(*recording, why)) return std::nullopt;
  // The board has only the shipped boards: a run that played a set of the
  // player's own at any time up to the entry's end is not for it.
  std::string own;
  if (const auto head = BoardSetInHead(script.LeadingComments())) own = head->Name;
  for (const InputScript::Note& note : script.Notes()) {
    if (const auto chosen = ParseBoardSetLine(note.Text); chosen && own.empty()) own = chosen->Name;
  }
  if (!own.empty()) {
    why = "its run was played on the board set '" + own + "', and the online board has only the shipped boards";
    return std::nullopt;
  }
  const auto played = ReplayRecording(programDir, saveDir, *recording, entry.Seed, why);
  if (!played) return std::nullopt;
  if (played->Mode != mode || played->Score != entry.Score || played->EndFrame != entry.Frames) {
    why = "the recording no longer plays the entry's game";
    return std::nullopt;
  }
  const char* board = BoardModeName(mode);
  if (*board == '\0' || played->Told <= 0) {
    why = "the online board keeps no such game";
    return std::nullopt;
  }
  return Submission{board, entry.Name, *recording, played->Told, "", played->Number};
}

}  // namespace pomute
