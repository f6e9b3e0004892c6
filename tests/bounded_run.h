// Runs a piece of work in a child process with a time limit, so that a test
// of a reader that hangs or eats memory fails instead of hanging itself.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace pomute::testing {

struct BoundedResult {
  bool Finished = false;  // false: killed at the time limit
  std::string Result;     // what the work returned
  std::string Err;        // what it wrote to standard error
};

// Forks; the child runs setup() and then work(), hands back work()'s string
// and its standard error, and exits. The parent kills it after `limit`.
inline BoundedResult RunBounded(const std::function<std::string()>& work,
                                std::chrono::milliseconds limit = std::chrono::seconds(5),
                                const std::function<void()>& setup = {}) {
  int result[2];
  int err[2];
  BoundedResult run;
  if (::pipe(result) != 0) return run;
  if (::pipe(err) != 0) {
    ::close(result[0]);
    ::close(result[1]);
    return run;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(result[0]);
    ::close(err[0]);
    ::dup2(err[1], STDERR_FILENO);
    if (setup) setup();
    const std::string text = work();
    for (size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(result[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(result[1]);
  ::close(err[1]);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pollfd fds[2] = {{result[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&run.Result, &run.Err};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || ::poll(fds, 2, static_cast<int>(left.count())) <= 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const auto& f : fds) {
    if (f.fd >= 0) ::close(f.fd);
  }
  int status = 0;
  if (open > 0) ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  run.Finished = open == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

}  // namespace pomute::testing
