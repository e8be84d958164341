#pragma once
// Child processes that must not outlive the reader: the office it keeps for exports above all.
class QProcess;

namespace platform {

// On Linux the child asks the kernel for SIGKILL when the thread that started it ends
// (PR_SET_PDEATHSIG), and ends at once when that thread is already gone; so start the process from
// a thread that lives as long as the process should. Elsewhere it does nothing.
void TieToThisProcess(QProcess &process);

} // namespace platform
