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

// The device's queue starts over past this many frames of sound; no more
// are kept for it.
constexpr size_t MostKeptFrames = 6;

void FrameSound::OpenDevice() {
  // The frames before are heard first, their sound made now in their order,
  // as it would have been made after each; made before the device opens,
  // which plays silence until it is given sound.
  std::vector<int16_t> samples(early_.size() * SamplesPerFrame);
  for (size_t i = 0; i < early_.size(); ++i)
    sound_.Frame(early_[i].Events, early_[i].Mode, samples.data() + i * SamplesPerFrame);
  early_ = {};
  deviceSoon_ = false;
  device_ = SdlAudioDevice::Open();
  if (device_ != nullptr && !samples.empty()) device_->Queue(samples.data(), static_cast<int>(samples.size()));
}

bool FrameSound::WriteTo(const std::filesystem::path& wav, std::string& error) {
  wav_ = std::make_unique<WavWriter>();
  if (wav_->Open(wav, error)) return true;
  wav_.reset();
  return false;
}

void FrameSound::AfterFrame(const Game& game) {
  if (device_ == nullptr && deviceSoon_ && wav_ == nullptr) {
    if (early_.size() < MostKeptFrames) early_.push_back(EarlyFrame{game.Events, game.State.GameMode});
    return;
  }
  if (device_ == nullptr && wav_ == nullptr) return;
  std::array<int16_t, SamplesPerFrame> block{};
  // Muted for the whole run: the file gets its silence without synthesis.
  if (!(settings_.Muted && device_ == nullptr)) sound_.Frame(game.Events, game.State.GameMode, block.data());
  if (device_ != nullptr) device_->Queue(block.data(), SamplesPerFrame);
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
