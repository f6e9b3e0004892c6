// The synthesizer, the music reader and the mixer: the shipped music reads,
// bad text is named by its line, the samples are the same on every build
// and run, nothing clips, loops join without a jump, and the sound of a
// frame depends on nothing that came after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <vector>

#include "audio/event_sounds.h"
#include "audio/game_sound.h"
#include "audio/mml_reader.h"
#include "audio/tune_player.h"
#include "audio/voice.h"
#include "shell/game_state.h"
#include "test_support.h"

namespace pomute {
namespace {

using Samples = std::vector<int16_t>;

// Reads from the shipped data directory, so the tests that use it check the real music and cue
// files and fail when those change.
std::string ShippedText(const char* file) {
  return testing::ReadFile(std::filesystem::path(POMUTE_DATA_DIR) / file);
}

// One frame's events.
using FrameScript = std::vector<std::pair<GameEvent, int32_t>>;

// Drives a GameSound frame by frame and collects its samples. settings is declared before sound
// because members are built in that order and sound is built from it. Tests change settings
// afterwards and expect the next frame to follow.
struct SoundRun {
  SoundSettings settings;
  GameSound sound{settings};
  SoundRun() {
    std::string error;
    loaded = sound.LoadTexts(ShippedText(MusicFile), ShippedText(CueFile), error);
    EXPECT_TRUE(loaded) << error;
  }
  // `frames` frames of `mode`; frame f reports script[f] when there is one.
  Samples Play(int frames, int16_t mode, const std::map<int, FrameScript>& script = {}) {
    // One run of samples per frame, laid end to end: frame f begins at f * SamplesPerFrame. Frame
    // numbers in the script start at 0 on every call, but the sound carries on from the previous
    // call.
    Samples out(static_cast<size_t>(frames) * SamplesPerFrame);
    for (int f = 0; f < frames; ++f) {
      // Made anew for each frame, so an event is reported in its own frame and not again in the
      // next.
      GameEvents events;
      const auto it = script.find(f);
      if (it != script.end()) {
        for (const auto& [kind, detail] : it->second) events.Report(kind, detail);
      }
      sound.Frame(events, mode, out.data() + static_cast<size_t>(f) * SamplesPerFrame);
    }
    return out;
  }
  bool loaded = false;
};

// The largest absolute sample in [from, to). The end is cut to the size, so the default means up
// to the last sample, and an empty range gives 0.
int Peak(const Samples& s, size_t from = 0, size_t to = SIZE_MAX) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(int{s[i]}));
  return peak;
}

TEST(MusicText, EveryShippedTuneReadsAndEveryNamePlayedIsThere) {
  struct File {
    const char* Name;
    std::span<const char* const> Played;
  };
  // Each file is checked against the list of names the game plays from it, so a tune renamed in
  // the text or in the code fails here.
  for (const File& file : {File{MusicFile, MusicNames()}, File{CueFile, CueNames()}}) {
    std::vector<Tune> tunes;
    std::string error;
    ASSERT_TRUE(ReadTunes(ShippedText(file.Name), tunes, error)) << file.Name << ": " << error;
    for (const char* name : file.Played) {
      const Tune* tune = FindTune(tunes, name);
      ASSERT_NE(tune, nullptr) << file.Name << " lacks " << name;
      EXPECT_GT(tune->Length, 0) << name;
      // These four names must loop and every other name in both lists must not, so a new looping
      // tune has to be added here.
      const bool loop = std::string_view(name) == "title" || std::string_view(name) == "stages" ||
                        std::string_view(name) == "ballpark" || std::string_view(name) == "scroller";
      EXPECT_EQ(tune->Loops, loop) << name;
      // Cues stay short; jingles a few seconds at most.
      if (!tune->Loops) {
        EXPECT_LE(tune->Length, 6 * SampleRate) << name;
      }
    }
  }
}

