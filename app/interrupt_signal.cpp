#include "app/interrupt_signal.h"

#include <csignal>

namespace Kovo::App::InterruptSignal {
namespace {

volatile std::sig_atomic_t g_received = 0;

extern "C" void OnSignal(int signalNumber) { g_received = signalNumber; }

}  // namespace

void Install() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a sleep or a blocking read in the frame returns early, so the stop is not delayed.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int Received() { return g_received; }

int ExitStatus() { return g_received ? 128 + g_received : 0; }

}  // namespace Kovo::App::InterruptSignal
