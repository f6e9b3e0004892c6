/*
 * Lays the command line over the stored sound and language settings, and turns demo seconds into
 * frames.
 */
#include "run/run_options.h"

namespace pomute {

SoundSettings SoundOfRun(SoundSettings stored, const CommandLine& cl) {
  stored.Muted = stored.Muted || cl.Mute;
  stored.Volume = cl.Volume.value_or(stored.Volume);
  stored.MusicVolume = cl.MusicVolume.value_or(stored.MusicVolume);
  return stored;
}

Language LanguageOfRun(const CommandLine& cl, const Settings& stored) {
  std::optional<Language> language = ParseLanguage(cl.Language);
  if (cl.Headless) return language.value_or(Language::Japanese);
  if (!language) language = ParseLanguage(stored.Language);
  return PickLanguage(language, ProcessEnvironment());
}

int64_t DemoIdleFrames(int seconds, int32_t framePeriodMs) {
  // Widened to 64 bits before multiplying; 30 seconds at 17 ms give 1764 frames, and a period of 0
  // counts as 17.
  return static_cast<int64_t>(seconds) * 1000 / (framePeriodMs > 0 ? framePeriodMs : 17);
}

}  // namespace pomute