TEST(MusicText, TimesFollowTheTempoAndTheLengths) {
  std::vector<Tune> tunes;
  std::string error;
  // At 120 a quarter is half a second; c8. is three sixteenths; q4 sounds half.
  ASSERT_TRUE(ReadTunes("tune t tempo 120\nA l4 c q4 d8. [e16]3 r2 | o5 a\nB o2 c1\n", tunes, error)) << error;
  ASSERT_EQ(tunes.size(), 1u);
  const Tune& t = tunes[0];
  ASSERT_EQ(t.Channels.size(), 2u);
  const auto& a = t.Channels[0].Notes;
  ASSERT_EQ(a.size(), 6u);
  // A quarter at 120 is 24000 samples, so a whole note is 96000. c sounds for the default 7/8, to
  // 21000. The dotted d lasts 18000 from 24000 and q4 halves its sound, to 33000. The three e's
  // start at 42000 and take 6000 each, to 60000. The rest adds 48000 but no note, so the last a
  // starts at 108000 and ends at 132000.
  EXPECT_EQ(a[0].Start, 0);
  EXPECT_EQ(a[0].GateEnd, 24000 * 7 / 8);
  EXPECT_EQ(a[1].Start, 24000);
  EXPECT_EQ(a[1].GateEnd, 24000 + 18000 / 2);
  EXPECT_EQ(a[2].Start, 42000);
  EXPECT_EQ(a[5].Start, 42000 + 3 * 6000 + 48000);
  // The A of octave 5 is an octave above 440 Hz: twice the step of octave 4's.
  EXPECT_EQ(a[5].Step, 2u * 39370534u);
  // Channel B still has the 7/8 gate, so the q4 given on channel A does not reach it.
  EXPECT_EQ(t.Channels[1].Notes[0].GateEnd, 96000 * 7 / 8);
  EXPECT_EQ(t.Length, 132000);  // the longer channel
}

TEST(MusicText, BadTextIsNamedByItsLine) {
  struct Case {
    const char* Text;
    const char* Error;
  };
  const Case cases[] = {
      {"A cde\n", "line 1: channel A before any 'tune' line"},
      {"tune a\nA c\n\ntune a\n", "line 4: tune 'a' is defined twice"},
      {"tune a\n  A c x\n", "line 2: unknown command 'x'"},
      {"tune a\nA c\x01\n", "line 2: unknown command '\\x01'"},
      {"tune a\nA o9 c\n", "line 2: octave needs a number from 0 to 8"},
      {"tune a\nA o8 >c\n", "line 2: '>' goes above octave 8"},
      {"tune a\nA c5\n", "line 2: length 5 does not divide a whole note"},
      {"tune a\nA c192.\n", "line 2: too many dots"},
      {"tune a\nA [c d\n", "line 2: '[' without its ']'"},
      {"tune a\nA c d]\n", "line 2: ']' without its '['"},
      {"tune a\nA [c]1\n", "line 2: a repeat count must be 2 to 99"},
      {"tune a\nA [[[[[c]]]]]\n", "line 2: repeats nested more than 4 deep"},
      {"tune a\nA [[[[c1]99]99]99]99\n", "line 2: the repeats make the line too long"},
      {"tune a tempo 9\n", "line 1: tempo needs a number from 30 to 600"},
      {"tune a fast\n", "line 1: unknown word 'fast'"},
      {"tune\n", "line 1: 'tune' needs a name"},
      {"tune a\nI c\n", "line 2: a line starts with 'tune' or a channel letter A to H, not 'I'"},
      {"tune a\nA v99\n", "line 2: volume needs a number from 0 to 15"},
      {"tune a\nA s-128\n", "line 2: sweep needs a number from -127 to 127"},
      {"tune a\nA l\n", "line 2: 'l' needs a length"},
      {"tune a\nA c+++++++++++++\n", "line 2: a note's + and - move it more than an octave"},
      {"tune a\nA o0 d-------------\n", "line 2: a note's + and - move it more than an octave"},
  };
  for (const Case& c : cases) {
    std::vector<Tune> tunes;
    std::string error;
    EXPECT_FALSE(ReadTunes(c.Text, tunes, error)) << c.Text;
    EXPECT_EQ(error.rfind(c.Error, 0), 0u) << c.Text << " gave: " << error;
  }
  // Hundreds of sharps on one note (which once shifted a step past its width).
  std::vector<Tune> tunes;
  std::string error;
  EXPECT_FALSE(ReadTunes("tune a\nA c" + std::string(340, '+') + "\n", tunes, error));
  EXPECT_EQ(error, "line 2: a note's + and - move it more than an octave");
}

