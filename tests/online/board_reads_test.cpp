// The window's reads of the online board: each GET made in the background
// and its answer taken once, an answer no longer wanted dropped, and a
// server out of reach answering with status 0.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <thread>

#include "online/board_reads.h"

namespace pomute {
namespace {

// Polls up to 500 times with 10 ms between tries, so an answer has about five seconds to arrive;
// `status` and `body` count only when this returns true.
bool TakeWithin(BoardReads& reads, int request, long& status, std::string& body) {
  for (int i = 0; i < 500; ++i) {
    if (reads.Take(request, status, body)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(BoardReads, EachAnswerIsTakenOnceAndOneForgottenIsDropped) {
  httplib::Server server;
  server.Get("/api/boards/count", [](const httplib::Request& q, httplib::Response& r) {
    // The period is echoed back, so the body shows which request an answer belongs to.
    r.set_content(R"({"period":")" + q.get_param_value("period") + R"(","entries":[]})", "application/json");
  });
  server.Get("/api/entries/7/recording", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("# --seed 12\n1 -\n", "text/plain");
  });
  // The system picks a free port, known before the serving thread starts.
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });

  {
    // This base ends in a slash and the one further down does not; the handlers match only if the
    // join leaves a single slash.
    BoardReads reads("http://127.0.0.1:" + std::to_string(port) + "/");
    const int board = reads.Get("/api/boards/count?period=week");
    const int forgotten = reads.Get("/api/boards/count?period=day");
    reads.Forget(forgotten);
    const int recording = reads.Get("/api/entries/7/recording");
    // Entry 8 has no handler, so the server itself answers 404, unlike the 0 of a server out of
    // reach.
    const int missing = reads.Get("/api/entries/8/recording");
    long status = 0;
    std::string body;
    ASSERT_TRUE(TakeWithin(reads, board, status, body));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, R"({"period":"week","entries":[]})");
    EXPECT_FALSE(reads.Take(board, status, body)) << "taken once";
    ASSERT_TRUE(TakeWithin(reads, recording, status, body));
    EXPECT_EQ(body, "# --seed 12\n1 -\n");
    ASSERT_TRUE(TakeWithin(reads, missing, status, body));
    EXPECT_EQ(status, 404);
    EXPECT_FALSE(reads.Take(forgotten, status, body));
  }
  // Stopping makes the listening call return, without which the join would wait forever.
  server.stop();
  serving.join();

  // Nobody listens there now.
  BoardReads reads("http://127.0.0.1:" + std::to_string(port));
  const int board = reads.Get("/api/boards/count?period=all");
  // Neither starting value is an expected one, so the checks pass only if Take overwrites both.
  long status = -1;
  std::string body = "left over";
  ASSERT_TRUE(TakeWithin(reads, board, status, body));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(body, "");
}

}  // namespace
}  // namespace pomute
