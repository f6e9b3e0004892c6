// The boards of all time, of the week and of the day as the store keeps
// them: each name once with its best, ties to the earlier game, and the
// week turning on Monday 00:00 UTC, the day at 00:00 UTC.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "server/score_store.h"

namespace pomute::server {
namespace {

// Times of one week (UTC): Monday 2024-04-29 00:00 begins it.
constexpr int64_t SundayBefore = 1714348799;  // 2024-04-28 23:59:59
constexpr int64_t Monday = 1714348800;
constexpr int64_t Tuesday = 1714467600;       // 09:00
constexpr int64_t WednesdayTen = 1714557600;  // 10:00
constexpr int64_t WednesdayNoon = 1714564800;
constexpr int64_t WednesdayEvening = 1714586400;
constexpr int64_t SundayLast = 1714953599;    // 2024-05-05 23:59:59
constexpr int64_t NextMonday = 1714953600;

class StoreBoards : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("pomute-store-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(folder_);
    std::string error;
    const std::string path = (folder_ / "scores.db").string();
    auto writer = OpenDatabase(path, error);
    ASSERT_TRUE(writer) << error;
    std::vector<std::unique_ptr<Database>> readers;
    readers.push_back(OpenDatabase(path, error));
    ASSERT_TRUE(readers.back()) << error;
    store_ = std::make_unique<ScoreStore>(std::move(writer), std::move(readers));
    ASSERT_TRUE(store_->Migrate(error)) << error;
  }
  void TearDown() override {
    store_.reset();
    std::filesystem::remove_all(folder_);
  }

  void Add(const std::string& name, int64_t score, int64_t at, const char* daily = nullptr) {
    NewEntry e;
    e.Mode = "stages";
    e.Name = name;
    e.Score = score;
    e.Result = "game over";
    e.Fingerprint = "f";
    e.Recording = "1 -\n";
    e.CreatedAt = at;
    if (daily) e.Daily = daily;
    int64_t id = 0;
    std::string error;
    ASSERT_EQ(store_->Add(e, "secret-of-" + name, "hash-of-" + name, id, error), AddOutcome::Added) << error;
  }

  // The board as "name score" words, best first, each checked against the
  // rank the store gives its name.
  std::vector<std::string> Board(Period span, int64_t at, const char* daily = nullptr) {
    BoardQuery query{"stages", span, at, std::nullopt};
    if (daily) query.Daily = daily;
    std::vector<Entry> entries;
    std::string error;
    EXPECT_TRUE(store_->Board(query, 0, 100, entries, error)) << error;
    std::vector<std::string> words;
    for (const Entry& e : entries) {
      words.push_back(e.Name + " " + std::to_string(e.Score));
      int64_t rank = -1;
      EXPECT_TRUE(store_->RankOf(query, e.Name, rank, error)) << error;
      EXPECT_EQ(rank, e.Rank) << e.Name;
      EXPECT_EQ(e.Rank, static_cast<int64_t>(words.size())) << e.Name;
    }
    return words;
  }

  std::filesystem::path folder_;
  std::unique_ptr<ScoreStore> store_;
};

using Words = std::vector<std::string>;

TEST_F(StoreBoards, EachPeriodRanksItsOwnGamesEachNameOnceWithItsBest) {
  Add("ann", 50, SundayBefore);
  Add("ann", 20, Monday);
  Add("cid", 40, Tuesday);
  Add("bob", 30, WednesdayTen);
  Add("bob", 40, WednesdayNoon);  // ties cid's 40 with a later game
  Add("bob", 35, WednesdayEvening);

  const struct {
    const char* What;
    Period Span;
    int64_t At;
    Words Expected;
  } cases[] = {
      {"all time", Period::All, WednesdayEvening, {"ann 50", "cid 40", "bob 40"}},
      {"the week, on Wednesday", Period::Week, WednesdayEvening, {"cid 40", "bob 40", "ann 20"}},
      {"the week, on its first moment", Period::Week, Monday, {"cid 40", "bob 40", "ann 20"}},
      {"the week, on its last moment", Period::Week, SundayLast, {"cid 40", "bob 40", "ann 20"}},
      {"the week before", Period::Week, SundayBefore, {"ann 50"}},
      {"the next week", Period::Week, NextMonday, {}},
      {"Wednesday", Period::Day, WednesdayTen, {"bob 40"}},
      {"Tuesday", Period::Day, Tuesday, {"cid 40"}},
      {"Monday", Period::Day, Monday, {"ann 20"}},
      {"the Sunday before", Period::Day, SundayBefore, {"ann 50"}},
      {"the last Sunday", Period::Day, SundayLast, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Board(c.Span, c.At), c.Expected) << c.What;

  int64_t rank = -1;
  std::string error;
  ASSERT_TRUE(store_->RankOf(BoardQuery{"stages", Period::Day, Tuesday, std::nullopt}, "ann", rank, error)) << error;
  EXPECT_EQ(rank, 0) << "a name with no game that day";
}

TEST_F(StoreBoards, ADailyGamesBoardHoldsThatDatesGamesOnly) {
  Add("ann", 30, WednesdayTen, "2024-05-01");
  Add("ann", 45, WednesdayNoon, "2024-05-01");
  Add("bob", 60, WednesdayNoon);                 // not the day's game
  Add("cid", 25, WednesdayNoon, "2024-04-30");  // the day before's, played just after midnight
  EXPECT_EQ(Board(Period::All, WednesdayEvening, "2024-05-01"), (Words{"ann 45"}));
  EXPECT_EQ(Board(Period::All, WednesdayEvening, "2024-04-30"), (Words{"cid 25"}));
  // Within a day, a daily game's board is ranked from the games themselves.
  EXPECT_EQ(Board(Period::Day, WednesdayEvening, "2024-05-01"), (Words{"ann 45"}));
  EXPECT_EQ(Board(Period::Day, WednesdayEvening), (Words{"bob 60", "ann 45", "cid 25"}));
}

}  // namespace
}  // namespace pomute::server
