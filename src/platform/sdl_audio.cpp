#include "platform/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>

#include "audio/tune.h"

namespace pomute {
namespace {

// 10 ms: also a whole number of milliseconds, which SDL's disk driver
// (used by the tests) needs to keep the real pace.
constexpr int DeviceBuffer = 480;
// Kept queued ahead of what plays, so that a frame that comes a little late
// does not leave a gap.
constexpr uint32_t Lead = 480;
// A device that plays a little slower than the frames come (its clock is
// not the game's) would let the queue, and the delay, grow without end.
// Past this much the start of each new frame's sound is skipped, at most
// Trim samples a frame, which brings the delay back within a few frames
// without a jump anyone hears; far past it the queue starts afresh.
constexpr uint32_t MostQueued = Lead + 2 * SamplesPerFrame + DeviceBuffer;
constexpr uint32_t Trim = 96;
constexpr uint32_t Overflow = 6 * SamplesPerFrame;

// alsa-lib, which SDL tries first, prints its own complaints on a machine
// without a sound card; the game is silent there by design, so they are
// silenced. SDL loads the same library, and its handler is process-wide.
extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(IgnoreAlsaError);
  // Kept loaded: the handler must outlive SDL's use of the library.
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
  QuietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec want{};
  want.freq = SampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = DeviceBuffer;
  want.callback = nullptr;  // queued from the frames
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(device));
}

SdlAudioDevice::~SdlAudioDevice() {
  // SDL_Quit, when the window went first, has closed the device already.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Queue(const int16_t* samples, int count) {
  const uint32_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
  if (queued > Overflow) SDL_ClearQueuedAudio(device_);
  if (queued == 0 || queued > Overflow) {
    // Ran dry (or starts afresh): the lead again.
    static const std::array<int16_t, Lead> silence{};
    SDL_QueueAudio(device_, silence.data(), sizeof silence);
  } else if (queued > MostQueued) {
    const int skip = static_cast<int>(std::min(queued - MostQueued, Trim));
    samples += skip;
    count -= skip;
  }
  SDL_QueueAudio(device_, samples, static_cast<Uint32>(count) * sizeof(int16_t));
}

void SdlAudioDevice::Drop() { SDL_ClearQueuedAudio(device_); }

}  // namespace pomute
