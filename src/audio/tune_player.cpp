/*
 * Plays one tune by jumping from event to event. Render asks NextEvent how far it is to the next
 * note start, gate end or tune end, lets the voices render that stretch, then has
 * ApplyEventsAtPosition switch notes there. `next_` holds each channel's next note and `gateEnd_`
 * its pending release, -1 for none. Play comes first; with a null `tune_` Render adds nothing.
 */
#include "audio/tune_player.h"

#include <algorithm>
#include <limits>

namespace pomute {

void TunePlayer::Play(const Tune* tune) {
  tune_ = tune;
  position_ = 0;
  next_.fill(0);
  gateEnd_.fill(-1);
  for (Voice& v : voices_) v.Release();
  // Notes at sample 0 must start now, as Render runs the voices before it applies events.
  if (tune_ != nullptr) ApplyEventsAtPosition();
}

int64_t TunePlayer::NextEvent() const {
  int64_t next = std::numeric_limits<int64_t>::max();
  const size_t channels = std::min(tune_->Channels.size(), MaxChannels);
  for (size_t c = 0; c < channels; ++c) {
    const auto& notes = tune_->Channels[c].Notes;
    if (next_[c] < notes.size()) next = std::min(next, notes[next_[c]].Start);
    if (gateEnd_[c] >= 0) next = std::min(next, gateEnd_[c]);
  }
  // Once a tune that does not loop has ended and no release is pending, the largest int64_t comes
  // back and Render takes its whole count in one stretch.
  if (tune_->Loops || position_ < tune_->Length) next = std::min(next, tune_->Length);
  return next;
}

void TunePlayer::ApplyEventsAtPosition() {
  const size_t channels = std::min(tune_->Channels.size(), MaxChannels);
  // A note's release comes before the start of the next at the same sample,
  // the round of a looping tune included.
  for (size_t c = 0; c < channels; ++c) {
    if (gateEnd_[c] >= 0 && gateEnd_[c] <= position_) {
      voices_[c].Release();
      gateEnd_[c] = -1;
    }
  }
  // Comes after the releases and before the starts, so the new round's first notes begin on this
  // very sample.
  if (tune_->Loops && position_ >= tune_->Length && tune_->Length > 0) {
    position_ = 0;
    next_.fill(0);
  }
  for (size_t c = 0; c < channels; ++c) {
    const auto& notes = tune_->Channels[c].Notes;
    while (next_[c] < notes.size() && notes[next_[c]].Start <= position_) {
      const Note& note = notes[next_[c]++];
      voices_[c].Start(note);
      gateEnd_[c] = note.GateEnd;
      if (gateEnd_[c] <= position_) {
        voices_[c].Release();
        gateEnd_[c] = -1;
      }
    }
  }
}

void TunePlayer::Render(int32_t* mix, int count) {
  if (tune_ == nullptr) return;
  const size_t channels = std::min(tune_->Channels.size(), MaxChannels);
  while (count > 0) {
    // With 256 samples wanted and an event 100 ahead, this renders 100, applies the event and goes
    // on with 156.
    const int64_t span = std::min<int64_t>(count, NextEvent() - position_);
    const int n = static_cast<int>(std::max<int64_t>(span, 0));
    for (size_t c = 0; c < channels; ++c) voices_[c].Render(mix, n);
    position_ += n;
    mix += n;
    count -= n;
    ApplyEventsAtPosition();
    if (!tune_->Loops && position_ >= tune_->Length) {
      bool sounding = false;
      for (size_t c = 0; c < channels; ++c) sounding = sounding || voices_[c].Sounding();
      if (!sounding) {
        tune_ = nullptr;
        return;
      }
      // The tail: only releases are left to play.
      for (size_t c = 0; c < channels; ++c) voices_[c].Render(mix, count);
      position_ += count;
      return;
    }
    // Without progress `count` does not fall, so an empty loop has to be dropped or this would
    // spin for ever.
    if (n == 0 && NextEvent() <= position_) {
      // An empty looping tune: nothing can ever sound.
      if (tune_->Length == 0) {
        tune_ = nullptr;
        return;
      }
    }
  }
}

}  // namespace pomute
