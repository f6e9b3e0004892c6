// pomute-server: the online score board. Every submitted game is played
// again with the game's own rules before it is ranked.
#include <csignal>
#include <cstdio>

#include "server/board_server.h"
#include "shell/folders.h"

namespace {

std::atomic<bool> stopRequested{false};

void Stop(int) { stopRequested.store(true); }

}  // namespace

int main(int argc, char** argv) {
  using namespace pomute;
  std::string error;
  bool help = false;
  auto options = server::ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), error, help);
  if (help) {
    std::printf("pomute-server: the online score board of pomute\n%s", server::ServerUsage().c_str());
    return 0;
  }
  if (!options) {
    std::fprintf(stderr, "pomute-server: %s\n%s", error.c_str(), server::ServerUsage().c_str());
    return 2;
  }
  if (options->Data.empty()) {
    // The game's own program folder, found as the game finds it.
    options->Data = FindGameFolders(ExecutableFolder(argv[0]), "", FolderEnvironmentOfProcess()).Program;
  }
  std::signal(SIGINT, Stop);
  std::signal(SIGTERM, Stop);
  std::signal(SIGPIPE, SIG_IGN);
  return server::RunServer(*options, stopRequested);
}
