// Servers and helpers that a test or benchmark starts end when it ends, however it ends: a
// crash, _Exit, a kill on time-out.
#pragma once

#include <QProcess>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testing_support {

// Call before start(), and start it from the main thread: the kernel ties the child to the
// thread that started it, and sends it SIGTERM when that goes.
inline void endWithThisProcess(QProcess& child) {
  const pid_t starter = ::getpid();
  child.setChildProcessModifier([starter] {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != starter) ::_exit(1);  // the starter went before the line above
  });
}

}  // namespace testing_support
