// The games kept for the online score board: each one sent once in the
// order played, removed when the server takes or refuses it, kept when the
// server cannot be reached, and the server's answers read as it gives them.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <deque>
#include <map>
#include <fstream>
#include <sstream>

#include "online/daily_seed.h"
#include "online/submission_queue.h"
#include "platform/headless_platform.h"

namespace pomute {
namespace {

// A fresh directory under the system's temporary one, removed with all it holds when the test
// ends, so that no test sees the files of another.
class ScratchDir {
 public:
  ScratchDir() {
    // mkdtemp writes the chosen name over the six X's in place, so it needs a buffer it may change
    // and not a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "pomute-online-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    // With an error code, a failed removal is passed over instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Binary, so the bytes come back as they lie on the disk, without any change of line ends.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Mode and recording are the same for each game; name, claimed score and day are what tell them
// apart when whole games are compared.
Submission Game(const std::string& name, int64_t claimed, const std::string& daily = "") {
  return Submission{"stages", name, "seed 7\nframe 1\n", claimed, daily};
}

SendAnswer Answer(SendAnswer::Kind kind, const std::string& reason = "") {
  SendAnswer a;
  a.What = kind;
  a.Reason = reason;
  return a;
}

// A server that gives the answers it was handed, one a game, and notes the
// bodies it was sent.
struct FakeServer {
  // One is used up by each send and there is no check for an empty list, so a test must hand over
  // at least as many as the queue will send.
  std::deque<SendAnswer> Answers;
  std::vector<std::string> Bodies;
  // The sender keeps a pointer to this server, which must outlive it. The body is noted before the
  // answer is given, so Bodies counts unanswered sends too.
  SubmissionSender Sender() {
    return [this](const std::string& body) {
      Bodies.push_back(body);
      SendAnswer a = Answers.front();
      Answers.pop_front();
      return a;
    };
  }
};

TEST(SubmissionQueue, SendsInOrderRemovesWhatIsAnsweredAndKeepsTheRestWhileTheServerIsDown) {
  ScratchDir dir;
  // A directory that does not exist yet, so the queue has to make it.
  SubmissionQueue queue(dir.Path() / "queue");
  std::string error;
  std::vector<std::string> tickets;
  for (int i = 1; i <= 4; ++i) tickets.push_back(queue.Keep(Game("P" + std::to_string(i), i * 100), error));
  ASSERT_EQ(error, "");
  EXPECT_EQ(queue.Waiting(), tickets);

  FakeServer server;
  // Three answers for four games. Accepted and refused both take a game off the queue; the
  // unreachable one must end the round, so P4 is not tried and no fourth answer is needed.
  server.Answers = {Answer(SendAnswer::Kind::Accepted), Answer(SendAnswer::Kind::Refused, "the score is not 200"),
                    Answer(SendAnswer::Kind::Unreachable, "no answer")};
  const std::vector<SentGame> sent = queue.SendWaiting(server.Sender(), "s3cr3t");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].Ticket, tickets[0]);
  EXPECT_EQ(sent[0].Game, Game("P1", 100));
  EXPECT_EQ(sent[1].Answer.Reason, "the score is not 200");
  EXPECT_EQ(sent[2].Answer.What, SendAnswer::Kind::Unreachable);
  // The one the server never answered, and the one after it, still wait.
  EXPECT_EQ(queue.Waiting(), (std::vector<std::string>{tickets[2], tickets[3]}));
  // The secret is put into the body when sending, from the argument of SendWaiting, and is no part
  // of the kept game.
  EXPECT_NE(server.Bodies[0].find("\"secret\":\"s3cr3t\""), std::string::npos);

  // The next round starts with P3, the game that got no answer, and goes on in the old order.
  server.Answers = {Answer(SendAnswer::Kind::Accepted), Answer(SendAnswer::Kind::Accepted)};
  const std::vector<SentGame> later = queue.SendWaiting(server.Sender(), "s3cr3t");
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0].Game, Game("P3", 300));
  EXPECT_EQ(later[1].Game, Game("P4", 400));
  EXPECT_TRUE(queue.Waiting().empty());
}

