/*
 * Turns the end of a player's game into an offer on the result and follows it to the board's
 * answer. RunGames counts the ended games and decides whether the latest can go; OnlineOffer keeps
 * it and moves to Offered or OwnBoards. Step then drives the states from the keys and the client's
 * answers, from Offered through Sending to Answered, and back to None, where Standing is false.
 * Draw paints the plate over the last frame into still_, the screen that Step returns.
 */
#include "online/online_offer.h"

#include <cstdio>

#include "events/game_events.h"
#include "gfx/compose.h"
#include "overlay/painter.h"
#include "overlay/texts.h"
#include "shell/game_state.h"
#include "shell/input.h"

namespace pomute {
namespace {

constexpr int kCentre = OverlayLayer::Width / 2;

// Each number takes the place of the next '#', and the search goes on after the digits put in.
// Zero or less shows as "-", since a rank of 0 means the answer gave none: "# / #" with 12 and 0
// becomes "12 / -". Numbers without a '#' left are dropped.
std::string WithNumbers(const char* text, std::initializer_list<int64_t> numbers) {
  std::string out = text;
  size_t at = 0;
  for (const int64_t n : numbers) {
    at = out.find('#', at);
    if (at == std::string::npos) break;
    const std::string digits = n > 0 ? std::to_string(n) : "-";
    out.replace(at, 1, digits);
    at += digits.size();
  }
  return out;
}

}  // namespace

const char* BoardModeName(int16_t mode) {
  switch (mode) {
    case ModeStages: return "stages";
    case ModeHidden: return "uniform";
    case ModeExtra: return "extra";
    case ModeHybrid: return "hybrid";
    case ModeBlockCount: return "count";
    case ModeBaseball: return "baseball";
    case ModeScroller: return "scroller";
    default: return "";
  }
}

OnlineOffer::OnlineOffer(const Game& player, const InputTape* tape, GameSender& client,
                         std::function<std::string()> name, Language language, const BitmapFont& font)
    : player_(player), tape_(tape), client_(client), name_(std::move(name)), language_(language), font_(font) {}

std::optional<EndedGame> RunGames::AfterFrame(const Game& game, const InputTape* tape) {
  // The tape started afresh (the day's game, on the shipped boards): the
  // run it records begins there.
  if (tape != nullptr && tape->Restarts() != restarts_) {
    restarts_ = tape->Restarts();
    ended_ = 0;
    ownBoards_ = false;
  }
  if (!game.Events.Has(GameEvent::GameEnded)) return std::nullopt;
  // Counted as the board counts them when it replays the run: a frame in
  // which a game ended.
  ++ended_;
  // This and the count come before the checks below, so a game that is not offered still leaves
  // its mark: if the run's first game scores 0 and its second 500, the second goes out as game 2.
  ownBoards_ = ownBoards_ || !game.BoardSetName.empty();
  if (!game.WritesRecords || game.IsDemo || tape == nullptr) return std::nullopt;
  // A tape past its limit no longer replays the game.
  if (tape->Full() || tape->Frames() != game.FrameCount) return std::nullopt;
  const FrameEvent* end = nullptr;
  for (const FrameEvent& e : game.Events.List()) {
    // The last such event of the frame wins. The pointer is set after the loop, as Has found one
    // above.
    if (e.Kind == GameEvent::GameEnded) end = &e;
  }
  const char* mode = BoardModeName(static_cast<int16_t>(end->Extra));
  // A mode the board has no name for comes back as an empty string, so its game is counted but not
  // offered.
  if (end->Value <= 0 || *mode == '\0') return std::nullopt;
  EndedGame ended;
  ended.OwnBoards = ownBoards_;
  if (!ownBoards_) ended.Game = Submission{mode, "", tape->Text(), end->Value, "", ended_};
  return ended;
}

void OnlineOffer::AfterFrame(const Game& game) {
  // Compared by address: frames of another Game object neither count towards the run nor change
  // the offer.
  if (&game != &player_) return;
  const auto ended = games_.AfterFrame(game, tape_);
  if (!ended) return;
  if (ended->OwnBoards) {
    state_ = State::OwnBoards;
  } else {
    game_ = ended->Game;
    game_.Daily = dailyDate_ ? dailyDate_() : "";
    state_ = State::Offered;
  }
  drawn_ = false;
}

const Screen& OnlineOffer::Step(const HostEvents& events, RunHost& host, const Screen& last, bool& fresh) {
  (void)host;
  fresh = false;
  const bool take = events.Pressed(GameKey::Button1) > 0 || events.Entered;
  const bool leave = events.Pressed(GameKey::Menu) > 0 || events.Pressed(GameKey::Button2) > 0;
  const State before = state_;
  if (state_ == State::Offered) {
    if (take) {
      game_.Name = name_();
      std::string error;
      ticket_ = client_.Submit(game_, error);
      if (ticket_.empty()) {
        std::fprintf(stderr, "pomute: the online board: %s\n", error.c_str());
        state_ = State::None;
      } else {
        state_ = State::Sending;
      }
    } else if (leave) {
      state_ = State::None;
    }
  } else if (state_ == State::Sending) {
    // TakeAnswers empties the whole list, so answers for older queued games turn up here too; a
    // refusal of one of them is only logged. SendWaiting stops at the first game it cannot
    // deliver, so with an older one stuck ahead this game gets no answer of its own in that pass,
    // and the older one's stands for both.
    for (SentGame& g : client_.TakeAnswers()) {
      if (g.Answer.What == SendAnswer::Kind::Refused)
        std::fprintf(stderr, "pomute: the online board refused a game: %s\n", g.Answer.Reason.c_str());
      if (g.Ticket == ticket_ || g.Answer.What == SendAnswer::Kind::Unreachable) {
        answer_ = g.Answer;
        state_ = State::Answered;
      }
    }
  } else if ((state_ == State::Answered || state_ == State::OwnBoards) && (take || leave)) {
    state_ = State::None;
  }
  // Painted only when this call changed the state or AfterFrame cleared drawn_ for a new offer;
  // otherwise still_ is returned as it was, with fresh left false.
  if (Standing() && (state_ != before || !drawn_)) {
    Draw(last);
    fresh = true;
  }
  return still_;
}

void OnlineOffer::Draw(const Screen& last) {
  layer_.Clear();
  const Painter paint{layer_, font_};
  const int width = 640, top = 400, height = 80;
  paint.FramedPlate(kCentre - width / 2, top, width, height, PlateSolid, PlateEdge);
  std::string first, second;
  switch (state_) {
    case State::Offered: first = Say(Words::OnlineOffer, language_); break;
    case State::Sending: first = Say(Words::OnlineSending, language_); break;
    case State::Answered:
      if (answer_->What == SendAnswer::Kind::Accepted) {
        first = WithNumbers(Say(Words::OnlineRank, language_), {answer_->RankAll, answer_->RankWeek, answer_->RankDay});
        // Above 0 only when the answer gave a place on the day's board, which is then put in front
        // of the other three.
        if (answer_->RankDaily > 0)
          first = WithNumbers(Say(Words::OnlineRankDaily, language_), {answer_->RankDaily}) + "   " + first;
      } else if (answer_->What == SendAnswer::Kind::Refused) {
        first = std::string(Say(Words::OnlineRefused, language_)) + answer_->Reason.substr(0, 60);
      } else {
        first = Say(Words::OnlineKept, language_);
      }
      second = Say(Words::OnlineClose, language_);
      break;
    case State::OwnBoards:
      first = Say(Words::OnlineOwnBoards, language_);
      second = Say(Words::OnlineClose, language_);
      break;
    case State::None: break;
  }
  paint.CentredText(kCentre, top + 16, first, InkWhite);
  if (!second.empty()) paint.CentredText(kCentre, top + 46, second, InkGold);
  // The order matters: the last frame goes into the back buffer first, then the plate over it.
  ComposeShown(last, still_.BackBuffer);
  LayOver(still_.BackBuffer, layer_);
  drawn_ = true;
}

}  // namespace pomute
