// The sound of a whole headless run, as --audio-out writes it: locked to
// the frames (frame n starts at sample 816 × n), silent until the first
// cue with the music off, loud at every cue's frame and never at full
// scale; the same state, dump and picture with the sound written, muted or
// not made at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <functional>
#include <thread>

#include "audio/game_sound.h"
#include "audio/mml_reader.h"
#include "audio/wav_file.h"
#include "end_to_end.h"
#include "platform/headless_platform.h"
#include "platform/input_script.h"
#include "shell/atomic_file.h"
#include "shell/frame_loop.h"

namespace pomute {
namespace {

// Chooses the title's row, waits out the start banner, serves with a swing
// and lets the ball fly among the blocks.
constexpr char ServeScript[] = "30 -\n1 Z\n70 -\n1 X\n300 -\n";
// The sum of the script's runs: 30 + 1 + 70 + 1 + 300 = 402. Counting from 0, Z falls on frame 30
// and X on frame 101; a change to the script has to change this number and the frames named in the
// tests below.
constexpr int64_t ScriptFrames = 402;

struct Wav {
  int Rate = 0, Bits = 0, Channels = 0;
  std::vector<int16_t> Samples;
};

// Reads a mono 16-bit WAV file with a plain 44-byte header. A file that fails a check comes back
// without samples instead of raising an error, so a test has to check the sample count as well as
// the peak: no samples also look silent.
Wav ReadWav(const std::filesystem::path& path) {
  const std::string bytes = testing::ReadFile(path);
  Wav wav;
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0) return wav;
  // Each byte goes through uint8_t first, since a negative char would otherwise spread its sign
  // over the higher bits.
  auto u16 = [&](size_t at) { return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8; };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16; };
  wav.Channels = u16(22);
  wav.Rate = static_cast<int>(u32(24));
  wav.Bits = u16(34);
  const uint32_t size = u32(40);
  // The sizes come from the file itself, so a header that promises more than the file holds yields
  // no samples; Rate, Bits and Channels are already set by then.
  if (bytes.compare(36, 4, "data") != 0 || 44 + size > bytes.size()) return wav;
  for (size_t i = 0; i < size / 2; ++i) wav.Samples.push_back(static_cast<int16_t>(u16(44 + 2 * i)));
  return wav;
}

// The largest absolute sample in frames fromFrame up to, but not including, toFrame. PeakOf(wav,
// 30, 31) looks at samples 24480 to 25295. A range beyond the end of the file is cut short, and an
// empty one gives 0.
int PeakOf(const Wav& wav, int64_t fromFrame, int64_t toFrame) {
  int peak = 0;
  const auto end = std::min(wav.Samples.size(), static_cast<size_t>(toFrame * SamplesPerFrame));
  for (auto i = static_cast<size_t>(fromFrame * SamplesPerFrame); i < end; ++i)
    peak = std::max(peak, std::abs(int{wav.Samples[i]}));
  return peak;
}

struct SoundEndToEnd : EndToEnd {
  SoundEndToEnd() {
    // The tests run on a copy under the data folder, so one of them can overwrite the music file
    // without touching the shipped one.
    std::filesystem::copy(std::filesystem::path(POMUTE_DATA_DIR) / "サウンド", data / "サウンド");
  }

  // The frames on which the run starts a cue, found by playing the same
  // script through the game's own loop here.
  std::vector<int64_t> CueFrames() {
    InputScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(ServeScript, error)) << error;
    HeadlessPlatform machine(std::move(script));
    Game game(machine, data);
    EXPECT_TRUE(StartUp(game, 7, error)) << error;
    SoundSettings settings;
    GameSound sound(settings);
    EXPECT_TRUE(sound.Load(data, error)) << error;
    std::vector<int64_t> frames;
    std::array<int16_t, SamplesPerFrame> block{};
    // The sound has to follow every frame once, straight after RunFrame, because it works from the
    // events that frame left in the game. The rendered block is thrown away; only the names of
    // what started matter here.
    while (game.FrameCount < ScriptFrames && RunFrame(game)) {
      sound.Frame(game.Events, game.State.GameMode, block.data());
      for (const char* name : sound.Started()) {
        // Started() names jingles too, and those are music, silent in the run this list is
        // compared with, so only names known as cues count. RunFrame has already moved FrameCount
        // on, hence the - 1. Two cues on one frame list that frame twice, which does no harm to
        // the peak checks.
        if (sound.FindCue(name) != nullptr) frames.push_back(game.FrameCount - 1);
      }
    }
    return frames;
  }
};