TEST(SubmissionQueue, AFileThatHoldsNoGameIsSetAsideAndTheSecretIsNeverKept) {
  ScratchDir dir;
  SubmissionQueue queue(dir.Path());
  std::string error;
  const std::string ticket = queue.Keep(Game("ME", 5, "2027-01-01"), error);
  const std::string kept = ReadFile(dir.Path() / ticket);
  // Not even the field's name may be in the file, so a secret written under that name would be
  // caught whatever its value.
  EXPECT_EQ(kept.find("secret"), std::string::npos);
  Submission back;
  ASSERT_TRUE(ReadSubmission(kept, back));
  EXPECT_EQ(back, Game("ME", 5, "2027-01-01"));

  // Half the file is no longer a whole submission, as after a write that was cut short.
  WriteFile(dir.Path() / ticket, kept.substr(0, kept.size() / 2));
  FakeServer server;
  // The server has no answers to give, so this works only if the broken file is refused by the
  // queue itself, before the sender is called.
  const std::vector<SentGame> sent = queue.SendWaiting(server.Sender(), "x");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Answer.What, SendAnswer::Kind::Refused);
  EXPECT_TRUE(server.Bodies.empty());
  EXPECT_TRUE(queue.Waiting().empty());
}

TEST(SubmissionQueue, ReadsTheServersAnswers) {
  struct Case {
    long Status;
    std::string Body;
    SendAnswer::Kind Want;
    std::string Reason;
  };
  // The kind decides what becomes of the game: refused drops it, unreachable keeps it for another
  // try. So 400, 413 and 422 are final, while 429, 503 and a 200 that does not accept are not. The
  // server's own reason is used where the body gives one; otherwise the text is made from the
  // status, as in "refused (413)".
  const std::vector<Case> cases = {
      {200, R"({"accepted":true,"id":"e7","score":1234,"rank":{"all":3,"week":2,"day":1}})",
       SendAnswer::Kind::Accepted, ""},
      {422, R"({"accepted":false,"reason":"the replay scores 1200, not 1234"})", SendAnswer::Kind::Refused,
       "the replay scores 1200, not 1234"},
      {400, "not json", SendAnswer::Kind::Refused, "refused (400)"},
      {413, "", SendAnswer::Kind::Refused, "refused (413)"},
      {200, R"({"accepted":false})", SendAnswer::Kind::Unreachable, "the server answered 200"},
      {429, "", SendAnswer::Kind::Unreachable, "the server answered 429"},
      {503, "", SendAnswer::Kind::Unreachable, "the server answered 503"},
      {0, "", SendAnswer::Kind::Unreachable, "no answer"},
  };
  for (const Case& c : cases) {
    const SendAnswer a = ReadAnswer(c.Status, c.Body);
    EXPECT_EQ(a.What, c.Want) << c.Status << " " << c.Body;
    EXPECT_EQ(a.Reason, c.Reason) << c.Status << " " << c.Body;
  }
  // Reads the first case again for its other fields, so the accepted answer has to stay first in
  // the list.
  const SendAnswer taken = ReadAnswer(200, cases[0].Body);
  EXPECT_EQ(taken.Id, "e7");
  EXPECT_EQ(taken.Score, 1234);
  EXPECT_EQ(taken.RankAll, 3);
  EXPECT_EQ(taken.RankWeek, 2);
  EXPECT_EQ(taken.RankDay, 1);
  EXPECT_EQ(taken.RankDaily, 0) << "no day's game";
  // Id and score are left out here, and the day's rank is still read.
  EXPECT_EQ(ReadAnswer(200, R"({"accepted":true,"rank":{"all":9,"daily":2}})").RankDaily, 2);
}

}  // namespace
}  // namespace pomute

