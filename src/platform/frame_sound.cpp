#include "platform/frame_sound.h"

#include "audio/event_sounds.h"

#include <array>

namespace pomute {
namespace {

// What a pause plays while no frame runs: its cue and a little after.
constexpr int PauseSamples = 20 * SamplesPerFrame;

}  // namespace

void FrameSound::Load(const std::filesystem::path& programDir, std::string& warning) {
  if (!sound_.Load(programDir, warning)) warning += "; the game plays without sound";
}

// The device's queue starts over past this many samples; no more are kept.
constexpr size_t MostKept = 6 * SamplesPerFrame;

void FrameSound::OpenDevice() {
  device_ = SdlAudioDevice::Open();
  deviceSoon_ = false;
  if (device_ != nullptr && !early_.empty()) device_->Queue(early_.data(), static_cast<int>(early_.size()));
  early_ = {};
}

bool FrameSound::WriteTo(const std::filesystem::path& wav, std::string& error) {
  wav_ = std::make_unique<WavWriter>();
  if (wav_->Open(wav, error)) return true;
  wav_.reset();
  return false;
}

void FrameSound::AfterFrame(const Game& game) {
  const bool heard = device_ != nullptr || deviceSoon_;
  if (!heard && wav_ == nullptr) return;
  std::array<int16_t, SamplesPerFrame> block{};
  // Muted for the whole run: the file gets its silence without synthesis.
  if (!(settings_.Muted && !heard)) sound_.Frame(game.Events, game.State.GameMode, block.data());
  if (device_ != nullptr) {
    device_->Queue(block.data(), SamplesPerFrame);
  } else if (deviceSoon_ && early_.size() + SamplesPerFrame <= MostKept) {
    early_.insert(early_.end(), block.begin(), block.end());
  }
  if (wav_ != nullptr) wav_->Append(block.data(), SamplesPerFrame);
}

bool FrameSound::Finish(std::string& error) {
  if (wav_ == nullptr) return true;
  const bool ok = wav_->Finish(error);
  wav_.reset();
  return ok;
}

void FrameSound::Paused() {
  if (device_ == nullptr) return;
  sound_.Pause();
  std::array<int16_t, PauseSamples> held{};
  sound_.RenderHeld(held.data(), PauseSamples);
  device_->Queue(held.data(), PauseSamples);
}

void FrameSound::Preview() {
  if (device_ == nullptr) return;
  sound_.PlayCue(ChoiceCue);
  std::array<int16_t, PauseSamples> held{};
  sound_.RenderHeld(held.data(), PauseSamples);
  device_->Queue(held.data(), PauseSamples);
}

void FrameSound::Resumed() {
  if (device_ == nullptr) return;
  device_->Drop();
  sound_.Resume();
}

}  // namespace pomute
