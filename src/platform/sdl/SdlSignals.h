#pragma once
// The end of the session as the system asks it (SIGTERM at a logout, a shutdown or `kill`; SIGINT and
// SIGHUP from a terminal). SDL is told to leave the signals alone, since it would turn them into the
// same quit event as the window's close button, which asks the quit question; here they only set a flag
// that the window reads between messages, and the game ends as a confirmed quit does.

// Installs the handlers; call before SDL_Init.
void InstallTerminateHandlers();
// Whether a terminating signal has arrived.
bool TerminateRequested();