namespace pomute {
namespace {

TEST(DailySeed, ReadsTheBoardsAnswerOrSaysWhatIsWrongInOneLine) {
  struct Case {
    long Status;
    std::string Body;
    std::string Error;  // empty: the day's seed
  };
  // The status is judged before the body: the 503 carries a good date and seed and is still an
  // error. The seed must be a number that fits 32 unsigned bits, so 4294967295 is taken and
  // 4294967296, one more, is not.
  const std::vector<Case> cases = {
      {200, R"({"date":"2027-03-04","seed":4294967295})", ""},
      {0, "", "the board cannot be reached"},
      {503, R"({"date":"2027-03-04","seed":1})", "the board answers 503"},
      {200, "<html>", "the board's answer is not JSON"},
      {200, R"({"seed":1})", "the board's answer has no date"},
      {200, R"({"date":"4 March","seed":1})", "the board's answer has no date"},
      {200, R"({"date":"2027-03-04"})", "the board's answer has no seed"},
      {200, R"({"date":"2027-03-04","seed":-1})", "the board's answer has no seed"},
      {200, R"({"date":"2027-03-04","seed":4294967296})", "the board's answer has no seed"},
      {200, R"({"date":"2027-03-04","seed":"7"})", "the board's answer has no seed"},
  };
  for (const Case& c : cases) {
    const DailyAnswer a = ReadDailyAnswer(c.Status, c.Body);
    // Got and Error go together: a seed was got exactly when there is no error text.
    EXPECT_EQ(a.Got, c.Error.empty()) << c.Body;
    EXPECT_EQ(a.Error, c.Error) << c.Body;
  }
  const DailyAnswer day = ReadDailyAnswer(200, cases[0].Body);
  EXPECT_EQ(day.Date, "2027-03-04");
  // The largest seed allowed, which would come out changed if it passed through a signed 32-bit
  // value.
  EXPECT_EQ(day.Seed, 4294967295u);
}

// A host the test presses the title's keys on.
class KeyHost final : public RunHost {
 public:
  // Handed over whole by the next TakeEvents and emptied by it, so a press put here is seen once.
  HostEvents Pending;
  std::map<int, bool> Keys;  // virtual keys held
  // Milliseconds that move only when Sleep is called, so the game's pace does not hang on the real
  // clock.
  int32_t Now = 0;
  bool BeginFrame() override { return true; }
  int32_t Clock() override { return Now; }
  double PreciseClock() override { return Now; }
  // At least 1 ms passes even for a shorter sleep: 500 becomes 1, 16667 becomes 16. Without that,
  // a run sleeping in small pieces until a given time would never reach it.
  void Sleep(int32_t microseconds) override { Now += std::max(1, microseconds / 1000); }
  // INT16_MIN has just the top bit set, the bit by which Windows key states mark a key as down.
  int16_t KeyState(int vk) override { return Keys[vk] ? INT16_MIN : 0; }
  JoystickReading QueryJoystick(int) override { return JoystickReading{167, 0, 0, 0}; }
  // Pictures are really loaded, by the headless platform, since the run needs the game's data to
  // start.
  bool LoadBitmap(const std::filesystem::path& path, Surface& out, std::string& error) override {
    return inner_.LoadBitmap(path, out, error);
  }
  void Present(const Screen&) override {}
  HostEvents TakeEvents() override { return std::exchange(Pending, HostEvents{}); }

