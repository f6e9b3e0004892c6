#include "autoplay/person_bot.h"

#include <algorithm>
#include <cmath>

namespace pomute::autoplay {

namespace {

constexpr int Step = 5;
constexpr int LeftmostX = 16;
constexpr int RightmostX = 461;
constexpr double Pi = 3.1415926535;

bool MustGo(int kind) { return kind == 2 || (kind >= 18 && kind <= 21); }
bool IsPlay(int kind) { return kind >= 8 && kind <= 14; }

double Lerp(double atOne, double atTen, int level) { return atOne + (atTen - atOne) * (level - 1) / 9.0; }
// Errors shrink by the same factor from each skill to the next.
double Geometric(double atOne, double atTen, int level) { return atOne * std::pow(atTen / atOne, (level - 1) / 9.0); }

}  // namespace

SkillLevel SkillOf(int level) {
  SkillLevel s;
  s.Level = std::clamp(level, 1, 10);
  const double ms = Lerp(250, 120, s.Level);
  s.DelayFrames = static_cast<int>(std::lround(ms / 17.0));
  s.DelaySpread = std::max(1, static_cast<int>(std::lround(s.DelayFrames * 0.25)));
  s.LandingError = Geometric(40, 4, s.Level);
  s.TimingError = Geometric(3.5, 0.5, s.Level);
  return s;
}

int ShortestDelay(const SkillLevel& skill) { return std::max(1, skill.DelayFrames - skill.DelaySpread); }

PersonBot::PersonBot(int level, uint32_t seed) : skill_(SkillOf(level)), random_(seed ^ 0x5eed5u) {
  delay_ = DrawDelay();
}

int PersonBot::DrawDelay() {
  std::uniform_int_distribution<int> spread(-skill_.DelaySpread, skill_.DelaySpread);
  return std::max(ShortestDelay(skill_), skill_.DelayFrames + spread(random_));
}

PersonBot::Sight PersonBot::See(const GameState& s) const {
  Sight v;
  v.Frame = frame_;
  const RunStageModeState& m = s.RunStageMode;
  v.InPlay = m.RoundReady == 1 && m.IntroOn == 0;
  v.Resting = s.BallLive == 0;
  // Where the picture draws the ball and the batter.
  v.BallX = std::nearbyint(s.Ball.X);
  v.BallY = std::nearbyint(s.Ball.Y);
  v.BatX = s.Player.X;
  v.BatY = s.Player.Y;
  v.Mode = s.GameMode;
  v.Runs = s.Teams[0].Runs;
  const bool uniform = s.GameMode == ModeHidden;
  for (int i = 0; i < StageGrid::Cells; ++i) {
    const int16_t k = s.Grid.Kind[i];
    if (k == 0 || s.Grid.Breaking[i] != 0) continue;
    v.Blocks[static_cast<size_t>(i)] = uniform ? int16_t{-1} : k;
  }
  return v;
}

int PersonBot::EstimatedX(const Sight& seen) const {
  // The batter as seen then, moved by the keys pressed since.
  int x = seen.BatX;
  for (const auto& [frame, k] : pressed_) {
    if (frame < seen.Frame) continue;
    if ((k & KeyLeft) != 0 && (k & KeyRight) == 0) x = std::max(LeftmostX, x - Step);
    if ((k & KeyRight) != 0 && (k & KeyLeft) == 0) x = std::min(RightmostX, x + Step);
  }
  return x;
}

void PersonBot::MakePlan(const Sight& now, double vx, double vy, int64_t seenFrame) {
  const int64_t pressed = plan_.Valid && plan_.Vy > 0 && vy > 0 ? plan_.PressAt : -1;
  plan_ = Plan{};
  plan_.Valid = true;
  plan_.MadeAt = frame_ - 1;
  plan_.Vx = vx;
  plan_.Vy = vy;
  if (vy <= 0) {
    // Going up: get under the ball, roughly.
    std::normal_distribution<double> err(0, skill_.LandingError);
    plan_.TargetX = static_cast<int>(now.BallX - 8 + err(random_));
    return;
  }
  // Follow the seen path straight down to the bat's height.
  double x = now.BallX, y = now.BallY;
  int n = 0;
  while (y + 16 < now.BatY && n < 2000) {
    x += vx;
    y += vy;
    if (x < 0) {
      x = -x;
      vx = -vx;
    } else if (x > 496) {
      x = 992 - x;
      vx = -vx;
    }
    ++n;
  }
  // The further the ball has to come, the worse the judgement.
  std::normal_distribution<double> landing(0, skill_.LandingError * (0.3 + n / 80.0));
  std::normal_distribution<double> timing(0, skill_.TimingError);
  const double landX = x + landing(random_);
  const int64_t contact = seenFrame + n + static_cast<int64_t>(std::lround(timing(random_)));
  plan_.TargetX = static_cast<int>(landX - 8);

  // Aim at the lowest block that must go (or any block, where they look alike).
  int best = -1;
  int bestRow = -1;
  double bestDx = 1e9;
  bool locksNeedRuns = false;
  for (int i = 0; i < StageGrid::Cells; ++i) {
    const int k = now.Blocks[static_cast<size_t>(i)];
    if (k >= 18 && k <= 21 && k - 17 > now.Runs) locksNeedRuns = true;
  }
  for (int i = 0; i < StageGrid::Cells; ++i) {
    const int k = now.Blocks[static_cast<size_t>(i)];
    bool wanted = k == -1;
    if (k > 0) wanted = (MustGo(k) && (k < 18 || k - 17 <= now.Runs)) || (locksNeedRuns && IsPlay(k));
    if (!wanted) continue;
    const int row = i % StageGrid::Rows;
    const int col = i / StageGrid::Rows;
    const double dx = std::abs(col * 64 + 32 - (landX + 8));
    if (row > bestRow || (row == bestRow && dx < bestDx)) {
      best = i;
      bestRow = row;
      bestDx = dx;
    }
  }
  double heading = 90;
  if (best >= 0) {
    const double tx = (best / StageGrid::Rows) * 64 + 32;
    const double ty = (best % StageGrid::Rows) * 16 + 8;
    heading = std::atan2(now.BatY - ty, tx - (landX + 8)) * 180 / Pi;
  }
  heading = std::clamp(heading, 24.0, 156.0);
  // A normal swing meets the ball at 6 degrees a frame from its press.
  const int swingFrame = std::clamp(static_cast<int>(std::lround(heading / 6)), 4, 26);
  plan_.PressAt = contact - swingFrame + 1;
  // A swing already timed on a closer look is not timed again.
  if (pressed >= 0 && pressed - (frame_ - 1) <= skill_.DelayFrames) plan_.PressAt = pressed;
}

Keys PersonBot::Next(const GameState& s) {
  seen_.push_back(See(s));
  ++frame_;
  while (seen_.size() > 64) seen_.pop_front();
  Keys keys = NoKeys;
  const int64_t frameNow = frame_ - 1;
  const size_t have = seen_.size();
  if (have > static_cast<size_t>(delay_) + 1) {
    const Sight& now = seen_[have - 1 - static_cast<size_t>(delay_)];
    const Sight& before = seen_[have - 2 - static_cast<size_t>(delay_)];
    if (!now.InPlay) {
      plan_ = Plan{};
      launchAt_ = -1;
      changeSeen_ = -1;
    } else if (now.Resting) {
      plan_ = Plan{};
      changeSeen_ = -1;
      // Serve once the banner has gone, after a moment's thought.
      if (launchAt_ < 0) launchAt_ = frameNow + DrawDelay();
      if (frameNow == launchAt_) keys = KeyZ;
    } else {
      launchAt_ = -1;
      // A change of the ball's course shows between two frames; its new
      // course is judged over the frames seen since (up to eight).
      const double vx = now.BallX - before.BallX;
      const double vy = now.BallY - before.BallY;
      const bool changed = !plan_.Valid || std::abs(vx - plan_.Vx) > 1.5 || std::abs(vy - plan_.Vy) > 1.5 ||
                           (vy > 0) != (plan_.Vy > 0);
      if (changed && before.InPlay && !before.Resting && changeSeen_ < 0) changeSeen_ = before.Frame;
      // A ball coming down is judged again and again as it nears, each
      // look a reaction time after the last.
      if (changeSeen_ < 0 && plan_.Valid && plan_.Vy > 0 && now.Frame - plannedAt_ >= delay_ &&
          swungAt_ < plan_.MadeAt)
        changeSeen_ = std::max(plannedAt_, now.Frame - 8);
      if (changeSeen_ >= 0 && now.Frame - changeSeen_ >= 3) {
        const int64_t span = std::min<int64_t>(now.Frame - changeSeen_, 8);
        const Sight& from = seen_[have - 1 - static_cast<size_t>(delay_) - static_cast<size_t>(span)];
        MakePlan(now, (now.BallX - from.BallX) / static_cast<double>(span),
                 (now.BallY - from.BallY) / static_cast<double>(span), now.Frame);
        changeSeen_ = -1;
        plannedAt_ = now.Frame;
        // The next change is seen after a fresh reaction time.
        delay_ = DrawDelay();
      }
      const int x = EstimatedX(now);
      if (plan_.TargetX >= x + Step) {
        keys |= KeyRight;
      } else if (plan_.TargetX <= x - Step) {
        keys |= KeyLeft;
      }
      if (plan_.PressAt >= 0 && frameNow >= plan_.PressAt && frameNow - swungAt_ > 30) {
        keys |= KeyX;
        swungAt_ = frameNow;
        plan_.PressAt = -1;
      }
    }
  }
  pressed_.push_back({frameNow, keys});
  while (pressed_.size() > 64) pressed_.pop_front();
  return keys;
}

}  // namespace pomute::autoplay