TEST_F(SoundEndToEnd, TheWavFileHoldsEachCueOnItsFrameAndNothingBefore) {
  const auto input = Script(ServeScript);
  const auto wavPath = dir.Path() / "run.wav";
  // The music is turned off because it would sound from the first frame and hide both the silence
  // before the first cue and the cues themselves.
  const auto run = Pomute(Headless("--input '" + input.string() + "' --music-volume 0 --audio-out '" +
                                   wavPath.string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const Wav wav = ReadWav(wavPath);
  EXPECT_EQ(wav.Rate, 48000);
  EXPECT_EQ(wav.Bits, 16);
  EXPECT_EQ(wav.Channels, 1);
  ASSERT_EQ(wav.Samples.size(), static_cast<size_t>(ScriptFrames * SamplesPerFrame));

  const auto cues = CueFrames();
  // Stops the test here if the list is short, since cues[0] is read next.
  ASSERT_GE(cues.size(), 4u) << "the choice, the start banner, the serve and some rebounds";
  EXPECT_EQ(cues[0], 30);  // the choice: the script's 31st frame
  EXPECT_EQ(PeakOf(wav, 0, cues[0]), 0) << "silence before the first cue";
  // The window is a single frame of 816 samples. For the first cue, samples 0 to 24479 must be
  // zero and the sound must begin within 24480 to 25295, so starting it a frame early or late
  // fails.
  for (const int64_t f : cues) EXPECT_GT(PeakOf(wav, f, f + 1), 300) << "a cue on frame " << f;
  // Strictly below full scale: a sample clipped at 32767 or -32768 would fail, as PeakOf widens to
  // int before taking the absolute value.
  EXPECT_LT(PeakOf(wav, 0, ScriptFrames), 32767);
}

TEST_F(SoundEndToEnd, TheMusicPlaysFromTheFirstFrame) {
  const auto wavPath = dir.Path() / "music.wav";
  ASSERT_EQ(Pomute(Headless("--frames 60 --audio-out '" + wavPath.string() + "'")).status, 0);
  const Wav wav = ReadWav(wavPath);
  ASSERT_EQ(wav.Samples.size(), 60u * SamplesPerFrame);
  // Two frames are 1632 samples, 34 ms at 48000 Hz, so the tune has to start at once and not fade
  // in slowly.
  EXPECT_GT(PeakOf(wav, 0, 2), 300);
}

// The title's loop as the game renders it: at the seam, where the tune
// starts again, the step between two samples is no larger than the tune's
// own steps elsewhere.
TEST_F(SoundEndToEnd, TheRenderedLoopIsSeamless) {
  std::vector<Tune> tunes;
  std::string error;
  ASSERT_TRUE(ReadTunes(testing::ReadFile(data / MusicFile), tunes, error)) << error;
  const Tune* title = FindTune(tunes, "title");
  ASSERT_NE(title, nullptr);
  // The tune's length is in samples and the music starts at sample 0, so this is the index of the
  // first sample of the second round.
  const auto seam = static_cast<size_t>(title->Length);
  // The division rounds down, which costs at most 815 samples of the 60 extra frames. With a
  // length of 1000000 it gives 1225 + 60 = 1285 frames, or 1048560 samples, 48560 of them past the
  // seam.
  const int64_t frames = static_cast<int64_t>(seam) / SamplesPerFrame + 60;
  const auto wavPath = dir.Path() / "loop.wav";
  ASSERT_EQ(Pomute(Headless("--frames " + std::to_string(frames) + " --audio-out '" + wavPath.string() + "'")).status,
            0);
  const Wav wav = ReadWav(wavPath);
  ASSERT_GT(wav.Samples.size(), seam + 4800);
  int within = 0;
  // The yardstick is the largest step between neighbours inside the first round, so the limit
  // follows the tune and needs no tuning when the music changes. The subtraction is done in int
  // and cannot overflow.
  for (size_t i = 1; i < seam; ++i) within = std::max(within, std::abs(wav.Samples[i] - wav.Samples[i - 1]));
  EXPECT_LE(std::abs(wav.Samples[seam] - wav.Samples[seam - 1]), within);
  // The last 50 frames begin at least nine frames after the seam, so what is heard there belongs
  // to the second round alone.
  EXPECT_GT(PeakOf(wav, frames - 50, frames), 300) << "the second round plays";
}

// Sound on, muted, or not made: the same game.
TEST_F(SoundEndToEnd, TheStateDumpAndPictureAreTheSameWithOrWithoutSound) {
  const auto input = Script(ServeScript);
  const std::string base = "--input '" + input.string() + "' --dump-state '" + (dir.Path() / "state.json").string() +
                           "' --screenshot '" + (dir.Path() / "shot.png").string() + "'";
  const auto wavPath = dir.Path() / "out.wav";
  std::string firstDump, firstShot;
  const std::string out = " --audio-out '" + wavPath.string() + "'";
  // The run without any sound option comes first and becomes the reference for the other four. All
  // of them write to the same dump, picture and sound paths.
  for (const std::string& extra : std::vector<std::string>{"", out, " --mute" + out, " --mute", " --volume 0"}) {
    const auto run = Pomute(Headless(base + extra));
    ASSERT_EQ(run.status, 0) << extra << ": " << run.err;
    const std::string dump = testing::ReadFile(dir.Path() / "state.json");
    const std::string shot = testing::ReadFile(dir.Path() / "shot.png");
    if (firstDump.empty()) {
      firstDump = dump;
      firstShot = shot;
      // An empty first dump would leave firstDump empty, and the next run would silently take over
      // as the reference.
      ASSERT_FALSE(dump.empty());
    }
    EXPECT_EQ(dump, firstDump) << extra;
    EXPECT_EQ(shot, firstShot) << extra;
    // Only the run that is both muted and written matches this text. Its file still has to cover
    // all 402 frames: muting changes the samples to zero, not their number.
    if (extra.find("--mute --audio-out") != std::string::npos) {
      const Wav muted = ReadWav(wavPath);
      EXPECT_EQ(muted.Samples.size(), static_cast<size_t>(ScriptFrames * SamplesPerFrame));
      EXPECT_EQ(PeakOf(muted, 0, ScriptFrames), 0) << "muted means silent";
    }
  }
}

TEST_F(SoundEndToEnd, RunsThatPartAtAFrameSoundTheSameUntilThen) {
  const auto one = dir.Path() / "one.wav";
  const auto two = dir.Path() / "two.wav";
  const auto first = Script("30 -\n1 Z\n70 -\n1 X\n300 -\n");
  ASSERT_EQ(Pomute(Headless("--input '" + first.string() + "' --audio-out '" + one.string() + "'")).status, 0);
  const auto second = Script("30 -\n1 Z\n70 -\n1 Z\n300 -\n");  // a bunt at frame 101 instead
  ASSERT_EQ(Pomute(Headless("--input '" + second.string() + "' --audio-out '" + two.string() + "'")).status, 0);
  const Wav a = ReadWav(one);
  const Wav b = ReadWav(two);
  // Needed before the comparisons below, which read b for as long as a lasts.
  ASSERT_EQ(a.Samples.size(), b.Samples.size());
  // 30 + 1 + 70 frames are common to both scripts, so the first 101 × 816 = 82416 samples must
  // match exactly.
  const auto parting = static_cast<std::ptrdiff_t>(101 * SamplesPerFrame);
  EXPECT_TRUE(std::equal(a.Samples.begin(), a.Samples.begin() + parting, b.Samples.begin()));
  // Without this check, two silent files or an ignored key would pass as well.
  EXPECT_FALSE(std::equal(a.Samples.begin() + parting, a.Samples.end(), b.Samples.begin() + parting));
}

TEST_F(SoundEndToEnd, ProblemsWithTheSoundAreNamedInOneLine) {
  // A broken music file: named with its line; the run goes on, silent.
  testing::WriteFile(data / MusicFile, "tune title loop\nA c d x\n");
  const auto wavPath = dir.Path() / "silent.wav";
  auto run = Pomute(Headless("--frames 20 --audio-out '" + wavPath.string() + "'"));
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("音楽.mml: line 2: unknown command 'x'; the game plays without sound\n"), std::string::npos)
      << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  const Wav silent = ReadWav(wavPath);
  // The file keeps its full length, 20 × 816 = 16320 samples, even though there is no sound to put
  // in it.
  EXPECT_EQ(silent.Samples.size(), 20u * SamplesPerFrame);
  EXPECT_EQ(PeakOf(silent, 0, 20), 0);
  // Headless without --audio-out never reads the sound.
  run = Pomute(Headless("--frames 5"));
  EXPECT_EQ(run.status, 0);
  // The music file is still the broken one here, so an empty error output shows that it was not
  // read.
  EXPECT_EQ(run.err, "");

  run = Pomute(Headless("--frames 5 --audio-out '" + (dir.Path() / "no/such/folder/x.wav").string() + "'"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write the sound"), std::string::npos) << run.err;
  run = Pomute("--audio-out x.wav");
  // Status 2 marks options that do not go together, where a sound that cannot be written gives 1.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--audio-out works only with --headless"), std::string::npos);
}

// The bytes of a WAV file's header fields.
uint32_t HeaderField(const std::string& bytes, size_t at) {
  // A field that is cut off reads as 0, so a short file fails the comparisons instead of being
  // read past its end.
  if (bytes.size() < at + 4) return 0;
  uint32_t v = 0;
  // The lowest byte comes first: 00 FB 04 00 in hex is 0x4FB00, or 326400, the sample bytes of a
  // 200-frame run.
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return v;
}

// Runs `command` in a shell, reading its standard output through a pipe
// as it comes.
std::string OutputThroughAPipe(const std::string& command, int& status) {
  std::string out;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  // `status` is left as it was when the shell cannot be started, so callers set it to -1
  // beforehand.
  if (pipe == nullptr) return out;
  char chunk[65536];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  const int raw = ::pclose(pipe);
  // pclose waits for the command to end. A command killed by a signal has no exit code and is
  // reported as -1.
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// --audio-out written as the recordings are: what stands at its path, and
// beside it, after a full disk, a kill, a link planted there, or with a
// pipe or a stream in its place.
TEST_F(SoundEndToEnd, TheSoundFileIsTrueAfterEveryFault) {
  constexpr int64_t kFrames = 200;
  const auto wavPath = dir.Path() / "run.wav";
  const std::string frames = "--frames " + std::to_string(kFrames) + " ";
  // The temporary files now standing beside run.wav, found by the start of their names; rfind with
  // position 0 matches only there.
  auto leftovers = [&] {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      if (entry.path().filename().string().rfind(TemporaryPrefix(wavPath), 0) == 0) found.push_back(entry.path());
    }
    return found;
  };
  // A header that counts every sample the file holds.
  auto headerIsTrue = [](const std::string& bytes) {
    // The field at 4 counts everything after its own first 8 bytes, the one at 40 the samples
    // alone. For 200 frames the file has 326444 bytes, and the fields must say 326436 and 326400.
    return bytes.size() >= 44 && HeaderField(bytes, 4) == bytes.size() - 8 && HeaderField(bytes, 40) == bytes.size() - 44;
  };
  ASSERT_EQ(Pomute(Headless(frames + "--audio-out '" + wavPath.string() + "'")).status, 0);
  // This undisturbed run is the reference: the cases below compare their output with it byte for
  // byte, which works because equal runs give equal sound.
  const std::string whole = testing::ReadFile(wavPath);
  ASSERT_EQ(whole.size(), 44 + 2 * kFrames * SamplesPerFrame);
  ASSERT_TRUE(headerIsTrue(whole));
  const std::string samples = whole.substr(44);

  const std::string exe = std::string("'") + POMUTE_EXECUTABLE + "' ";
  const auto victim = dir.Path() / "victim.txt";
  const auto fifo = dir.Path() / "pipe.wav";
  // Each check is a function of its own, so a failed ASSERT leaves only that case and the loop
  // goes on to the next.
  const struct {
    const char* name;
    std::function<void()> check;
  } cases[] = {
      {"a file-size limit",
       [&] {
         // 32 KiB in sh's 512-byte blocks: less than a second of sound.
         const auto run = Pomute(Headless(frames + "--audio-out '" + wavPath.string() + "'"), "ulimit -f 64; ");
         EXPECT_EQ(run.status, 1);
         // 64 × 512 = 32768 bytes, less the 44 of the header, hold 16362 samples: 0.34 s at 48000
         // Hz, printed as 0.3.
         EXPECT_NE(run.err.find("File too large; the sound stops after 0.3 s"), std::string::npos) << run.err;
         EXPECT_NE(run.err.find("cannot write the sound"), std::string::npos) << run.err;
         const std::string bytes = testing::ReadFile(wavPath);
         // The shortened sound still ends up at its final path, with a header that counts what was
         // written and no temporary file left beside it.
         EXPECT_TRUE(headerIsTrue(bytes)) << bytes.size();
         EXPECT_GT(bytes.size(), 32000u);
         EXPECT_EQ(bytes.substr(44), samples.substr(0, bytes.size() - 44));
         EXPECT_TRUE(leftovers().empty());
       }},
      {"kill -9, then another run",
       [&] {
         // Far more frames than can be played in the one second before the kill, so the run is
         // always caught while writing.
         Pomute(Headless("--frames 100000000 --audio-out '" + wavPath.string() + "'"), "exec timeout -s KILL 1 ");
         // The sound is written under a temporary name, so a killed run leaves nothing at the path
         // itself.
         EXPECT_FALSE(std::filesystem::exists(wavPath));
         ASSERT_EQ(leftovers().size(), 1u);
         const auto left = leftovers()[0];
         const std::string bytes = testing::ReadFile(left);
         // The samples are written before the header that counts them.
         EXPECT_GT(HeaderField(bytes, 40), 0u);
         // The kill can fall between writing samples and updating the header, so the header may
         // count fewer samples than the file holds, never more.
         EXPECT_LE(HeaderField(bytes, 40), bytes.size() - 44);
         // The 36 is the part of the 44-byte header that follows the first 8 bytes.
         EXPECT_EQ(HeaderField(bytes, 4), HeaderField(bytes, 40) + 36);
         // Both runs start alike and get no input, so the long one begins with the very samples of
         // the short one. It must have written at least 200 frames before it was killed.
         EXPECT_EQ(bytes.substr(44, samples.size()), samples);
         // Makes the leftover a minute old before the next run finds it.
         std::filesystem::last_write_time(left, std::filesystem::last_write_time(left) - std::chrono::minutes(1));
         const auto run = Pomute(Headless(frames + "--audio-out '" + wavPath.string() + "'"));
         EXPECT_EQ(run.status, 0);
         const auto kept = RecoveredName(wavPath, 1, ".wav");
         EXPECT_EQ(run.err, "pomute: --audio-out: " + left.filename().string() +
                                ", left unfinished by a game that did not end normally, is kept as " +
                                kept.filename().string() + "\n");
         // The leftover is kept under its new name byte for byte, its header included.
         EXPECT_EQ(testing::ReadFile(kept), bytes);
         EXPECT_EQ(testing::ReadFile(wavPath), whole);
       }},
      {"a link planted at the path",
       [&] {
         testing::WriteFile(victim, "not sound\n");
         std::filesystem::create_symlink(victim, wavPath);
         const auto run = Pomute(Headless(frames + "--audio-out '" + wavPath.string() + "'"));
         EXPECT_EQ(run.status, 1);
         EXPECT_NE(run.err.find("is a link, not a file"), std::string::npos) << run.err;
         // The run must refuse the link and leave the file it points to unchanged.
         EXPECT_EQ(testing::ReadFile(victim), "not sound\n");
         EXPECT_TRUE(leftovers().empty());
       }},
      {"the standard output, a pipe",
       [&] {
         int status = -1;
         const std::string bytes =
             OutputThroughAPipe(exe + Headless(frames + "--audio-out /dev/stdout") + " 2>'" +
                                    (dir.Path() / "err.txt").string() + "'",
                                status);
         EXPECT_EQ(status, 0);
         EXPECT_EQ(testing::ReadFile(dir.Path() / "err.txt"), "");
         // A pipe cannot be wound back to fill in the sizes at the end, so both fields keep the
         // mark for an unknown length.
         EXPECT_EQ(HeaderField(bytes, 4), WavWriter::UnknownLength);
         EXPECT_EQ(HeaderField(bytes, 40), WavWriter::UnknownLength);
         // substr throws when its start lies past the end; the min turns too short an output into
         // a failed comparison.
         EXPECT_EQ(bytes.substr(std::min<size_t>(44, bytes.size())), samples);
       }},
      {"a named pipe",
       [&] {
         ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
         int status = -1;
         std::string bytes;
         // Opening a named pipe for reading waits for a writer, so cat needs a thread beside the
         // game; run first in this thread, it would wait forever.
         std::thread reader([&] { bytes = OutputThroughAPipe("cat '" + fifo.string() + "'", status); });
         const auto run = Pomute(Headless(frames + "--audio-out '" + fifo.string() + "'"));
         // The thread writes `bytes` and `status` through references, so neither may be read
         // before the join.
         reader.join();
         EXPECT_EQ(run.status, 0) << run.err;
         EXPECT_EQ(HeaderField(bytes, 40), WavWriter::UnknownLength);
         EXPECT_EQ(bytes.substr(std::min<size_t>(44, bytes.size())), samples);
       }},
      {"a named pipe whose reader quits",
       [&] {
         // The reader takes a little of the sound and goes: the game says so
         // and ends with its recording whole.
         const auto quits = dir.Path() / "quits.wav";
         // The loop's clearing does not cover this name, and mkfifo fails if something already
         // stands there.
         std::filesystem::remove(quits);
         ASSERT_EQ(::mkfifo(quits.c_str(), 0600), 0);
         int status = -1;
         // 4000 bytes are the header and 1978 samples, under three frames, so most of the sound is
         // still to come when the reader closes its end.
         std::thread reader([&] { OutputThroughAPipe("head -c 4000 '" + quits.string() + "'", status); });
         const auto recording = dir.Path() / "rec.txt";
         const auto run = Pomute(Headless(frames + "--audio-out '" + quits.string() + "' --record '" +
                                          recording.string() + "'"));
         reader.join();
         // Status 1 also shows that the game ended by itself and was not killed by the signal a
         // broken pipe raises.
         EXPECT_EQ(run.status, 1);
         // Said when it happens, as any failed write of the sound is, and
         // again at the end.
         EXPECT_NE(run.err.find("Broken pipe; the sound stops after"), std::string::npos) << run.err;
         EXPECT_NE(run.err.find("cannot write the sound"), std::string::npos) << run.err;
         InputScript played;
         std::string error;
         ASSERT_TRUE(played.Load(recording, error)) << error;
         // Losing the sound must not shorten the game: all 200 frames are in the recording.
         EXPECT_EQ(played.TotalFrames(), kFrames);
       }},
      {"the standard output, a file",
       [&] {
         const auto run = Pomute(Headless(frames + "--audio-out /dev/stdout"));
         EXPECT_EQ(run.status, 0) << run.err;
         // Unlike a pipe, a file can be wound back, so here the sizes must be filled in.
         EXPECT_TRUE(headerIsTrue(run.out));
         EXPECT_EQ(run.out.substr(std::min<size_t>(44, run.out.size())), samples);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts without the files of the one before: the kill case expects no run.wav, and
    // create_symlink and mkfifo fail on a path that is taken. Removing the planted link removes
    // the link, not its target.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("run.wav", 0) == 0 || name == "victim.txt" || name == "pipe.wav")
        std::filesystem::remove(entry.path());
    }
    c.check();
  }
}

}  // namespace
}  // namespace pomute
