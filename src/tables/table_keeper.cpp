/*
 * Turns the end of the player's game into a table entry. The watch reports the end, the entry and
 * its folder are filled in, and that folder's table is read to see whether the score has a place.
 * A placed game goes to the callback that asks for a name, which saves it later, or straight to
 * Save.
 */
#include "tables/table_keeper.h"

#include <cstdio>
#include <ctime>

#include "tables/table_files.h"

namespace pomute {

TableKeeper::TableKeeper(const Game& player, std::filesystem::path saveDir, const InputTape* tape,
                         std::string defaultName)
    : player_(player),
      saveDir_(std::move(saveDir)),
      tape_(tape),
      defaultName_(CleanName(defaultName)),
      now_([] { return static_cast<int64_t>(std::time(nullptr)); }) {}

void TableKeeper::AfterFrame(const Game& game) {
  if (&game != &player_) return;
  // The watch follows games that keep no records too, since they are dropped after it has seen the
  // frame.
  const auto finished = watch_.AfterFrame(game);
  if (!finished || !game.WritesRecords || game.IsDemo) return;
  PendingEntry pending;
  pending.Mode = finished->Mode;
  TableEntry& e = pending.Entry;
  e.Score = finished->Score;
  e.Name = defaultName_;
  e.When = UtcText(now_());
  e.End = finished->End;
  e.Stage = finished->Stage;
  e.Speed = game.Speed;
  e.Frames = finished->EndFrame;
  if (tape_ != nullptr) {
    e.Seed = tape_->Seed();
    // A tape past its limit no longer replays the game: none is kept.
    if (!tape_->Full() && tape_->Frames() == finished->EndFrame) pending.Recording = tape_->Text();
  }
  // The table of the set the game was played on, beside its bests (the
  // shipped set's in the keeper's folder).
  pending.SaveDir = game.BoardSetName.empty() ? saveDir_ : game.SaveDir;
  const TableRead read = ReadTable(pending.SaveDir, pending.Mode);
  const auto place = PlaceIn(read.Table, e);
  if (!place) return;
  pending.Place = *place;
  // With an unreadable table no name is asked for: the game goes to Save at once.
  if (ask_ && read.What != TableRead::Found::Unreadable) {
    ask_(std::move(pending));
  } else {
    Save(std::move(pending), defaultName_);
  }
}

std::optional<size_t> TableKeeper::Save(PendingEntry pending, const std::string& name) {
  // Cleaned before defaultName_ is assigned, because AfterFrame passes defaultName_ itself as
  // `name`.
  pending.Entry.Name = CleanName(name.empty() ? defaultName_ : name);
  defaultName_ = pending.Entry.Name;
  std::string error;
  const auto place = SaveEntry(pending.SaveDir.empty() ? saveDir_ : pending.SaveDir, pending.Entry, pending.Mode, pending.Recording, error);
  if (!error.empty()) std::fprintf(stderr, "pomute: %s\n", error.c_str());
  return place;
}

}  // namespace pomute
