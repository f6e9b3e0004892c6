#include "autoplay/scroller_bot.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "modes/scroller_frame.h"

namespace pomute::autoplay {

namespace {

// Frames one step of the search holds its keys.
constexpr int Chunk = 4;
// Steps looked ahead, plays kept per step, and steps played before the
// next look.
constexpr int Depth = 40;
constexpr size_t Beam = 16;
constexpr int Commit = 8;
// Plays kept per place, jump time and swing cooldown, so that the beam
// does not fill with one way of standing in one spot.
constexpr int PerPlace = 2;

constexpr Keys Choices[] = {
    KeyRight, KeyRight | KeyZ, KeyRight | KeyX, NoKeys, KeyZ, KeyX, KeyLeft, KeyLeft | KeyZ,
    KeyLeft | KeyX,
};

// What is kept of a play at each step: the play it grew from and the keys
// it held; the states themselves are kept only for the last step.
struct Link {
  int Parent = -1;
  Keys Held = NoKeys;
};

}  // namespace

std::vector<Keys> ScrollerBot::Search(const GameState& s, size_t beam, bool& deep) {
  const size_t most = beam * std::size(Choices);
  if (parents_.size() < beam) parents_.resize(beam);
  if (children_.size() < most) children_.resize(most);
  look_.Start(s);  // whole: the look-ahead may take its stored boards from it
  parents_[0].Take(s);
  size_t alive = 1;
  std::vector<std::vector<Link>> links;  // links[d][i]: play i after step d + 1
  int goal = -1;                         // the play that struck the goal in the last step
  std::vector<Link> grown;
  std::vector<size_t> order;
  for (int depth = 0; depth < Depth && goal < 0; ++depth) {
    grown.clear();
    for (size_t p = 0; p < alive && goal < 0; ++p) {
      for (const Keys keys : Choices) {
        look_.Start(parents_[p]);
        bool hit = false;
        bool struck = false;
        for (int f = 0; f < Chunk && !hit && !struck; ++f) {
          look_.Step(keys);
          hit = look_.State().GameMode != ModeScroller;
          struck = look_.State().RunScrollerMode.Goal == 1;
        }
        framesLooked_ += look_.Frames();
        if (hit) continue;
        Grown& child = children_[grown.size()];
        const GameState& now = look_.State();
        child.State.Take(now);
        child.ScrollX = now.ScrollX;
        child.JumpTicks = now.RunScrollerMode.JumpTicks;
        child.SwingCooldown = now.RunScrollerMode.SwingCooldown;
        grown.push_back({static_cast<int>(p), keys});
        if (struck) {
          goal = static_cast<int>(grown.size()) - 1;
          break;
        }
      }
    }
    if (grown.empty()) break;
    std::vector<Link> kept;
    if (goal >= 0) {
      kept = grown;
    } else {
      // Furthest first; among equals, the earlier choice (walking on).
      order.resize(grown.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return children_[a].ScrollX > children_[b].ScrollX;
      });
      std::map<std::tuple<int, int, int>, int> seen;
      for (const size_t i : order) {
        const Grown& c = children_[i];
        int& count = seen[{c.ScrollX, c.JumpTicks, c.SwingCooldown}];
        if (count >= PerPlace) continue;
        ++count;
        parents_[kept.size()] = c.State;
        kept.push_back(grown[i]);
        if (kept.size() >= beam) break;
      }
      alive = kept.size();
    }
    links.push_back(std::move(kept));
  }

  deep = goal >= 0 || static_cast<int>(links.size()) == Depth;
  // The way to the goal, or to the furthest play of the deepest step.
  std::vector<Keys> way;
  int node = goal >= 0 ? goal : 0;
  for (int d = static_cast<int>(links.size()) - 1; d >= 0; --d) {
    const Link& l = links[static_cast<size_t>(d)][static_cast<size_t>(node)];
    way.insert(way.begin(), Chunk, l.Held);
    node = l.Parent;
  }
  if (way.empty()) return {KeyRight};  // every way is hit at once: walk on
  if (goal < 0 && way.size() > static_cast<size_t>(Commit * Chunk)) way.resize(Commit * Chunk);
  return way;
}

Keys ScrollerBot::Next(const GameState& s) {
  const ScrollerFrameState& f = s.RunScrollerMode;
  if (f.Ready == 0) return NoKeys;
  if (f.Goal == 1) {
    plan_.clear();
    // The finish waits for the bunt button from its 100th frame.
    return f.GoalTicks >= FinishWait - 1 ? Keys(KeyZ) : NoKeys;
  }
  if (plan_.empty()) {
    ++decisions_;
    // A wider look only where the narrow one finds every way hit before
    // its end.
    std::vector<Keys> way;
    bool deep = false;
    for (size_t beam = Beam; !deep && beam <= Beam * 16; beam *= 4) way = Search(s, beam, deep);
    plan_.assign(way.begin(), way.end());
  }
  const Keys k = plan_.front();
  plan_.pop_front();
  return k;
}

}  // namespace pomute::autoplay
