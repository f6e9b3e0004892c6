#include "autoplay/batting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>

namespace pomute::autoplay {

namespace {

// The batter walks 5 pixels a frame, between these left edges.
constexpr int Step = 5;
constexpr int LeftmostX = 16;
constexpr int RightmostX = 464;

// Plan the strike itself once the ball's first chance to be met is this
// near; until then only walk towards it.
constexpr int Lead = 32;
// Later chances to meet the ball tried after the first one.
constexpr int Window = 14;
// A look follows the ball for at most this many frames after the strike.
constexpr int LookFrames = 2400;
// The predicted flight is followed for at most this many frames.
constexpr int PredictFrames = 4000;

// The game as the next frame will find it, as far as batting goes.
struct Sample {
  double BallX = 0;
  double BallY = 0;
  int X = 0;
  int Y = 0;
  int Bottom = 0;
  int Cooldown = 0;
  int SwingKind = 0;
  bool Stunned = false;
  bool Rebounded = false;
  bool Live = false;
  bool MayStrike = false;
};

Sample Take(const GameState& s, const Judge& judge) {
  Sample f;
  f.BallX = s.Ball.X;
  f.BallY = s.Ball.Y;
  f.X = s.Player.X;
  f.Y = s.Player.Y;
  f.Bottom = s.Player.Bottom;
  f.Cooldown = s.Player.HitCooldown;
  f.SwingKind = s.Player.SwingKind;
  f.Stunned = s.Player.Stunned != 0;
  f.Rebounded = s.Ball.Rebounded != 0;
  f.Live = s.BallLive != 0;
  f.MayStrike = judge.MayStrike(s);
  return f;
}

// Whether the ball is level with the bat zone.
bool Level(const Sample& f) { return f.Y <= f.BallY + 16 && f.Bottom >= f.BallY; }

// A chance to meet the ball in flight on this frame, if the batter is there.
bool Chance(const Sample& f) { return f.Live && f.MayStrike && f.Cooldown == 0 && Level(f); }

// The left edges from which the bat zone touches the ball.
void Band(const Sample& f, double& lo, double& hi) {
  lo = f.BallX - 32;
  hi = f.BallX + 16;
}

// The left edge the batter can reach nearest to `want` within [lo, hi],
// walking from x; false when none lies in the range.
bool NearestIn(int x, double lo, double hi, double want, int& out) {
  const int minX = x - Step * ((x - LeftmostX) / Step);
  const int maxX = x + Step * ((RightmostX - x) / Step);
  const int first = std::max(minX, x + Step * static_cast<int>(std::ceil((lo - x) / Step)));
  const int last = std::min(maxX, x + Step * static_cast<int>(std::floor((hi - x) / Step)));
  if (first > last) return false;
  int best = first;
  for (int c = first; c <= last; c += Step) {
    if (std::abs(c - want) < std::abs(best - want)) best = c;
  }
  out = best;
  return true;
}

Keys Toward(int x, int target) {
  if (target >= x + Step) return KeyRight;
  if (target <= x - Step) return KeyLeft;
  return NoKeys;
}

// The flight with the batter standing still and no button held, until
// the mode's rules end the look: frames[i] is the state before frame i.
std::vector<Sample> Predict(Lookahead& look, Judge& judge, const GameState& s, long& framesLooked) {
  std::vector<Sample> frames;
  look.Start(s);
  for (int i = 0; i < PredictFrames; ++i) {
    frames.push_back(Take(look.State(), judge));
    look.Step(NoKeys);
    if (judge.Check(look.State()) != LookEnd::Open) break;
  }
  framesLooked += look.Frames();
  return frames;
}

// How a try meets the ball: where the batter goes and which button he
// presses on which frame.
struct Try {
  int Target = 0;     // left edge to walk to
  int PressAt = 0;    // frame of the press
  Keys Press = NoKeys;
  bool Late = false;  // walk as late as possible, arriving on ArriveAt
  int ArriveAt = 0;
};

Keys KeysFor(const Try& t, const GameState& s, int frame) {
  if (frame == t.PressAt) {
    // A fast swing needs straight down: no walking on its frame.
    if (t.Press == (KeyX | KeyDown)) return t.Press;
    return static_cast<Keys>(t.Press | Toward(s.Player.X, t.Target));
  }
  if (t.Late) {
    const int steps = std::abs(t.Target - s.Player.X) / Step;
    if (t.ArriveAt - frame + 1 > steps) return NoKeys;
  }
  return Toward(s.Player.X, t.Target);
}

struct Result {
  double Value = -std::numeric_limits<double>::infinity();
  std::vector<Keys> Held;
  bool Struck = false;
};

// Plays a try on the look-ahead copy up to the strike (by frame `latest`),
// then follows the ball with no keys held until the look ends.
Result Play(Lookahead& look, Judge& judge, const GameState& s, const Try& t, int latest,
            std::set<std::tuple<int, long long, long long, long long>>* seen, long& framesLooked) {
  Result r;
  look.Start(s);
  judge.Reset();
  Look outcome;
  for (int frame = 0; frame <= latest; ++frame) {
    const GameState& now = look.State();
    const Keys keys = KeysFor(t, now, frame);
    const int cooldown = now.Player.HitCooldown;
    r.Held.push_back(keys);
    look.Step(keys);
    const GameState& after = look.State();
    if (cooldown == 0 && after.Player.HitCooldown == 2) {
      r.Struck = true;
      outcome.StrikeFrame = frame;
      break;
    }
    if (judge.Check(after) != LookEnd::Open) break;
  }
  if (!r.Struck) {
    framesLooked += look.Frames();
    return r;
  }
  if (seen != nullptr) {
    // The same strike reached another way leads to the same flight.
    const GameState& after = look.State();
    const auto key = std::make_tuple(outcome.StrikeFrame, std::llround(after.Ball.Angle * 1e6),
                                     std::llround(after.Ball.X * 1e3) * 1000003 +
                                         std::llround(after.Ball.Y * 1e3),
                                     std::llround(after.Ball.Speed));
    if (!seen->insert(key).second) {
      r.Struck = false;
      framesLooked += look.Frames();
      return r;
    }
  }

  // Follow the ball until it is back within reach, lost, or the goal is met.
  int anchorX = look.State().Player.X;
  int anchorFrame = outcome.StrikeFrame + 1;
  for (int frame = outcome.StrikeFrame + 1; frame <= outcome.StrikeFrame + LookFrames; ++frame) {
    const GameState& now = look.State();
    if (now.Player.X != anchorX) {
      anchorX = now.Player.X;
      anchorFrame = frame;
    }
    if (now.Player.Stunned != 0) anchorFrame = frame + 1;
    const Sample f = Take(now, judge);
    if (Chance(f)) {
      double lo, hi;
      Band(f, lo, hi);
      int at = 0;
      if (NearestIn(anchorX, lo, hi, anchorX, at)) {
        const int steps = std::abs(at - anchorX) / Step;
        const int moves = frame - anchorFrame + 1;
        if (steps <= moves) {
          outcome.End = LookEnd::Returned;
          outcome.Slack = moves - steps;
          break;
        }
      }
    }
    look.Step(NoKeys);
    const LookEnd end = judge.Check(look.State());
    if (end != LookEnd::Open) {
      outcome.End = end;
      break;
    }
    judge.Watch(look.State());
  }
  if (outcome.End == LookEnd::Open) outcome.End = LookEnd::OutOfTime;
  outcome.Frames = look.Frames();
  framesLooked += look.Frames();
  r.Value = judge.Value(look.State(), outcome);
  return r;
}

void KeepBest(Result&& r, Result& best) {
  if (r.Struck && r.Value > best.Value) best = std::move(r);
}

}  // namespace

std::vector<Keys> BatPlanner::Plan(const GameState& s) {
  ++decisions_;
  judge_.Begin(s);
  return s.BallLive == 0 ? Launch(s) : Meet(s);
}

std::vector<Keys> BatPlanner::Launch(const GameState& s) {
  // The launch heading is drawn from the generator, the same wherever and
  // however the ball leaves the bat: choose the place and the speed.
  Result best;
  const int x = s.Player.X;
  const int minX = x - Step * ((x - LeftmostX) / Step);
  const int maxX = x + Step * ((RightmostX - x) / Step);
  for (int target = minX; target <= maxX; target += 2 * Step) {
    for (const Keys press : {Keys(KeyZ), Keys(KeyX), Keys(KeyX | KeyDown)}) {
      Try t;
      t.Target = target;
      t.PressAt = std::abs(target - x) / Step;
      t.Press = press;
      KeepBest(Play(look_, judge_, s, t, t.PressAt + 1, nullptr, framesLooked_), best);
    }
  }
  if (!best.Struck) return {KeyZ};
  return best.Held;
}

std::vector<Keys> BatPlanner::Meet(const GameState& s) {
  const std::vector<Sample> frames = Predict(look_, judge_, s, framesLooked_);
  std::vector<int> chances;
  for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
    if (Chance(frames[i])) chances.push_back(i);
  }
  if (chances.empty()) return {NoKeys};

