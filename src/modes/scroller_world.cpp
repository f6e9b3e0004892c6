/*
 * Fills the actors from the enemy file and derives their boxes and screen positions, and those of
 * their shots, from ScrollX. ReadEnemyFile checks the text, LoadActors copies the result into the
 * game state, and PlaceActors and PlaceShots recompute the derived fields, so they must run again
 * after the scroll or a position changes.
 */
#include "modes/scroller_world.h"

#include "modes/scroller_hero.h"
#include "shell/arith.h"
#include "shell/number_reader.h"
#include "shell/quoted.h"

namespace pomute {

namespace {

// Rounds a position that the caller knows to lie well within 16 bits.
int16_t Round16(double v) { return static_cast<int16_t>(RoundHalfEven(v)); }

}  // namespace

// Fills a local array and copies it out only once all 267 values (3 x 89) have passed, which is
// how a failure spares the caller's records.
bool ReadEnemyFile(const std::filesystem::path& path,
                   std::array<EnemyRecord, EnemyRecords>& records, std::string& error) {
  NumberReader reader;
  std::string why;
  if (!reader.Open(path, why)) {
    error = path.string() + ": " + why;
    return false;
  }
  constexpr int needed = 3 * EnemyRecords;
  std::array<EnemyRecord, EnemyRecords> read{};
  int count = 0;
  // The next number of the file, or false with the error set.
  auto next = [&](std::string& text, int& line) {
    const auto token = reader.Next();
    if (!token) {
      error = path.string() + ": the file ends after " + std::to_string(count) + " values (line " +
              std::to_string(reader.Line()) + "), but " + std::to_string(EnemyRecords) +
              " enemies need " + std::to_string(needed);
      return false;
    }
    // Counted before the value is parsed, so fail names the offending one, starting from 1: the y
    // of record 2 is value 6.
    ++count;
    text = token->Text;
    line = token->Line;
    return true;
  };
  auto fail = [&](int line, const std::string& what) {
    error = path.string() + ": value " + std::to_string(count) + " (line " + std::to_string(line) +
            "): " + what;
    return false;
  };
  for (size_t record = 0; record < read.size(); ++record) {
    EnemyRecord& r = read[record];
    std::string text;
    int line = 0;
    if (!next(text, line)) return false;
    if (!ParseInt16(text, r.Kind, why)) return fail(line, "kind " + why);
    // 0 is an actor gone from the start; anything past the last kind would
    // be drawn as nothing yet still hurt the hero.
    if (r.Kind < 0 || r.Kind > ActorFleer)
      return fail(line, "record " + std::to_string(record + 1) + " has kind " + Quoted(text) +
                            ", not one of 0 to " + std::to_string(ActorFleer));
    if (!next(text, line)) return false;
    if (!ParseReal(text, r.X, why)) return fail(line, "x " + why);
    if (!next(text, line)) return false;
    if (!ParseReal(text, r.Y, why)) return fail(line, "y " + why);
    // Only y needs a bound here: PlaceActors rounds x after testing it against the view, but never
    // tests y.
    if (r.Y < -EnemyYLimit || r.Y > EnemyYLimit)
      return fail(line, "y " + Quoted(text) + " lies outside -32000..32000");
  }
  records = read;
  return true;
}

bool LoadActors(GameState& s, const std::filesystem::path& programDir, std::string& error) {
  std::array<EnemyRecord, EnemyRecords> records;
  if (!ReadEnemyFile(programDir / EnemyFilePath, records, error)) return false;
  s.ScrollX = 0;
  PlaceHero(s, 0);
  // Writes only the first 89 of the 100 actors; the others keep the kind they had.
  for (int i = 0; i < EnemyRecords; ++i) {
    ActorRecord& a = s.Actors[static_cast<size_t>(i)];
    a.Kind = records[static_cast<size_t>(i)].Kind;
    a.X = records[static_cast<size_t>(i)].X;
    a.Y = records[static_cast<size_t>(i)].Y;
    a.ShotActive = 0;
  }
  PlaceActors(s);
  s.ActorsPrimed = 0;
  return true;
}

void PlaceActors(GameState& s) {
  const double left = s.ScrollX;
  const double right = left + ViewWidth;
  for (ActorRecord& a : s.Actors) {
    a.Right = a.X + ActorSize;
    a.Bottom = a.Y + ActorSize;
    // Inside this test a.X - left lies between -32 and 768, so it fits 16 bits however far out the
    // actor's world x may be. At ScrollX 300 an actor at X 268 still touches the view and gets
    // ScreenX -32.
    if (left <= a.Right && a.X <= right) {
      a.ScreenX = Round16(a.X - left);
      a.ScreenY = Round16(a.Y);
    } else {
      a.ScreenX = 0;
      a.ScreenY = 0;
    }
  }
}

void PlaceShots(GameState& s) {
  const int left = s.ScrollX;
  const int right = left + ViewWidth;
  for (ActorRecord& a : s.Actors) {
    a.ShotRight = static_cast<int16_t>(a.ShotX + ShotSize);
    a.ShotBottom = static_cast<int16_t>(a.ShotY + ShotSize);
    // Only x retires a shot: at ScrollX 300 one at 284 still touches the view, while one at 283
    // ends at 299 and is dropped.
    if (left <= a.ShotRight && a.ShotX <= right) {
      a.ShotScreenX = static_cast<int16_t>(a.ShotX - left);
      a.ShotScreenY = a.ShotY;
    } else {
      a.ShotActive = 0;
    }
  }
}

}  // namespace pomute