TEST(MusicText, SharpsAndFlatsMoveANoteUpToAnOctave) {
  std::vector<Tune> tunes;
  std::string error;
  ASSERT_TRUE(ReadTunes("tune t\nA c++++++++++++ o8 b++++++++++++ o0 c------------ c+-+-\n", tunes, error)) << error;
  const auto& notes = tunes[0].Channels[0].Notes;
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0].Step, 2u * 23409859u);        // the C of octave 5
  EXPECT_EQ(notes[1].Step, 32u * 44191930u);       // the B of octave 9
  EXPECT_EQ(notes[2].Step, 23409859u >> 5);        // the C below octave 0
  EXPECT_EQ(notes[3].Step, 23409859u >> 4);        // the C of octave 0
}

// Three loads fail in turn: an empty directory, then good music with a bad command in the cues,
// then cues that read but lack a name the game plays.
TEST(GameSoundFiles, AMissingOrBrokenFileIsNamedAndTheSoundStaysSilent) {
  testing::ScratchDir dir;
  SoundSettings settings;
  GameSound sound(settings);
  std::string error;
  EXPECT_FALSE(sound.Load(dir.Path(), error));
  EXPECT_NE(error.find("音楽.mml: file not found"), std::string::npos) << error;

  testing::WriteFile(dir.Path() / MusicFile, ShippedText(MusicFile));
  // The first tune is valid and the error comes after a blank line, so the message must give the
  // line within the whole file.
  testing::WriteFile(dir.Path() / CueFile, "tune bunt\nA c\n\nA c z\n");
  EXPECT_FALSE(sound.Load(dir.Path(), error));
  EXPECT_NE(error.find("効果音.mml: line 4: unknown command 'z'"), std::string::npos) << error;

  testing::WriteFile(dir.Path() / CueFile, "tune bunt\nA c\n");
  EXPECT_FALSE(sound.Load(dir.Path(), error));
  EXPECT_NE(error.find("効果音.mml: no tune named 'swing'"), std::string::npos) << error;

  GameEvents events;
  // The last cue file did define 'bunt', so silence here shows that a failed load leaves even the
  // readable cues unplayed.
  events.Report(GameEvent::BuntContact);
  // Filled with 1, so a peak of 0 proves that Frame wrote silence over the block and did not just
  // leave it alone.
  Samples block(SamplesPerFrame, 1);
  sound.Frame(events, ModeStages, block.data());
  EXPECT_EQ(Peak(block), 0);
}

uint64_t Checksum(const Samples& samples) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the bytes
  for (const int16_t s : samples) {
    for (int shift : {0, 8}) hash = (hash ^ ((static_cast<uint16_t>(s) >> shift) & 0xFF)) * 1099511628211ull;
  }
  return hash;
}

// Checksums of a scripted minute of sound under each mode's music, with the
// cues and jingles of that mode's play. The browser build runs this test
// too (under node), so both builds must make these very samples. Each
// mode's loop plays its own voices: the stage modes' pulses, the ballpark's
// organ, the title's and the side-scroller's tunes.
TEST(Synthesis, TheSamplesAreTheSameOnEveryBuildAndRun) {
  struct Case {
    const char* Name;
    int16_t Mode;
    std::vector<std::pair<GameEvent, int32_t>> Every37;  // reported every 37 frames
    std::vector<std::pair<int, std::pair<GameEvent, int32_t>>> Once;
    uint64_t Hash;
  };
  const std::vector<Case> cases = {
      {"stages", ModeStages,
       {{GameEvent::SwingContact, 1}, {GameEvent::BlockStruck, -1}, {GameEvent::WallBounce, 0}},
       {{1000, {GameEvent::StageClearBanner, 0}}, {2000, {GameEvent::BombBlast, 8}}},
       12004721649366208556ull},
      {"baseball", ModeBaseball,
       {{GameEvent::SwingContact, 2}, {GameEvent::BlockStruck, -1}, {GameEvent::RunScored, 1}},
       {{500, {GameEvent::HalfInningBanner, 1}}, {1500, {GameEvent::BuntContact, 0}},
        {2500, {GameEvent::ResultBanner, 1}}},
       882987595325328200ull},
      {"title", ModeTitle, {{GameEvent::TitleCursor, 1}}, {{1200, {GameEvent::TitleChoice, 5}}},
       16095273080005984648ull},
      {"scroller", ModeScroller,
       {{GameEvent::HeroJump, 0}, {GameEvent::EnemyStruck, 2}, {GameEvent::ShotFired, 0}},
       {{800, {GameEvent::HeroHit, 0}}, {2800, {GameEvent::GoalReached, 0}}},
       16319684694387924961ull},
  };
  for (const Case& c : cases) {
    std::map<int, FrameScript> script;
    for (int f = 30; f < 3000; f += 37) {
      for (auto [kind, detail] : c.Every37) script[f].push_back({kind, detail < 0 ? 1 + f % 21 : detail});
    }
    for (const auto& [frame, event] : c.Once) script[frame].push_back(event);
    SoundRun a, b;
    const Samples first = a.Play(3000, c.Mode, script);
    EXPECT_EQ(first, b.Play(3000, c.Mode, script)) << c.Name;
    const uint64_t hash = Checksum(first);
    RecordProperty(std::string("hash_") + c.Name, std::to_string(hash));
    // Changes whenever the synthesizer or the shipped sound changes on purpose.
    EXPECT_EQ(hash, c.Hash) << "the synthesizer's output under " << c.Name << " changed: " << hash;
  }
}

