// The one list of the state's fields: it names every field each record
// declares, and every field it names shows in the dump under its own name
// and in the demos' digest.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "demo/state_digest.h"
#include "shell/game_state.h"
#include "shell/state_dump.h"
#include "test_support.h"

namespace pomute {
namespace {

template <typename T>
constexpr bool IsRecord = !std::is_arithmetic_v<T> && !IsStateArray<T>::value && !std::is_same_v<T, GameRandom>;

// How many fields a record declares: the most initialisers its braces
// take, each one standing for a value of any type.
struct AnyField {
  template <typename T>
  operator T() const;  // only ever named in an unevaluated braced list
};

template <typename T, size_t... I>
constexpr bool BracesTake(std::index_sequence<I...>) {
  return requires { T{(static_cast<void>(I), AnyField{})...}; };
}

template <typename T, size_t N = 0>
constexpr size_t DeclaredFields() {
  if constexpr (BracesTake<T>(std::make_index_sequence<N + 1>{})) {
    return DeclaredFields<T, N + 1>();
  } else {
    return N;
  }
}

static_assert(DeclaredFields<PadState>() == 2);
static_assert(DeclaredFields<BallRecord>() == 17);

// Checks that the lists name every field of `record` and of every record
// inside it.
template <typename T>
void ExpectEveryFieldListed(const T& record, const std::string& path) {
  size_t listed = 0;
  const auto count = [&](const char* name, const auto& field) {
    ++listed;
    using F = std::decay_t<decltype(field)>;
    if constexpr (IsRecord<F>) {
      ExpectEveryFieldListed(field, path + "/" + name);
    } else if constexpr (IsStateArray<F>::value) {
      if constexpr (IsRecord<typename F::value_type>) ExpectEveryFieldListed(field.front(), path + "/" + name + "/0");
    }
  };
  VisitFields(record, count);
  if constexpr (std::is_same_v<T, GameState>) VisitStoredBoards(record, [&](const char*, const auto&) { ++listed; });
  EXPECT_EQ(listed, DeclaredFields<T>()) << (path.empty() ? "GameState" : path) << " declares a field its list leaves out";
}

TEST(StateFields, TheListsNameEveryFieldOfEveryRecord) {
  const GameState state{};
  ExpectEveryFieldListed(state, "");
}

// Calls change(path, value) for each number the lists reach, at its place
// in the dump as a JSON pointer; of an array, only the first and the last
// item.
template <typename T, typename Change>
void EachNumber(const std::string& path, T& value, Change& change) {
  if constexpr (IsStateArray<T>::value) {
    EachNumber(path + "/0", value.front(), change);
    EachNumber(path + "/" + std::to_string(value.size() - 1), value.back(), change);
  } else if constexpr (IsRecord<T>) {
    VisitFields(value, [&](const char* name, auto& field) { EachNumber(path + "/" + name, field, change); });
  } else {
    change(path, value);
  }
}

TEST(StateFields, EachFieldChangedAloneChangesItsPlaceInTheDumpAndTheDigest) {
  testing::FakePlatform machine;
  Game game(machine, POMUTE_DATA_DIR);
  game.State.Random.Seed(7);
  const GameState start = game.State;
  const nlohmann::json before = DumpState(game);
  const uint64_t digest = StateDigest(game);

  std::vector<std::string> paths;
  for (size_t target = 0;; ++target) {
    game.State = start;
    std::string path;
    size_t seen = 0;
    auto change = [&](const std::string& at, auto& value) {
      if (seen++ != target) return;
      path = at;
      if constexpr (std::is_same_v<std::decay_t<decltype(value)>, GameRandom>) {
        value.Next();
        path += "/Draws";
      } else {
        value = static_cast<std::decay_t<decltype(value)>>(value + 1);
      }
    };
    EachNumber("", game.State, change);
    if (path.empty()) break;
    paths.push_back(path);

    const nlohmann::json after = DumpState(game);
    const nlohmann::json diff = nlohmann::json::diff(before, after);
    ASSERT_EQ(diff.size(), 1u) << path << ": " << diff.dump();
    EXPECT_EQ(diff[0]["op"], "replace") << path;
    EXPECT_EQ(diff[0]["path"], path);
    // The frame limiter follows the machine's clock, so the digest that one
    // game played on two machines shares leaves it out.
    const bool clock = path.rfind("/FrameLimiter/", 0) == 0;
    EXPECT_EQ(StateDigest(game) != digest, !clock) << path;
  }
  for (const char* deep : {"/Player/TrailX/9", "/Ball/Cells/1/7", "/Actors/99/ShotScreenY",
                           "/AnimateActors/FallSpeed/99", "/RunBaseballMode/BallFrame", "/Random/Draws"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), deep), paths.end()) << deep;
}

}  // namespace
}  // namespace pomute
