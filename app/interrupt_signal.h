#pragma once
// Ctrl-C and SIGTERM end a run at the end of the current frame, windowed or headless, so a terminal user, a
// script or a service manager can stop the game and still get its save and its report.
namespace Kovo::App::InterruptSignal {

// Catches SIGINT and SIGTERM from now on (call after SDL_Init, whose own handlers only queue a quit event
// that a headless run never reads).
void Install();
// The signal number that asked the run to stop, or 0.
int Received();
// The exit status of a run stopped by that signal, as shells report it (128 + the signal number).
int ExitStatus();

}  // namespace Kovo::App::InterruptSignal