 private:
  HeadlessPlatform inner_;
};

// The daily key in the window: at once on the day's seed known, after a
// fetch (said to wait) on a seed of another day, and saying why when the
// board gives none.
TEST(DailySeed, TheDailyKeyStartsTheDaysGameOnTheSeedOrSaysWhyNot) {
  ScratchDir dir;
  KeyHost host;
  SoundSettings silent;
  pomute::Run run(host);
  RunSetup setup;
  setup.ProgramDir = POMUTE_DATA_DIR;
  setup.SaveDir = dir.Path();
  // Unlike the board's seeds 11 and 12, so the tape's seed shows which one a game was started on.
  setup.Seed = 7;
  setup.Sound = &silent;
  std::string error;
  ASSERT_EQ(run.Start(std::move(setup), error), 0) << error;

  // Guards the answers and the count, which the fetch changes on a thread other than the test's.
  std::mutex lock;
  std::deque<DailyAnswer> answers = {ReadDailyAnswer(200, R"({"date":"2027-03-04","seed":11})"),
                                     ReadDailyAnswer(200, R"({"date":"2027-03-05","seed":12})"),
                                     ReadDailyAnswer(0, "")};
  int fetched = 0;
  std::atomic<bool> held{false};  // the board is slow to answer while set
  // Declared after all that it captures by reference, so it is destroyed before them.
  DailySeedFetch fetch([&] {
    while (held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard<std::mutex> hold(lock);
    ++fetched;
    DailyAnswer a = answers.front();
    answers.pop_front();
    return a;
  });
  std::string today = "2027-03-04";
  // The day is asked for through the lambda, so assigning to today is enough to move on to another
  // day.
  DailyKey key(run, fetch, [&] { return today; });
  // AfterStep follows each step, as the key does its work there, between the frames of the run. A
  // failed ASSERT leaves only this lambda, not the test.
  const auto step = [&] {
    ASSERT_EQ(run.Step(), RunStep::Ran);
    key.AfterStep();
  };
  // Until the fetch made at start has come.
  for (int i = 0; i < 400 && !key.Known(); ++i) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(key.Known());
  const auto press = [&] {
    host.Pending.Press(GameKey::Daily);
    step();
  };
  // The day's game starts, and is left for the title from the menu.
  const auto leave = [&] {
    for (int i = 0; i < 10; ++i) step();
    ASSERT_EQ(run.Player().State.GameMode, ModeStages);
    // Esc opens the menu, Down goes to its second row and Z chooses it. Each key is held for one
    // step and let go for one, so that the next counts as a new press.
    for (const int vk : {VkEscape, VkDown, VkZ}) {
      host.Keys[vk] = true;
      step();
      host.Keys.clear();
      step();
    }
    for (int i = 0; i < 10; ++i) step();
    ASSERT_EQ(run.Player().State.GameMode, ModeTitle);
  };
  press();
  EXPECT_EQ(run.DailyDate(), "2027-03-04");
  EXPECT_EQ(run.Tape()->Seed(), 11u);
  EXPECT_EQ(run.TheOverlay().TitleNote(), "");
  leave();

  // The next day: fetched again, waited for, then played.
  today = "2027-03-05";
  // Set before the press, so the answer cannot come before the waiting note has been looked at.
  held = true;
  press();
  EXPECT_EQ(run.TheOverlay().TitleNote(), Say(Words::DailyWaiting, Language::Japanese));
  step();
  EXPECT_EQ(run.DailyDate(), "") << "nothing starts before the seed comes";
  held = false;
  for (int i = 0; i < 400 && run.DailyDate() != today; ++i) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(run.DailyDate(), "2027-03-05");
  EXPECT_EQ(run.Tape()->Seed(), 12u);
  leave();

  // No seed to be had: the title says why, and the game is as it was.
  today = "2027-03-06";
  press();
  // The note is the failure text followed by the error that ReadDailyAnswer gives for status 0.
  const std::string failed = std::string(Say(Words::DailyFailed, Language::Japanese)) + "the board cannot be reached";
  for (int i = 0; i < 400 && run.TheOverlay().TitleNote() != failed; ++i) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(run.TheOverlay().TitleNote(), failed);
  // Still the seed of the last day's game, so the failed fetch started nothing.
  EXPECT_EQ(run.Tape()->Seed(), 12u);
  std::lock_guard<std::mutex> hold(lock);
  // One fetch at the start and one for each of the two later days; the first press used the seed
  // already known.
  EXPECT_EQ(fetched, 3);
}

}  // namespace
}  // namespace pomute
