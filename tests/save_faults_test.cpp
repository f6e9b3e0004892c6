// The small saved files (a mode's best score, the continue points, the
// settings) under the faults a player's machine can throw at a save: a
// file-size limit, kill -9 at any moment, a stop signal while a game ends,
// a named pipe held open in the file's place. After each, the file holds
// exactly what it held before or exactly what a save wrote (never torn,
// never empty, never lost), and nothing is left beside it but what a
// killed save may leave: one temporary file of the save's own naming,
// which a later save clears once it is old.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "bounded_run.h"
#include "platform/stop_signals.h"
#include "settings/settings_store.h"
#include "shell/atomic_file.h"
#include "shell/best_score.h"
#include "shell/game.h"
#include "shell/stages_reached.h"
#include "test_support.h"

namespace pomute {
namespace {

using Path = std::filesystem::path;

// One of the outputs: where it lives under a program folder, the bytes it
// is prepared with, the save a game makes (its `i`th, each one different
// from the one before), and whether some bytes are exactly what a save of
// it writes.
struct Output {
  const char* Name;
  const char* File;
  std::string Old;
  std::function<bool(const Path& dir, int i)> Save;  // true when the file was written
  std::function<bool(const std::string& bytes)> WrittenBySave;
};

bool KnownKey(const std::string& name) { return name != "Nokey"; }

// A number in 1..limit right after `prefix`, and then exactly `suffix`.
bool HoldsNumber(const std::string& bytes, const std::string& prefix, const std::string& suffix, int limit) {
  if (bytes.size() <= prefix.size() + suffix.size() || bytes.compare(0, prefix.size(), prefix) != 0 ||
      bytes.compare(bytes.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  const std::string digits = bytes.substr(prefix.size(), bytes.size() - prefix.size() - suffix.size());
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0')
    return false;
  const int n = std::stoi(digits);
  return n >= 1 && n <= limit;
}

// The bytes of a plain file; nothing for anything else (a named pipe is
// never opened).
std::string ReadPlain(const Path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  return testing::ReadFile(path);
}

constexpr int kOldBest = 500;

std::vector<Output> Outputs() {
  return {
      {"best score", "user_data/打点王.txt", BestScoreText(kOldBest),
       [](const Path& dir, int i) {
         GameState s;
         s.GameMode = ModeStages;
         s.Player.Score = kOldBest + i;  // each save beats the one before
         return SaveBestScore(s, dir);
       },
       [](const std::string& bytes) { return HoldsNumber(bytes, "", "\r\n", 1 << 30) && bytes != BestScoreText(kOldBest); }},
      {"continue points", "user_data/つづき.txt", "extra 4\r\nstages 9\r\n# mine\r\n",
       [](const Path& dir, int i) {
         testing::FakePlatform machine;
         Game game(machine, dir);
         const Path path = dir / StagesReachedFile;
         const std::string before = ReadPlain(path);
         // Stages 2..8 in turn: every save changes the file.
         NoteStageReached(game, ModeStages, static_cast<int16_t>(1 + i % 7), false);
         return ReadPlain(path) != before;
       },
       // Below stage 9 the file keeps the 9 it held as the highest reached.
       [](const std::string& bytes) {
         return HoldsNumber(bytes, "extra 4\r\nstages ", "\r\n# mine\r\n", 8) ||
                HoldsNumber(bytes, "extra 4\r\nstages ", "\r\n# mine\r\nhighest stages 9\r\n", 8);
       }},
      {"settings", "pomute/settings.ini", "# mine\n[sound]\nvolume = 100\n",
       [](const Path& dir, int i) {
         std::string error;
         SettingsStore store(dir / "pomute" / "settings.ini", KnownKey, error);
         return store.Change([&](Settings& s) { s.Sound.Volume = 1 + i % 99; });
       },
       [](const std::string& bytes) { return HoldsNumber(bytes, "# mine\n[sound]\nvolume = ", "\n", 99); }},
  };
}

std::set<std::string> Names(const Path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The names beside the file that are not the file: only temporary files of
// the save's own naming are allowed there.
std::vector<std::string> Leftovers(const Path& file, std::string& strange) {
  std::vector<std::string> left;
  const std::string prefix = TemporaryPrefix(file);
  for (const std::string& name : Names(file.parent_path())) {
    if (name == file.filename().string()) continue;
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
      left.push_back(name);
    else
      strange += name + " ";
  }
  return left;
}

enum class Fault { FileSizeLimit, Kill9, StopSignal, PipeHeldOpen };

struct Case {
  Fault What;
  const char* Name;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

class SaveFaults : public ::testing::TestWithParam<std::tuple<Case, int>> {
 protected:
  testing::ScratchDir dir;
  Output out = Outputs()[static_cast<size_t>(std::get<1>(GetParam()))];
  Path file = dir.Path() / out.File;

  void SetUp() override { testing::WriteFile(file, out.Old); }

  // Whatever a fault left, the file is what it was or what a save wrote.
  void ExpectWhole(const std::string& when) {
    const std::string bytes = testing::ReadFile(file);
    EXPECT_TRUE(bytes == out.Old || out.WrittenBySave(bytes)) << when << ": " << out.Name << " holds [" << bytes << "]";
  }

  // Saves in a loop in a child process (save `first`, `first`+1, ...),
  // which gets `signal` after a random moment; returns how the child ended.
  int SavesEndedBy(int signal, int first, std::mt19937& random, bool catchStopSignals) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (catchStopSignals) CatchStopSignals();
      for (int i = first; i < first + 100000; ++i) {
        // As the game does: a stop signal ends it between frames, never
        // inside a save.
        if (StopSignal() != 0) EndBySignal(StopSignal());
        out.Save(dir.Path(), i);
      }
      ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 15000)(random)));
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
  }
};

TEST_P(SaveFaults, TheFileIsTheOldOrTheNewAndNothingStrayIsLeft) {
  const Case c = std::get<0>(GetParam());
  std::string strange;
  switch (c.What) {
    case Fault::FileSizeLimit: {
      // The limit binds root too. The game ignores SIGXFSZ, so the write
      // fails instead of ending it.
      const auto run = testing::RunBounded([&] { return out.Save(dir.Path(), 1) ? "written" : "not written"; },
                                           std::chrono::seconds(5), [] {
                                             std::signal(SIGXFSZ, SIG_IGN);
                                             const rlimit one{1, 1};
                                             ::setrlimit(RLIMIT_FSIZE, &one);
                                           });
      ASSERT_TRUE(run.Finished);
      EXPECT_EQ(run.Result, "not written");
      EXPECT_NE(run.Err.find("File too large"), std::string::npos) << run.Err;
      EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
      EXPECT_EQ(testing::ReadFile(file), out.Old);
      EXPECT_TRUE(Leftovers(file, strange).empty()) << "a failed save removes its temporary file";
      break;
    }
    case Fault::Kill9:
    case Fault::StopSignal: {
      const bool stop = c.What == Fault::StopSignal;
      std::mt19937 random(25);
      constexpr int kRounds = 12;
      for (int round = 0; round < kRounds; ++round) {
        const int status = SavesEndedBy(stop ? SIGTERM : SIGKILL, 1 + round * 100000, random, stop);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saves ended before the signal came";
        EXPECT_EQ(WTERMSIG(status), stop ? SIGTERM : SIGKILL);
        ExpectWhole("after round " + std::to_string(round));
        const auto left = Leftovers(file, strange);
        if (stop) {
          // The save under way when the signal came was finished.
          EXPECT_TRUE(left.empty()) << "round " << round << ": " << left.front();
        } else {
          // Killed mid-save, one temporary file may stand; no save clears
          // it while it is young (it could be another game's, just made).
          EXPECT_LE(left.size(), static_cast<size_t>(round + 1)) << "round " << round;
        }
      }
      // Old leftovers go at the next save, which writes the file whole.
      for (const std::string& name : Leftovers(file, strange)) {
        std::filesystem::last_write_time(file.parent_path() / name, std::filesystem::file_time_type::clock::now() -
                                                                         StrayTemporaryAge - std::chrono::minutes(1));
      }
      const auto run = testing::RunBounded([&] {
        // Two saves, so that one surely changes the file.
        const bool first = out.Save(dir.Path(), 7 * kRounds * 100000 + 1);
        const bool second = out.Save(dir.Path(), 7 * kRounds * 100000 + 2);
        return first || second ? "written" : "not written";
      });
      ASSERT_TRUE(run.Finished);
      EXPECT_EQ(run.Result, "written") << run.Err;
      EXPECT_TRUE(out.WrittenBySave(testing::ReadFile(file))) << testing::ReadFile(file);
      EXPECT_TRUE(Leftovers(file, strange).empty());
      break;
    }
    case Fault::PipeHeldOpen: {
      // A named pipe in the file's place, held open at both ends: the save
      // neither waits on it nor replaces it.
      std::filesystem::remove(file);
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
      const int held = ::open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(held, 0);
      const auto run = testing::RunBounded([&] { return out.Save(dir.Path(), 1) ? "written" : "not written"; });
      ::close(held);
      ASSERT_TRUE(run.Finished) << "the save waited on the pipe";
      EXPECT_EQ(run.Result, "not written");
      EXPECT_NE(run.Err.find("named pipe"), std::string::npos) << run.Err;
      EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
      struct stat st {};
      ASSERT_EQ(::lstat(file.c_str(), &st), 0);
      EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
      EXPECT_TRUE(Leftovers(file, strange).empty());
      break;
    }
  }
  EXPECT_EQ(strange, "") << "files left beside " << out.Name;
}

const Case kFaults[] = {
    {Fault::FileSizeLimit, "FileSizeLimit"},
    {Fault::Kill9, "Kill9MidSave"},
    {Fault::StopSignal, "StopSignalWhileSaving"},
    {Fault::PipeHeldOpen, "NamedPipeHeldOpen"},
};

std::string CaseName(const ::testing::TestParamInfo<SaveFaults::ParamType>& info) {
  static const char* const outputs[] = {"Best", "Continue", "Settings"};
  return std::string(std::get<0>(info.param).Name) + "_" + outputs[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(FaultByOutput, SaveFaults,
                         ::testing::Combine(::testing::ValuesIn(kFaults), ::testing::Values(0, 1, 2)), CaseName);

}  // namespace
}  // namespace pomute
