/*
 * Gathers the host's events into key and button presses that last one frame, and into controls
 * that wait until they are taken. BeginFrame hands the presses gathered so far to the frame about
 * to run, KeyState answers from them, and Present ends the frame. TakeEvents can also run between
 * frames, so it adds to what is kept and clears nothing.
 */
#include "run/host_input.h"

#include <algorithm>

namespace pomute {

bool HostInput::BeginFrame() {
  const bool running = inner_.BeginFrame();
  // Comes before the move below, or a press arriving now would show one frame late.
  TakeEvents();
  tapped_ = pressed_;
  pressed_.fill(false);
  pointerTapped_ = pointerPressed_;
  pointerPressed_.fill(false);
  return running;
}

int16_t HostInput::KeyState(int virtualKey) {
  // Handed keys count even without the focus, unlike taps.
  if (!handed_.empty() && std::find(handed_.front().begin(), handed_.front().end(), virtualKey) != handed_.front().end())
    return INT16_MIN;
  GameKey key;
  if (GameKeyOfVirtualKey(virtualKey, key) && tapped_[static_cast<size_t>(key)] && host_.Focused()) return INT16_MIN;
  return inner_.KeyState(virtualKey);
}

void HostInput::Present(const Screen& screen) {
  inner_.Present(screen);
  // An empty list uses up its frame too, so a key can come up between two handed presses.
  if (!handed_.empty()) handed_.erase(handed_.begin());
}

void HostInput::TakeEvents() {
  const HostEvents events = host_.TakeEvents();
  for (size_t k = 0; k < pressed_.size(); ++k) {
    if (events.Presses[k] > 0) pressed_[k] = true;
  }
  for (size_t b = 0; b < pointerPressed_.size(); ++b) {
    if (events.PointerPresses[b] > 0) pointerPressed_[b] = true;
  }
  const bool pointerPause = pointerPauses_ && events.PointerPresses[static_cast<size_t>(PointerButton::Middle)] > 0;
  controls_.Pause = controls_.Pause || events.Pressed(GameKey::Pause) > 0 || events.PadStart || pointerPause;
  controls_.FocusLost = controls_.FocusLost || events.FocusLost;
  controls_.Menu = controls_.Menu || events.Pressed(GameKey::Menu) > 0;
  controls_.Help = controls_.Help || events.Pressed(GameKey::Help) > 0;
  setPresses_ += events.Pressed(GameKey::Sets);
  editorPressed_ = editorPressed_ || events.Pressed(GameKey::Editor) > 0;
  tablesPressed_ = tablesPressed_ || events.Pressed(GameKey::Tables) > 0;
  dailyPressed_ = dailyPressed_ || events.Pressed(GameKey::Daily) > 0;
  // Two presses in one batch leave Muted as it was.
  for (int i = 0; i < events.Pressed(GameKey::Mute) && sound_ != nullptr; ++i) {
    sound_->Muted = !sound_->Muted;
    if (muteChanged_) muteChanged_(sound_->Muted);
  }
}

PauseControls HostInput::TakeControls() {
  const PauseControls controls = controls_;
  controls_ = PauseControls{};
  return controls;
}

}  // namespace pomute
