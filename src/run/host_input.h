// The keys the game reads over a host, with what every host needs done to
// them: a key that went down since the last frame counts as held in the
// next one even when it was let go again (a tap shorter than a frame is
// never lost); the keys a pause hands on to the frames after it are held
// there; the mute key mutes and unmutes. The pause key, the pad's Start,
// a lost focus and the menu and help keys are kept for the pause to take.
#pragma once

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "audio/sound_settings.h"
#include "platform/platform_filter.h"
#include "run/run_host.h"

namespace pomute {

// What asks for a pause, or ends one, since the pause last looked.
struct PauseControls {
  bool Pause = false;      // the pause key or the pad's Start
  bool FocusLost = false;
  bool Menu = false;       // the menu key (Esc)
  bool Help = false;       // the help key (F1)
};

class HostInput final : public PlatformFilter {
 public:
  explicit HostInput(RunHost& host) : PlatformFilter(host), host_(host) {}

  // The sound settings the mute key mutes and unmutes (null: none), and who
  // is told the new state after each press.
  void ControlSound(SoundSettings* sound, std::function<void(bool muted)> changed = {}) {
    sound_ = sound;
    muteChanged_ = std::move(changed);
  }

  bool BeginFrame() override;
  int16_t KeyState(int virtualKey) override;
  // A frame ends with its picture: the next one's handed keys come up.
  void Present(const Screen& screen) override;

  // Takes the host's events now, between frames.
  void TakeEvents();
  // The pause's controls since the last call.
  PauseControls TakeControls();
  // Whether the board editor's key, the score tables' key and the daily
  // game's key went down since the last call.
  bool TakeEditorPressed() { return std::exchange(editorPressed_, false); }
  bool TakeTablesPressed() { return std::exchange(tablesPressed_, false); }
  bool TakeDailyPressed() { return std::exchange(dailyPressed_, false); }
  // How often the board set key went down since the last call.
  int TakeSetPresses() {
    const int presses = setPresses_;
    setPresses_ = 0;
    return presses;
  }
  // Keys pressed while the game stood paused play no part in it.
  void ForgetTaps() {
    pressed_.fill(false);
    pointerPressed_.fill(false);
  }
  // Whether the pointer's middle button (or its wheel) pauses, as the
  // pause key does: only while the pointer steers.
  void PauseByPointer(bool on) { pointerPauses_ = on; }
  // Whether the pointer's button went down over the playfield since the
  // frame before this one began (a click shorter than a frame counts).
  bool PointerClicked(PointerButton button) const { return pointerTapped_[static_cast<size_t>(button)]; }
  // The virtual keys held on each of the next frames, one list a frame,
  // over whatever else is held.
  void Hand(std::vector<std::vector<int>> frames) { handed_ = std::move(frames); }

 private:
  RunHost& host_;
  std::array<bool, GameKeyCount> pressed_{};  // went down since the last frame began
  std::array<bool, GameKeyCount> tapped_{};   // those, for the frame running now
  std::array<bool, PointerButtonCount> pointerPressed_{};  // the same for the pointer's buttons
  std::array<bool, PointerButtonCount> pointerTapped_{};
  bool pointerPauses_ = false;
  PauseControls controls_;
  int setPresses_ = 0;
  bool editorPressed_ = false;
  bool tablesPressed_ = false;
  bool dailyPressed_ = false;
  std::vector<std::vector<int>> handed_;
  SoundSettings* sound_ = nullptr;
  std::function<void(bool)> muteChanged_;
};

}  // namespace pomute
