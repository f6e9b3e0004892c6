#include "run/pause.h"

#include "gfx/compose.h"
#include "gfx/paused_marker.h"
#include "overlay/overlay_keys.h"

namespace pomute {

PauseStep Pause::Step(const Screen& last, bool inGame, bool overlayHolds) {
  if (!paused_) {
    input_.TakeEvents();
    const PauseControls asked = input_.TakeControls();
    // The help opened from the pause holds the game from the frame after
    // the pause on; once it lets go, the game is paused again. (Where
    // nothing opened, as in a test play without the overlay, play goes on.)
    bool helpClosed = false;
    if (helpFromPause_ == HelpFromPause::Handed) {
      helpFromPause_ = overlayHolds ? HelpFromPause::Open : HelpFromPause::No;
    } else if (helpFromPause_ == HelpFromPause::Open && !overlayHolds) {
      helpFromPause_ = HelpFromPause::No;
      helpClosed = true;
    }
    if (!inGame || !(helpClosed || asked.Pause || (asked.FocusLost && onFocusLoss_))) return PauseStep::Playing;
    paused_ = true;
    // The last picture, panel, overlay and all, with the marker and the
    // keys that resume or leave over it.
    still_ = std::make_unique<Screen>();
    ComposeShown(last, still_->BackBuffer);
    DrawPausedMarker(still_->BackBuffer, last.Words);
    if (last.PauseNote != nullptr) LayOver(still_->BackBuffer, *last.PauseNote);
    host_.ShowStill(*still_, true);
    if (listener_ != nullptr) listener_->Paused();
    return PauseStep::Paused;
  }
  if (!host_.BeginFrame()) return PauseStep::Closed;
  input_.TakeEvents();
  const PauseControls asked = input_.TakeControls();
  if (asked.Menu) input_.Hand(KeysThatLeaveThroughTheMenu());
  if (asked.Help) input_.Hand(KeysThatOpenTheHelp());
  helpFromPause_ = asked.Help ? HelpFromPause::Handed : HelpFromPause::No;
  if (!(asked.Pause || asked.Menu || asked.Help)) {
    host_.ShowStill(*still_, false);
    return PauseStep::Paused;
  }
  paused_ = false;
  input_.ForgetTaps();
  if (listener_ != nullptr) listener_->Resumed();
  return PauseStep::Playing;
}

}  // namespace pomute
