/*
 * Catches SIGTERM, SIGINT and SIGHUP with one handler that only sets an atomic flag, which
 * TerminateRequested reads; a hint turns SDL's own handlers off, so these signals never become
 * SDL's quit event.
 */
#include "platform/sdl/SdlSignals.h"

#include <SDL.h>

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> s_Terminate{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void OnTerminateSignal(int) {
    s_Terminate.store(true, std::memory_order_relaxed);
}

}  // namespace

void InstallTerminateHandlers() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

bool TerminateRequested() {
    return s_Terminate.load(std::memory_order_relaxed);
}
