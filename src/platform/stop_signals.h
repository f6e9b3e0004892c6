// The signals that ask the program to end (Ctrl+C, kill, the terminal
// closing): caught, so that the game stops between two frames and puts its
// recording in place, then ends as the signal would have ended it.
#pragma once

namespace pomute {

// Catches SIGINT, SIGTERM and SIGHUP from now on. Call before the window
// starts, so that SDL keeps these handlers rather than installing its own.
void CatchStopSignals();

// The stop signal caught so far, or 0.
int StopSignal();

// Ends the program as `signal` does by default (the status a shell sees).
[[noreturn]] void EndBySignal(int signal);

}  // namespace pomute
