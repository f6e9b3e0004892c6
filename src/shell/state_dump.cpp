#include "shell/state_dump.h"

#include <type_traits>

#include "shell/atomic_file.h"

namespace pomute {

namespace {

// A number as a number, an array as an array, a record as an object of its
// fields under their names, the random generator as its seed and draws.
template <typename T>
nlohmann::json ToJson(const T& value) {
  if constexpr (std::is_arithmetic_v<T>) {
    return value;
  } else if constexpr (IsStateArray<T>::value) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& item : value) items.push_back(ToJson(item));
    return items;
  } else if constexpr (std::is_same_v<T, GameRandom>) {
    return {{"Seed", value.SeedValue()}, {"Draws", value.Draws()}};
  } else {
    nlohmann::json fields = nlohmann::json::object();
    VisitFields(value, [&fields](const char* name, const auto& field) { fields[name] = ToJson(field); });
    return fields;
  }
}

}  // namespace

nlohmann::json DumpState(const Game& game) {
  nlohmann::json j = ToJson(game.State);
  j["PanelVisible"] = game.Picture.PanelVisible;
  j["FrameCount"] = game.FrameCount;
  return j;
}

bool WriteStateDump(const Game& game, const std::filesystem::path& path, std::string& error) {
  // dump(1) puts values on separate lines, indented by one space a level, which lets two dumps be
  // compared line by line. The atomic replacement reports failure through the return value and
  // error.
  return ReplaceFileAtomically(path, DumpState(game).dump(1) + "\n", error);
}

}  // namespace pomute
