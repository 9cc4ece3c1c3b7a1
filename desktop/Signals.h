// The desktop host's signals: SIGTERM and SIGINT ask the run to end (the loops look once a
// frame and end it cleanly), SIGPIPE is ignored so a closed pipe is a write error the host
// reports. The same holds while the host waits in something it does not control: the exit
// dialog runs in a process the message box forks, and a DialogChildGuard around it makes that
// process reset these handlers, die with the game (PR_SET_PDEATHSIG, even by SIGKILL) and be
// ended by the game's handler when a signal comes, so the wait returns and the run ends as it
// would otherwise. Linux only; the handler does only async-signal-safe work.
#pragma once

namespace desktop {

/// Installs the handlers (once per process; again after a fork only in the game itself).
void catchEndSignals();
/// The signal that asked the run to end, 0 while none has.
int endSignal();

/// While one exists, every process this one forks resets SIGTERM, SIGINT and SIGPIPE to their
/// defaults, is killed when the game ends, and is ended (SIGKILL) by a SIGTERM or SIGINT the
/// game gets; one at a time, on the main thread, around a call that forks and waits.
class DialogChildGuard {
  public:
    DialogChildGuard();
    ~DialogChildGuard();
    DialogChildGuard(const DialogChildGuard&) = delete;
    DialogChildGuard& operator=(const DialogChildGuard&) = delete;
};

}  // namespace desktop
