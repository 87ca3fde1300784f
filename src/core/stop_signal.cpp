/*
 * Records the first SIGTERM or SIGINT in a flag for the run to poll, and ends the process on a
 * second.
 */
#include "core/stop_signal.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace vek {

namespace {

volatile sig_atomic_t received = 0;

void OnStopSignal(int signal) {
  if (received != 0) {
    _exit(128 + signal);
  }
  received = signal;
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int StopSignal() { return received; }

void EndBySignal(int signal) {
  // Restoring the default action first keeps raise from merely re-entering OnStopSignal.
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);
  _exit(128 + signal);
}

}  // namespace vek