  // Far off: walk towards where the ball will first come within reach.
  const int first = chances.front();
  const Sample& start = frames.front();
  if (first > Lead) {
    const double want = frames[first].BallX - 8;
    // A block that moves the batter makes walking before it pointless:
    // walk up to it and think again from where it puts him.
    int until = std::min(first - Lead, 16);
    for (int i = 1; i < until; ++i) {
      if (frames[i].X != frames[i - 1].X) until = i;
    }
    std::vector<Keys> walk;
    int x = start.X;
    for (int i = 0; i < until; ++i) {
      const Keys k = Toward(x, static_cast<int>(std::lround(want)));
      if (k == KeyRight && x + Step <= RightmostX) x += Step;
      if (k == KeyLeft && x - Step >= LeftmostX) x -= Step;
      walk.push_back(k);
    }
    return walk;
  }

  // Near: try every chance, every swing phase, the fast swing and the bunt.
  Result best;
  std::set<std::tuple<int, long long, long long, long long>> seen;
  for (const int i : chances) {
    if (i > first + Window) break;
    double lo, hi;
    Band(frames[i], lo, hi);
    int movable = 0;
    for (int j = 0; j <= i; ++j) movable += frames[j].Stunned ? 0 : 1;
    int target = 0;
    if (!NearestIn(start.X, lo, hi, start.X, target)) continue;
    if (std::abs(target - start.X) / Step > movable) continue;
    int far = target;
    NearestIn(start.X, lo, hi, start.X > (lo + hi) / 2 ? lo : hi, far);

    auto tryPress = [&](Keys press, int pressAt) {
      if (pressAt < 0 || pressAt > i) return;
      if (frames[pressAt].Stunned) return;
      if (press != KeyZ && frames[pressAt].SwingKind != 0) return;
      Try t;
      t.Target = target;
      t.Press = press;
      t.PressAt = pressAt;
      KeepBest(Play(look_, judge_, s, t, i + 1, &seen, framesLooked_), best);
      if (i != first) {
        // Walking in at the last moment keeps the bat off the ball until
        // the chosen frame.
        t.Late = true;
        t.ArriveAt = i;
        KeepBest(Play(look_, judge_, s, t, i + 1, &seen, framesLooked_), best);
        t.Target = far;
        KeepBest(Play(look_, judge_, s, t, i + 1, &seen, framesLooked_), best);
      }
    };
    // A normal swing at phase k meets the ball at 6k degrees, held between
    // 24 and 156; the flattest heading is pressed on the frame itself.
    tryPress(KeyX, i);
    for (int k = 5; k <= 26; ++k) tryPress(KeyX, i - k + 1);
    // A fast swing at phase k at 12k degrees, with a faster ball.
    tryPress(static_cast<Keys>(KeyX | KeyDown), i);
    for (int k = 3; k <= 13; ++k) tryPress(static_cast<Keys>(KeyX | KeyDown), i - k + 1);
    if (frames[i].Rebounded) tryPress(KeyZ, i);
  }
  if (!best.Struck) return {NoKeys};
  return best.Held;
}

}  // namespace pomute::autoplay
