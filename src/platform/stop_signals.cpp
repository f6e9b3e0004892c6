/*
 * Records the first stop signal in a flag for the program to poll, and can later end the process
 * through that signal's default action.
 */
#include "platform/stop_signals.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace pomute {

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void Catch(int signal) {
  if (caught == 0) caught = signal;
}

}  // namespace

void CatchStopSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    action.sa_handler = Catch;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

int StopSignal() { return caught; }

void EndBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  // Reached only if the raise returns, as when the signal is blocked; SIGINT (2) then gives status
  // 130.
  std::_Exit(128 + signal);
}

}  // namespace pomute
