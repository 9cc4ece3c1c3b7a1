#include "Signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace desktop {

namespace {

volatile std::sig_atomic_t g_endSignal = 0;
// The game's own process id: a forked child that still has the game's handler knows by it
// that it is not the game.
volatile pid_t g_gamePid = 0;
// Set while a DialogChildGuard exists; the pipe carries the child's id to the game.
volatile std::sig_atomic_t g_guarding = 0;
int g_pipe[2] = {-1, -1};
volatile pid_t g_child = 0;

void resetToDefault(int sig) {
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
}

extern "C" void onEndSignal(int sig) {
    if (::getpid() != g_gamePid) {
        // A child forked before it could reset this handler: it ends as the signal would.
        resetToDefault(sig);
        ::raise(sig);
        return;
    }
    g_endSignal = sig;
    // The dialog's process goes, so the wait for it returns and the loop sees the signal.
    if (g_child > 0) ::kill(g_child, SIGKILL);
}

// In every child forked while guarding: the game's handlers go, it dies with the game, and its
// id goes to the game. Runs in the new process right after fork (async-signal-safe calls only).
extern "C" void inForkedChild() {
    if (!g_guarding) return;
    for (const int sig : {SIGTERM, SIGINT, SIGPIPE}) resetToDefault(sig);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != g_gamePid) ::_exit(1);  // the game is already gone
    const pid_t me = ::getpid();
    if (::write(g_pipe[1], &me, sizeof me) != static_cast<ssize_t>(sizeof me)) {
        // Unreported, the game could not end it on a signal; PR_SET_PDEATHSIG still holds.
    }
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
}

// In the game right after a fork while guarding: learn the child's id; a signal that came
// before it was known ends the child now.
extern "C" void inForkingParent() {
    if (!g_guarding || ::getpid() != g_gamePid) return;
    pid_t child = 0;
    pollfd p{g_pipe[0], POLLIN, 0};
    // The child writes at once; the wait is bounded because a failed fork runs this too.
    while (::poll(&p, 1, 2000) < 0 && errno == EINTR) {
    }
    if ((p.revents & POLLIN) &&
        ::read(g_pipe[0], &child, sizeof child) == static_cast<ssize_t>(sizeof child) && child > 0) {
        g_child = child;
        if (g_endSignal) ::kill(child, SIGKILL);
    }
}

}  // namespace

void catchEndSignals() {
    static bool registered = false;
    g_gamePid = ::getpid();
    struct sigaction sa {};
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT}) ::sigaction(sig, &sa, nullptr);
    // A reader that went away (`--events /dev/stdout | head`) is a write error, reported.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
    if (!registered) {
        ::pthread_atfork(nullptr, inForkingParent, inForkedChild);
        registered = true;
    }
}

int endSignal() {
    return g_endSignal;
}

DialogChildGuard::DialogChildGuard() {
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) g_pipe[0] = g_pipe[1] = -1;
    g_child = 0;
    if (g_pipe[0] >= 0) g_guarding = 1;
}

DialogChildGuard::~DialogChildGuard() {
    g_guarding = 0;
    g_child = 0;
    for (int& fd : g_pipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

}  // namespace desktop
