#include <gtest/gtest.h>

#include "platform/command_line.h"
#include "platform/input_script.h"

namespace pomute {
namespace {

TEST(CommandLine, ReadsEveryOption) {
  std::string error;
  const auto cl = ParseCommandLine(
      {"--headless", "--frames", "12", "--seed", "99", "--data", "d", "--input", "i.txt",
       "--screenshot", "s.png", "--dump-state", "s.json", "--stats", "--clock-start", "-5"},
      error);
  ASSERT_TRUE(cl) << error;
  EXPECT_TRUE(cl->Headless);
  EXPECT_EQ(*cl->Frames, 12);
  EXPECT_EQ(*cl->Seed, 99u);
  EXPECT_EQ(cl->DataDir, "d");
  EXPECT_EQ(cl->InputFile, "i.txt");
  EXPECT_EQ(cl->ScreenshotFile, "s.png");
  EXPECT_EQ(cl->DumpStateFile, "s.json");
  EXPECT_TRUE(cl->Stats);
  EXPECT_EQ(*cl->ClockStart, -5);

  const auto window = ParseCommandLine({"--scale", "2", "--fullscreen"}, error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(window->Scale, 2);
  EXPECT_TRUE(window->Fullscreen);
  EXPECT_FALSE(window->Headless);
}

TEST(CommandLine, RefusesBadArguments) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},           {"--frames", "ten"},     {"--frames", "-1"},
      {"--scale", "0"},       {"--scale", "9"},        {"--seed", "4294967296"},
      {"--bogus"},            {"--headless"},          {"--clock-start", "5"},
      {"extra"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(ParseCommandLine(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(InputScript, HoldsEachLinesKeysForItsCount) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("# warm up\n2 -\n\n1 DOWN+Z   # choose\n3 JOY 0 65535 3\n", error))
      << error;
  EXPECT_EQ(script.TotalFrames(), 6);
  ASSERT_NE(script.StepAt(1), nullptr);
  EXPECT_TRUE(script.StepAt(1)->Keys.empty());
  EXPECT_EQ(script.StepAt(2)->Keys, (std::vector<int>{VkDown, VkZ}));
  EXPECT_TRUE(script.StepAt(5)->Joystick);
  EXPECT_EQ(script.StepAt(5)->Joy.Y, 65535u);
  EXPECT_EQ(script.StepAt(5)->Joy.Buttons, 3u);
  EXPECT_EQ(script.StepAt(6), nullptr) << "after the script nothing is held";
}

TEST(InputScript, NamesTheBadLine) {
  const std::pair<const char*, const char*> bad[] = {
      {"1 -\n1 JUMP\n", "line 2: unknown key 'JUMP'"},
      {"0 Z\n", "line 1: '0' is not a frame count"},
      {"x Z\n", "line 1:"},
      {"1\n", "line 1: expected COUNT KEYS"},
      {"1 Z X\n", "line 1: expected COUNT KEYS"},
      {"1 JOY 0 0\n", "line 1: JOY takes X Y BUTTONS"},
      {"1 JOY 70000 0 0\n", "line 1: joystick axes run from 0 to 65535"},
      {"1 Z++X\n", "line 1: unknown key ''"},
  };
  for (const auto& [text, expected] : bad) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(text, error)) << text;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace pomute
