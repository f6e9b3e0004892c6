// The bot's private save folder: it starts as the player's (best scores and
// the stages reached, which a continued game reads), and what the bot's
// game writes there never reaches the player's files.
#include <gtest/gtest.h>

#include "autoplay/save_folder.h"
#include "shell/best_score.h"
#include "shell/game_state.h"
#include "shell/stages_reached.h"
#include "test_support.h"

namespace pomute::autoplay {
namespace {

TEST(BotSaveFolder, StartsWithThePlayersBestScoresAndStagesReachedAndKeepsTheBotsOwn) {
  testing::ScratchDir player;
  const char* best = BestScoreFor(ModeStages)->RelativePath;
  testing::WriteFile(player.Path() / best, "the player's best");
  testing::WriteFile(player.Path() / StagesReachedFile, "the player's stages");
  std::filesystem::path made;
  {
    SaveFolder saves(player.Path());
    std::string error;
    ASSERT_TRUE(saves.Ready(error)) << error;
    made = saves.Path();
    EXPECT_NE(made, player.Path());
    EXPECT_EQ(testing::ReadFile(made / best), "the player's best");
    EXPECT_EQ(testing::ReadFile(made / StagesReachedFile), "the player's stages");
    testing::WriteFile(made / StagesReachedFile, "the bot's stages");
  }
  EXPECT_EQ(testing::ReadFile(player.Path() / StagesReachedFile), "the player's stages");
  EXPECT_FALSE(std::filesystem::exists(made)) << "the bot's folder was left behind";
}

}  // namespace
}  // namespace pomute::autoplay
