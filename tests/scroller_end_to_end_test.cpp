// The side-scroller through the real executable, headless: from the title's
// top row along a scripted route over the shipped stage (walking, jumping
// and swinging) to the goal, the finish banner, and back to the title.
#include <gtest/gtest.h>

#include <fstream>

#include "end_to_end.h"
#include "modes/scroller_world.h"

namespace pomute {
namespace {

const std::filesystem::path RouteScript =
    std::filesystem::path(POMUTE_SOURCE_DIR) / "tests" / "scroller_route.txt";

struct ScrollerEndToEnd : EndToEnd {
  std::filesystem::path dump = dir.Path() / "state.json";
  std::filesystem::path shot = dir.Path() / "shot.png";

  ProcessResult Play(const std::filesystem::path& script, const std::string& more = "") {
    return Pomute(Headless("--input '" + script.string() + "' --dump-state '" + dump.string() +
                           "' --screenshot '" + shot.string() + "' " + more));
  }
};

// Frames of the route script up to its "# goal" line, where the goal has
// just been struck.
int64_t FramesToGoal() {
  std::ifstream in(RouteScript);
  std::string line;
  int64_t frames = 0;
  while (std::getline(in, line) && line.rfind("# goal", 0) != 0) {
    if (line.empty() || line[0] == '#') continue;
    frames += std::stoll(line);
  }
  return frames;
}

TEST_F(ScrollerEndToEnd, TheRouteWalksJumpsAndSwingsToTheGoalAndBackToTheTitle) {
  std::filesystem::remove_all(data);
  std::filesystem::copy(POMUTE_DATA_DIR, data, std::filesystem::copy_options::recursive);
  const std::string route = testing::ReadFile(RouteScript);
  ASSERT_NE(route.find("RIGHT+X"), std::string::npos) << "the route jumps";
  ASSERT_NE(route.find("RIGHT+Z"), std::string::npos) << "the route swings";

  // Forty frames into the finish: play stands still under the banner.
  const int64_t goal = FramesToGoal();
  auto run = Play(RouteScript, "--frames " + std::to_string(goal + 40));
  ASSERT_EQ(run.status, 0) << run.err;
  auto j = Dump();
  EXPECT_EQ(j["GameMode"], ModeScroller);
  EXPECT_EQ(j["RunScrollerMode"]["Goal"], 1);
  EXPECT_EQ(j["RunScrollerMode"]["GoalTicks"], 41);
  EXPECT_EQ(j["Actors"][88]["Kind"], 0) << "the goal was struck away";
  EXPECT_GE(j["ScrollX"], 14500);

  // The banner's opaque pixels stand in the picture as the value sheet has them.
  Surface sheet, mask;
  std::string error;
  ASSERT_TRUE(LoadBmpWithStb(data / "ビットマップ/数字等.bmp", sheet, error)) << error;
  ASSERT_TRUE(LoadBmpWithStb(data / "ビットマップ/数字等_mask.bmp", mask, error)) << error;
  const Picture picture = ReadPng(shot);
  ASSERT_EQ(picture.Width, 768);
  int opaque = 0, matching = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (mask.At(2432 + x, y) != Black) continue;
      ++opaque;
      matching += picture.At(192 + x, 400 + y) == sheet.At(2432 + x, y);
    }
  }
  EXPECT_GT(opaque, 500);
  EXPECT_EQ(matching, opaque);

  // The whole script: button 1 through the finish, then the title again.
  run = Play(RouteScript);
  ASSERT_EQ(run.status, 0) << run.err;
  j = Dump();
  EXPECT_EQ(j["GameMode"], ModeTitle);
  EXPECT_EQ(j["TitleReady"], 1);
  EXPECT_EQ(j["RunScrollerMode"]["Ready"], 0);
  EXPECT_EQ(j["RunScrollerMode"]["Goal"], 0);
  EXPECT_EQ(j["RunScrollerMode"]["GoalTicks"], 0);
}

TEST_F(ScrollerEndToEnd, AMissingOrBrokenEnemyFileStopsTheGameWhenTheModeStarts) {
  const auto script = Script("1 UP\n1 -\n1 UP\n1 -\n1 Z\n20 -\n");

  // The title and the other modes need no enemy file.
  auto run = Play(script, "--frames 4");
  ASSERT_EQ(run.status, 0) << run.err;

  run = Play(script);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("敵データ.txt: file not found"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  std::filesystem::remove(dump);

  testing::WriteFile(data / EnemyFilePath, "1,700,480\n2,x,480\n");
  run = Play(script);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("敵データ.txt: value 5 (line 2): x 'x' is not a decimal number"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(dump)) << "no dump after a fatal error";
  EXPECT_FALSE(std::filesystem::exists(data / "user_data")) << "no best score touched";
}

}  // namespace
}  // namespace pomute
