#include "platform/office/tied_process.h"

#include <QProcess>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace platform {

void TieToThisProcess(QProcess &process) {
#ifdef Q_OS_LINUX
    const pid_t parent = getpid();
    // Runs in the child between fork and exec: system calls only.
    process.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
    });
#else
    (void)process;
#endif
}

} // namespace platform
