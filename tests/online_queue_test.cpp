// The games kept for the online score board: each one sent once in the
// order played, removed when the server takes or refuses it, kept when the
// server cannot be reached, and the server's answers read as it gives them.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "online/submission_queue.h"

namespace pomute {
namespace {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pomute-online-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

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
  std::deque<SendAnswer> Answers;
  std::vector<std::string> Bodies;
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
  SubmissionQueue queue(dir.Path() / "queue");
  std::string error;
  std::vector<std::string> tickets;
  for (int i = 1; i <= 4; ++i) tickets.push_back(queue.Keep(Game("P" + std::to_string(i), i * 100), error));
  ASSERT_EQ(error, "");
  EXPECT_EQ(queue.Waiting(), tickets);

  FakeServer server;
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
  EXPECT_NE(server.Bodies[0].find("\"secret\":\"s3cr3t\""), std::string::npos);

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
  EXPECT_EQ(kept.find("secret"), std::string::npos);
  Submission back;
  ASSERT_TRUE(ReadSubmission(kept, back));
  EXPECT_EQ(back, Game("ME", 5, "2027-01-01"));

  WriteFile(dir.Path() / ticket, kept.substr(0, kept.size() / 2));
  FakeServer server;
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
  const SendAnswer taken = ReadAnswer(200, cases[0].Body);
  EXPECT_EQ(taken.Id, "e7");
  EXPECT_EQ(taken.Score, 1234);
  EXPECT_EQ(taken.RankAll, 3);
  EXPECT_EQ(taken.RankWeek, 2);
  EXPECT_EQ(taken.RankDay, 1);
}

}  // namespace
}  // namespace pomute