// The noise's level over a sample is a quotient taken by a quicker way
// than dividing: it must be the quotient all the same, rounded towards
// zero, above all where it is whole (the guess may land just under it).
TEST(Synthesis, TheNoisesLevelIsTheExactQuotient) {
  uint64_t seed = 88172645463325252ull;
  const auto random = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  std::vector<uint32_t> steps = {1u, 3u, 97u, 65535u, 1u << 26, (1u << 26) + 1, 46800000u, 374000000u, 1u << 30,
                                 0x7FFFFFFFu, 0xFFFFFFFFu};
  for (int i = 0; i < 200; ++i) steps.push_back(static_cast<uint32_t>(random() >> 32) | 1u);
  for (const uint32_t step : steps) {
    const uint64_t span = uint64_t{step} << 6;
    const double perSpan = 1.0 / static_cast<double>(span);
    std::vector<int64_t> sums = {0, 1, -1, static_cast<int64_t>(span), -static_cast<int64_t>(span)};
    // k steps make the whole level 128 k; and their neighbours.
    for (int64_t k = 1; k < 64; ++k) {
      for (int64_t d : {-1, 0, 1}) {
        sums.push_back(k * step + d);
        sums.push_back(-(k * step + d));
      }
    }
    for (int i = 0; i < 200; ++i) {
      const auto magnitude = static_cast<int64_t>(random() % (span + 1));
      sums.push_back(i % 2 == 0 ? magnitude : -magnitude);
    }
    for (const int64_t sum : sums) {
      ASSERT_EQ(AveragedLevel(sum, span, perSpan), sum * 8192 / static_cast<int64_t>(span))
          << "sum " << sum << " over the span " << span;
    }
  }
}

