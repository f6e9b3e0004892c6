/*
 * Loads the game's tunes and turns each frame's events into samples. Load or LoadTexts must
 * succeed first: until then Frame and RenderHeld write zeros, and Pause and Resume do nothing.
 * Frame looks up the tunes its events name, hands them to the mixer by pointer into music_ and
 * cues_, settles the loop and then renders. Between frames, Pause holds the music, RenderHeld
 * gives the samples and Resume lets the music go on.
 */
#include "audio/game_sound.h"

#include <algorithm>

#include "audio/event_sounds.h"
#include "audio/mml_reader.h"
#include "shell/data_file.h"

namespace pomute {
namespace {

bool ReadText(const std::filesystem::path& path, std::string& text, std::string& error) {
  DataFileRules rules;
  rules.MaxBytes = 1u << 20;
  std::string why;
  if (!ReadDataFile(path, rules, text, why)) {
    error = path.string() + ": " + why;
    return false;
  }
  // A byte order mark left in place would become part of the first word, and ReadTunes would
  // refuse the line.
  text.erase(0, SkipByteOrderMark(text));
  return true;
}

// Reads `text` and checks that every name the game plays is there.
bool ReadNamed(const std::string& fileName, const std::string& text, std::span<const char* const> names,
               std::vector<Tune>& tunes, std::string& error) {
  std::string why;
  if (!ReadTunes(text, tunes, why)) {
    error = fileName + ": " + why;
    return false;
  }
  // A missing name stops the load here; later on, PlayCue would ignore the null and the event
  // would just be silent.
  for (const char* name : names) {
    if (FindTune(tunes, name) == nullptr) {
      error = fileName + ": no tune named '" + name + "'";
      return false;
    }
  }
  return true;
}

}  // namespace

bool GameSound::Load(const std::filesystem::path& programDir, std::string& error) {
  loaded_ = false;
  std::string music, cues;
  const auto musicPath = programDir / MusicFile;
  const auto cuePath = programDir / CueFile;
  if (!ReadText(musicPath, music, error) || !ReadText(cuePath, cues, error)) return false;
  std::vector<Tune> musicTunes, cueTunes;
  if (!ReadNamed(musicPath.string(), music, MusicNames(), musicTunes, error) ||
      !ReadNamed(cuePath.string(), cues, CueNames(), cueTunes, error)) {
    return false;
  }
  // Until here only locals were filled, so a bad cue file does not leave new music beside old
  // cues.
  music_ = std::move(musicTunes);
  cues_ = std::move(cueTunes);
  loaded_ = true;
  return true;
}

bool GameSound::LoadTexts(const std::string& music, const std::string& cues, std::string& error) {
  loaded_ = false;
  std::vector<Tune> musicTunes, cueTunes;
  if (!ReadNamed(MusicFile, music, MusicNames(), musicTunes, error) ||
      !ReadNamed(CueFile, cues, CueNames(), cueTunes, error)) {
    return false;
  }
  music_ = std::move(musicTunes);
  cues_ = std::move(cueTunes);
  loaded_ = true;
  return true;
}

const Tune* GameSound::FindCue(const std::string& name) const { return FindTune(cues_, name); }
const Tune* GameSound::FindMusic(const std::string& name) const { return FindTune(music_, name); }

void GameSound::Frame(const GameEvents& events, int16_t gameMode, int16_t* out) {
  startedCount_ = 0;
  if (!loaded_) {
    std::fill(out, out + SamplesPerFrame, int16_t{0});
    return;
  }
  // A lock struck open sounds as such, not as a lock that holds.
  const bool opened = events.Has(GameEvent::LockOpened);
  for (const FrameEvent& e : events.List()) {
    // `opened` covers the whole list, so the strike is dropped whether it comes before or after
    // the opening.
    if (opened && e.Kind == GameEvent::BlockStruck && e.Detail >= 18 && e.Detail <= 21) continue;
    const EventSound sound = SoundOf(e);
    if (sound.Cue != nullptr) mixer_.PlayCue(FindCue(sound.Cue));
    if (sound.Jingle != nullptr) mixer_.PlayJingle(FindMusic(sound.Jingle));
    // One name per event: where a sound has both, only the cue is listed.
    const char* name = sound.Cue != nullptr ? sound.Cue : sound.Jingle;
    if (name != nullptr && startedCount_ < started_.size()) started_[startedCount_++] = name;
  }
  // A new mode's loop waits for the jingle that ended the old one.
  if (mixer_.Jingle() == nullptr) {
    // Jingles started above already count, so the old loop stays under them. Asking every frame is
    // harmless, since PlayLoop restarts only on another tune.
    const char* loop = LoopOf(gameMode);
    mixer_.PlayLoop(loop != nullptr ? FindMusic(loop) : nullptr);
  }
  mixer_.Render(out, SamplesPerFrame, settings_);
}

void GameSound::Pause() {
  if (!loaded_) return;
  // Only Resume lifts this hold; the cue is still heard because the mixer renders cues while the
  // music is held.
  mixer_.HoldMusic(true);
  mixer_.PlayCue(FindCue(PauseCue));
}

void GameSound::Resume() {
  if (!loaded_) return;
  mixer_.HoldMusic(false);
  mixer_.PlayCue(FindCue(ResumeCue));
}

void GameSound::RenderHeld(int16_t* out, int count) {
  if (!loaded_) {
    std::fill(out, out + count, int16_t{0});
    return;
  }
  mixer_.Render(out, count, settings_);
}

}  // namespace pomute
