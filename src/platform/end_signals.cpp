/*
 * Keeps the number of an ending signal in a flag that the handler sets and ordinary code polls
 * through end_signal.
 */
#include "platform/end_signals.h"

#include <csignal>
#include <string>

namespace zel {
namespace {

// This type can be written by a handler in one step.
volatile std::sig_atomic_t g_end_signal = 0;

void remember(int signal_number) {
  // The first signal wins: a SIGHUP after SIGTERM leaves SIGTERM as the reason.
  if (g_end_signal == 0) g_end_signal = signal_number;
}

const char* signal_name(int signal_number) {
  switch (signal_number) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "a signal";
  }
}

}  // namespace

void catch_end_signals(bool interrupt_waits) {
  struct sigaction sa {};
  sa.sa_handler = remember;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = interrupt_waits ? 0 : SA_RESTART;
  for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &sa, nullptr);
}

int end_signal() { return g_end_signal; }

EndAsked::EndAsked(int signal_number)
    : KeysEnded(std::string("ended by ") + signal_name(signal_number)), signal_number(signal_number) {}

}  // namespace zel