// A falling sweep holds each pitch for 5 ms, so what it mirrors is what a
// steady note at each of those pitches mirrors. Every pulse shape and the
// organ, at the pitches a fast falling sweep passes from 4.7 kHz down: the
// spectrum of a held note (Blackman-Harris window, one bin every 11.7 Hz)
// away from the note's own partials and its offset stays 70 dB under the
// note.
TEST(Synthesis, AFallingSweepMirrorsNoPartialBackDown) {
  constexpr int Length = 4096;
  constexpr double Pi = 3.14159265358979323846;
  std::vector<double> window(Length);
  for (int i = 0; i < Length; ++i) {
    const double x = 2 * Pi * i / Length;
    window[static_cast<size_t>(i)] = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
  }
  // The power in bin k of the windowed samples (Goertzel).
  const auto power = [&](const std::vector<double>& x, int k) {
    const double c = 2 * std::cos(2 * Pi * k / Length);
    double s1 = 0, s2 = 0;
    for (const double v : x) {
      const double s0 = v + c * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
  };
  std::vector<uint32_t> steps;
  for (uint32_t step = 420000000u; step > 2000000u; step = static_cast<uint32_t>(step - uint64_t{step} * 96 / 1024)) {
    steps.push_back(step);  // from 4.7 kHz down by a tenth every 5 ms
  }
  for (const Wave shape : {Wave::Pulse12, Wave::Pulse25, Wave::Pulse50, Wave::Pulse75, Wave::Organ}) {
    for (size_t n = 0; n < steps.size(); n += 3) {
      Note note;
      note.Step = steps[n];
      note.Shape = shape;
      note.Volume = 15;
      note.GateEnd = 1 << 20;
      Voice voice;
      voice.Start(note);
      std::vector<int32_t> mix(Length + 240, 0);
      voice.Render(mix.data(), static_cast<int>(mix.size()));
      std::vector<double> x(Length);
      for (int i = 0; i < Length; ++i) x[static_cast<size_t>(i)] = mix[static_cast<size_t>(i) + 240] * window[static_cast<size_t>(i)];

      const double hz = SampleRate * static_cast<double>(note.Step) / 4294967296.0;
      const double binHz = static_cast<double>(SampleRate) / Length;
      const int toneBin = static_cast<int>(std::lround(hz / binHz));
      double tone = 0;
      for (int k = toneBin - 4; k <= toneBin + 4; ++k) tone = std::max(tone, power(x, k));
      double worst = 0;
      int worstBin = 0;
      for (int k = 0; k <= Length / 2; ++k) {
        // The note's partials (its offset at 0 Hz among them) and their skirts.
        const double partial = k * binHz / hz;
        if (std::abs(partial - std::round(partial)) * hz < 6 * binHz) continue;
        const double p = power(x, k);
        if (p > worst) {
          worst = p;
          worstBin = k;
        }
      }
      const double db = 10 * std::log10(worst / tone);
      EXPECT_LT(db, -70) << "wave " << static_cast<int>(shape) << " at " << hz << " Hz mirrors a partial to "
                         << worstBin * binHz << " Hz, " << db << " dB from the note";
    }
  }
}

TEST(Synthesis, ASoundNeverDependsOnLaterFrames) {
  std::map<int, FrameScript> early = {{10, {{GameEvent::BuntContact, 0}}}, {50, {{GameEvent::BallLost, 0}}}};
  std::map<int, FrameScript> late = early;
  // Replaces the events of frame 50, so the two scripts agree on frames 0 to 49 and differ from
  // there.
  late[50] = {{GameEvent::BlockStruck, 11}, {GameEvent::RunScored, 4}};
  SoundRun a, b;
  const Samples one = a.Play(80, ModeStages, early);
  const Samples two = b.Play(80, ModeStages, late);
  EXPECT_TRUE(std::equal(one.begin(), one.begin() + 50 * SamplesPerFrame, two.begin()));
  // Without this the check above would also pass if the events of frame 50 made no sound at all.
  EXPECT_NE(one, two);
}

TEST(Mixing, ManyCuesAtOnceStayUnderFullScale) {
  std::map<int, FrameScript> storm;
  // Each frame reports 32 events, eight copies of four, with a jingle on top from frame 0.
  for (int f = 0; f < 120; ++f) {
    for (int copy = 0; copy < 8; ++copy) {
      storm[f].push_back({GameEvent::BlockStruck, 11});
      storm[f].push_back({GameEvent::BombBlast, 8});
      storm[f].push_back({GameEvent::SwingContact, 2});
      storm[f].push_back({GameEvent::HeroHit, 0});
    }
  }
  storm[0].push_back({GameEvent::StageClearBanner, 0});
  SoundRun run;
  const Samples s = run.Play(120, ModeStages, storm);
  EXPECT_GT(Peak(s), 20000);  // loud, and held by the limiter
  EXPECT_LE(Peak(s), Mixer::Ceiling);
}

TEST(Mixing, SettingsSilenceWhatTheySay) {
  const std::map<int, FrameScript> cue = {{5, {{GameEvent::SwingContact, 1}}}};
  struct Case {
    SoundSettings Settings;
    bool MusicHeard;
    bool CueHeard;
  };
  // Volume governs everything and MusicVolume the music alone, so the last row is the one where
  // the cue is heard by itself.
  const Case cases[] = {
      {{false, 100, 100}, true, true},
      {{true, 100, 100}, false, false},
      {{false, 0, 100}, false, false},
      {{false, 100, 0}, false, true},
  };
  for (const Case& c : cases) {
    SoundRun run;
    run.settings = c.Settings;
    const Samples s = run.Play(20, ModeTitle, cue);
    // The cue comes on frame 5, so whatever sounds in frames 0 to 4 is music.
    EXPECT_EQ(Peak(s, 0, 5 * SamplesPerFrame) > 0, c.MusicHeard) << c.Settings.Muted << c.Settings.Volume;
    EXPECT_EQ(Peak(s, 5 * SamplesPerFrame) > 0, c.CueHeard || c.MusicHeard) << c.Settings.Volume;
  }
  // Music at half volume is quieter than at full.
  SoundRun full, half;
  half.settings.MusicVolume = 50;
  EXPECT_LT(Peak(half.Play(200, ModeTitle)), Peak(full.Play(200, ModeTitle)));
}

TEST(Mixing, AJingleSilencesTheLoopAndTheNextModesLoopWaitsForIt) {
  SoundRun run;
  run.settings.Volume = 100;
  run.Play(10, ModeStages);
  GameEvents over;
  over.Report(GameEvent::GameOverBanner);
  Samples block(SamplesPerFrame);
  run.sound.Frame(over, ModeStages, block.data());
  EXPECT_EQ(run.sound.Mix().Jingle(), run.sound.FindMusic("game_over"));
  run.Play(5, ModeTitle);
  // The mode is already the title, yet the stages loop stays in place while the jingle plays.
  EXPECT_EQ(run.sound.Mix().Loop(), run.sound.FindMusic("stages"));
  // Long enough for the jingle to end, after which the title's loop takes over.
  run.Play(400, ModeTitle);
  EXPECT_EQ(run.sound.Mix().Jingle(), nullptr);
  EXPECT_EQ(run.sound.Mix().Loop(), run.sound.FindMusic("title"));
}

// Every loop, played round its seam: the step from the last sample to the
// first of the next round is no larger than the tune's own steps.
TEST(Mixing, EveryLoopJoinsWithoutAJump) {
  SoundRun run;
  for (const char* name : {"title", "stages", "ballpark", "scroller"}) {
    const Tune* tune = run.sound.FindMusic(name);
    ASSERT_NE(tune, nullptr);
    TunePlayer player;
    player.Play(tune);
    const auto length = static_cast<size_t>(tune->Length);
    // The extra 4800 samples carry the rendering past the seam into the second round.
    std::vector<int32_t> mix(length + 4800, 0);
    player.Render(mix.data(), static_cast<int>(mix.size()));
    int32_t within = 0;
    // The largest step between neighbouring samples in the first round is the measure for the
    // seam, so a tune with sharp waves is allowed a sharper join.
    for (size_t i = 1; i < length; ++i) within = std::max(within, std::abs(mix[i] - mix[i - 1]));
    const int32_t seam = std::abs(mix[length] - mix[length - 1]);
    EXPECT_LE(seam, within) << name;
    // The second round starts as the first did.
    EXPECT_GT(std::abs(mix[length + 2400]) + std::abs(mix[2400]), 0) << name;
  }
}

TEST(Mixing, APauseHoldsTheMusicAndPlaysItsCues) {
  SoundRun run;
  // With the music off, what is heard below can only be the cues of the pause and the resume.
  run.settings.MusicVolume = 0;
  run.Play(10, ModeStages);
  run.sound.Pause();
  Samples held(20 * SamplesPerFrame);
  // Takes a count of samples, not frames, and renders without events or a mode, as no game frame
  // runs during a pause.
  run.sound.RenderHeld(held.data(), static_cast<int>(held.size()));
  EXPECT_GT(Peak(held, 0, 4800), 0);
  EXPECT_EQ(Peak(held, held.size() - 4800), 0);  // the cue over, nothing else sounds
  run.sound.Resume();
  const Samples after = run.Play(10, ModeStages);
  // No event is reported and the pause's cue has ended, so this sound comes from Resume.
  EXPECT_GT(Peak(after), 0);
}

}  // namespace
}  // namespace pomute
