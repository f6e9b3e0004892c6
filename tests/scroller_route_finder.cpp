// Finds a way through the side-scroller's stage for one seed and prints it as
// an input script for the headless runner: from the title up to the top row,
// the walk to the goal, and button 1 held through the finish back to the title.
//
//   scroller_route_finder DATA_DIR SEED > tests/scroller_route.txt
//
// The end-to-end test plays that script; make it again whenever the enemy file
// changes. The search keeps, every four frames, the few hundred furthest
// surviving plays (at most two per place and jump time) and tries nine inputs
// from each, until one strikes the goal.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "modes/scroller_frame.h"
#include "modes/scroller_world.h"
#include "shell/input.h"

using namespace pomute;

namespace {

struct Input {
  const char* Keys;
  PadState Pad;
};
// In order of preference: among equally far plays the earlier input wins.
const Input Inputs[] = {
    {"RIGHT", {0, DirRight}}, {"RIGHT+X", {2, DirRight}}, {"RIGHT+Z", {1, DirRight}},
    {"-", {0, DirNone}},      {"X", {2, DirNone}},        {"Z", {1, DirNone}},
    {"LEFT", {0, DirLeft}},   {"LEFT+X", {2, DirLeft}},   {"LEFT+Z", {1, DirLeft}},
};
constexpr int StepFrames = 4;
constexpr size_t Beam = 300;
constexpr int PerPlace = 2;
constexpr int MaxSteps = 4000;

// The inputs so far, shared between the plays that branched from them.
struct Trail {
  int Input;
  int Frames;
  std::shared_ptr<const Trail> Before;
};

struct Play {
  std::unique_ptr<GameState> State;
  std::shared_ptr<const Trail> Inputs;
};

// Plays that reach the same state are one.
uint64_t Fingerprint(const GameState& s) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  mix(&s.ScrollX, sizeof s.ScrollX);
  mix(&s.Swinging, sizeof s.Swinging);
  mix(&s.Jumping, sizeof s.Jumping);
  const ScrollerFrameState& f = s.RunScrollerMode;
  for (int16_t v : {f.SwingTicks, f.JumpTicks, f.SwingCooldown}) mix(&v, sizeof v);
  for (const ActorRecord& a : s.Actors) {
    mix(&a.Kind, sizeof a.Kind);
    mix(&a.X, sizeof a.X);
    mix(&a.Y, sizeof a.Y);
    mix(&a.ShotActive, sizeof a.ShotActive);
    mix(&a.ShotX, sizeof a.ShotX);
  }
  return h;
}

void PrintScript(const std::shared_ptr<const Trail>& last, uint32_t seed) {
  std::vector<const Trail*> trail;
  for (const Trail* t = last.get(); t != nullptr; t = t->Before.get()) trail.push_back(t);
  std::reverse(trail.begin(), trail.end());
  std::printf("# The side-scroller from the title to the goal and back, with --seed %u.\n", seed);
  std::printf("# Made by scroller_route_finder for the shipped enemy file.\n");
  std::printf("1 UP\n1 -\n1 UP\n1 -\n1 Z\n# the stage\n");
  for (size_t i = 0; i < trail.size();) {
    int frames = 0;
    size_t j = i;
    for (; j < trail.size() && trail[j]->Input == trail[i]->Input; ++j) frames += trail[j]->Frames;
    std::printf("%d %s\n", frames, Inputs[trail[i]->Input].Keys);
    i = j;
  }
  std::printf("# goal: button 1 through the finish, then the title\n%d Z\n5 -\n", FinishWait - 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: scroller_route_finder DATA_DIR SEED\n");
    return 2;
  }
  const uint32_t seed = static_cast<uint32_t>(std::stoul(argv[2]));
  auto start = std::make_unique<GameState>();
  start->Random.Seed(seed);
  start->GameMode = ModeScroller;
  std::string error;
  if (!LoadActors(*start, argv[1], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  start->RunScrollerMode.Ready = 1;

  std::vector<Play> plays;
  plays.push_back({std::move(start), nullptr});
  for (int step = 1; step <= MaxSteps && !plays.empty(); ++step) {
    std::vector<Play> next;
    std::unordered_set<uint64_t> seen;
    for (const Play& play : plays) {
      for (int input = 0; input < static_cast<int>(std::size(Inputs)); ++input) {
        auto s = std::make_unique<GameState>(*play.State);
        for (int frame = 1; frame <= StepFrames; ++frame) {
          s->Pad = Inputs[input].Pad;
          PlayScrollerStep(*s);
          if (s->GameMode != ModeScroller) break;
          if (s->RunScrollerMode.Goal == 1) {
            PrintScript(std::make_shared<const Trail>(Trail{input, frame, play.Inputs}), seed);
            std::fprintf(stderr, "goal after %d frames\n", (step - 1) * StepFrames + frame);
            return 0;
          }
        }
        if (s->GameMode != ModeScroller || !seen.insert(Fingerprint(*s)).second) continue;
        next.push_back({std::move(s), std::make_shared<const Trail>(Trail{input, StepFrames, play.Inputs})});
      }
    }
    std::stable_sort(next.begin(), next.end(), [](const Play& a, const Play& b) {
      return a.State->ScrollX > b.State->ScrollX;
    });
    plays.clear();
    std::unordered_map<int, int> perPlace;
    for (Play& p : next) {
      if (plays.size() == Beam) break;
      const int place = p.State->ScrollX * 64 + p.State->RunScrollerMode.JumpTicks;
      if (perPlace[place]++ < PerPlace) plays.push_back(std::move(p));
    }
    if (step % 250 == 0 && !plays.empty())
      std::fprintf(stderr, "frame %d: furthest ScrollX %d\n", step * StepFrames,
                   plays.front().State->ScrollX);
  }
  std::fprintf(stderr, "no way through found\n");
  return 1;
}
