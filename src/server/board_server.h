// pomute-server's HTTP side: the score board's API, its limits, its
// metrics and the browser game's site, over a replayer and a store.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pomute::server {

struct ServerOptions {
  std::string Host = "127.0.0.1";
  int Port = 8080;                  // 0: any free port (the one taken is printed)
  std::filesystem::path Data;       // the program folder whose boards and enemies it plays
  std::string Database = "scores.db";
  std::filesystem::path Site;       // served from / when given
  int Workers = 0;                  // replays at once; 0: one per core
  int Queue = 0;                    // replays waiting for a worker; 0: four per worker
  std::filesystem::path NamesRefused;
  int LimitSubmissions = 30;        // per address and minute
  int LimitReads = 600;             // per address and minute
  std::vector<std::string> AllowOrigins;
  bool AllowRoot = false;
  bool ForwardedFor = false;        // the client's address from X-Forwarded-For (behind a proxy)
};

// What the command line gives; nothing with `error` (or `help` set).
std::unique_ptr<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error,
                                                  bool& help);
std::string ServerUsage();

// Runs until `stop` turns true; the exit status.
int RunServer(const ServerOptions& options, const std::atomic<bool>& stop);

// The day's seed for the daily game: the same on every server for the date.
uint32_t DailySeed(const std::string& date);
// Today's date (UTC), YYYY-MM-DD, and a time's.
std::string DateOf(int64_t secondsSince1970);

}  // namespace pomute::server
