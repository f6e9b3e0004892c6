// Scenes of play heard through the game's own frame loop: each plays its
// cue or jingle on the frame the rules report it, and that frame's samples
// carry the cue (the music, jingles included, is off, so nothing else
// sounds); the game state is the same whether the sound follows it or not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/game_sound.h"
#include "played_game.h"
#include "shell/state_dump.h"

namespace pomute {
namespace {

struct Heard {
  int64_t Frame;
  std::string Name;
};

// The game with the shipped sound following it, the music off.
struct SoundScene : testing::PlayedGame {
  SoundSettings settings;
  GameSound sound{settings};
  bool listening = true;
  std::vector<Heard> heard;
  std::vector<int> loudness;  // each frame's peak

  SoundScene() {
    std::string error;
    EXPECT_TRUE(sound.Load(POMUTE_DATA_DIR, error)) << error;
    settings.MusicVolume = 0;
  }

  void AfterFrame() override {
    if (!listening) return;
    std::array<int16_t, SamplesPerFrame> block{};
    sound.Frame(game->Events, s->GameMode, block.data());
    for (const char* name : sound.Started()) heard.push_back({frame, name});
    int peak = 0;
    for (const int16_t v : block) peak = std::max(peak, std::abs(int{v}));
    loudness.push_back(peak);
  }
  // A stage mode past its start banner and its cue.
  void Play(int16_t row) {
    Choose(row);
    Frames(60);
  }
  std::vector<int64_t> FramesOf(const std::string& name, int64_t from) const {
    std::vector<int64_t> at;
    for (const Heard& h : heard)
      if (h.Name == name && h.Frame >= from) at.push_back(h.Frame);
    return at;
  }
};

struct Scene {
  const char* Name;
  std::function<void(SoundScene&)> SetUp;  // leaves the game just before the scene
  std::function<void(SoundScene&)> Act;
  std::vector<std::pair<const char*, int>> Expected;  // name, frames after the act begins
};

void StrikeBlock(SoundScene& t, int16_t kind, int16_t runs) {
  t.Play(5);  // the hybrid stages, where the plays score
  t.s->Teams[0].Runs = runs;
  t.Kind(10, 4) = kind;
  t.Fly(280, 182, 90);
}

// The ball from (280, 182) going straight up meets row 10 on its second frame.
constexpr int Meets = 2;

const Scene Scenes[] = {
    {"served with a swing", [](SoundScene& t) { t.Play(0); }, [](SoundScene& t) { t.Frame({VkX}); },
     {{"swing", 0}}},
    {"served with a bunt", [](SoundScene& t) { t.Play(0); }, [](SoundScene& t) { t.Frame({VkZ}); },
     {{"bunt", 0}}},
    {"a plain block", [](SoundScene& t) { StrikeBlock(t, 1, 0); }, [](SoundScene& t) { t.Frames(12); },
     {{"block", Meets}}},
    {"steel", [](SoundScene& t) { StrikeBlock(t, 3, 0); }, [](SoundScene& t) { t.Frames(12); },
     {{"steel", Meets}}},
    {"speed up", [](SoundScene& t) { StrikeBlock(t, 4, 0); }, [](SoundScene& t) { t.Frames(12); },
     {{"speed_up", Meets}}},
    {"slow down", [](SoundScene& t) { StrikeBlock(t, 5, 0); }, [](SoundScene& t) { t.Frames(12); },
     {{"slow_down", Meets}}},
    {"push", [](SoundScene& t) { StrikeBlock(t, 6, 0); }, [](SoundScene& t) { t.Frames(12); }, {{"push", Meets}}},
    {"pull", [](SoundScene& t) { StrikeBlock(t, 7, 0); }, [](SoundScene& t) { t.Frames(12); }, {{"pull", Meets}}},
    {"a single", [](SoundScene& t) { StrikeBlock(t, 8, 0); }, [](SoundScene& t) { t.Frames(12); },
     {{"single", Meets}}},
    {"a home run", [](SoundScene& t) { StrikeBlock(t, 11, 0); }, [](SoundScene& t) { t.Frames(12); },
     {{"home_run", Meets}, {"run", Meets}}},
    {"a walk", [](SoundScene& t) { StrikeBlock(t, 12, 0); }, [](SoundScene& t) { t.Frames(12); },
     {{"walk", Meets}}},
    {"a bomb", [](SoundScene& t) { StrikeBlock(t, 15, 0); }, [](SoundScene& t) { t.Frames(14); },
     {{"block", Meets}, {"bomb", Meets + 9}}},
    {"the stun", [](SoundScene& t) { StrikeBlock(t, 16, 0); }, [](SoundScene& t) { t.Frames(12); },
     {{"stun", Meets}}},
    {"the mover", [](SoundScene& t) { StrikeBlock(t, 17, 0); }, [](SoundScene& t) { t.Frames(12); },
     {{"warp", Meets}}},
    {"a lock that holds", [](SoundScene& t) { StrikeBlock(t, 18, 0); }, [](SoundScene& t) { t.Frames(12); },
     {{"locked", Meets}}},
    {"a lock opened", [](SoundScene& t) { StrikeBlock(t, 19, 2); }, [](SoundScene& t) { t.Frames(12); },
     {{"lock_open", Meets}}},
    {"a lost ball",
     [](SoundScene& t) {
       t.Play(0);
       t.Fly(256, 600, 270);
     },
     [](SoundScene& t) { t.Frame(); }, {{"ball_lost", 0}}},
    {"a stage clear",
     [](SoundScene& t) {
       t.Play(0);
       for (int c = 0; c < 8; ++c) t.Kind(0, c) = 0;
     },
     [](SoundScene& t) { t.Frame(); }, {{"stage_clear", 0}}},
    {"the game over",
     [](SoundScene& t) {
       t.Play(0);
       t.s->Player.Lives = 0;
       t.Fly(256, 600, 270);
     },
     [](SoundScene& t) { t.Frame(); }, {{"ball_lost", 0}, {"game_over", 0}}},
    {"the scroller's jump", [](SoundScene& t) { t.EnterScroller({}); }, [](SoundScene& t) { t.Frames(5, {VkX}); },
     {{"jump", 0}}},
    {"the scroller's goal", [](SoundScene& t) { t.EnterScroller({{0, EnemyRecord{ActorGoal, 280, 470}}}); },
     [](SoundScene& t) { t.Frames(4, {VkZ}); }, {{"hero_swing", 0}, {"goal", -1}}},
};

TEST(SoundScenes, EachSceneIsHeardOnItsFrame) {
  for (const Scene& scene : Scenes) {
    SCOPED_TRACE(scene.Name);
    SoundScene t;
    scene.SetUp(t);
    const int64_t start = t.frame;
    // The stage modes' set-up waits out its start banner and its cue; the
    // scroller's cannot wait, its world moves.
    const bool quietBefore = t.s->GameMode != ModeScroller;
    scene.Act(t);
    for (const auto& [name, after] : scene.Expected) {
      const auto at = t.FramesOf(name, start);
      ASSERT_EQ(at.size(), 1u) << name;
      if (after >= 0) {
        EXPECT_EQ(at[0], start + after) << name;
      }
      if (quietBefore) {
        EXPECT_EQ(t.loudness[static_cast<size_t>(start) - 1], 0) << "silence before " << name;
      }
      if (t.sound.FindMusic(name) != nullptr) {
        // A jingle is music, silent here: it is playing, over the loop.
        EXPECT_EQ(t.sound.Mix().Jingle(), t.sound.FindMusic(name)) << name;
      } else {
        EXPECT_GT(t.loudness[static_cast<size_t>(at[0])], 500) << name << " is heard on its frame";
      }
    }
  }
}

// The sound only listens: the same scenes, followed or not, end in the same state.
TEST(SoundScenes, TheStateIsTheSameWithOrWithoutTheSound) {
  for (const Scene& scene : Scenes) {
    SCOPED_TRACE(scene.Name);
    SoundScene heardOne, silentOne;
    silentOne.listening = false;
    for (SoundScene* t : {&heardOne, &silentOne}) {
      scene.SetUp(*t);
      scene.Act(*t);
      t->Frames(30);
    }
    EXPECT_EQ(DumpState(*heardOne.game).dump(), DumpState(*silentOne.game).dump());
  }
}

}  // namespace
}  // namespace pomute
