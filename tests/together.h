// Several processes doing the same thing at once, as two games sharing a
// folder do: each child runs `work(p)` once they have all started, and the
// parent calls `watch()` over and over while they run.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace pomute::testing {

// True when every child's work returned true.
inline bool RunTogether(int processes, const std::function<bool(int p)>& work,
                        const std::function<void()>& watch = [] {}) {
  int start[2];
  if (::pipe(start) != 0) return false;
  std::vector<pid_t> children;
  for (int p = 0; p < processes; ++p) {
    const pid_t child = ::fork();
    if (child < 0) break;
    if (child == 0) {
      ::close(start[1]);
      char byte;
      while (::read(start[0], &byte, 1) > 0) {
      }
      ::_exit(work(p) ? 0 : 1);
    }
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);  // the children start
  bool ok = static_cast<int>(children.size()) == processes;
  std::vector<bool> done(children.size(), false);
  for (size_t left = children.size(); left > 0;) {
    for (size_t c = 0; c < children.size(); ++c) {
      int status = 0;
      if (!done[c] && ::waitpid(children[c], &status, WNOHANG) == children[c]) {
        done[c] = true;
        --left;
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
      }
    }
    watch();
  }
  return ok;
}

}  // namespace pomute::testing
