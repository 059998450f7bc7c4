// The exit status of a program whose screen file failed, set from an exit hook.
#include "files/exit_status.h"

#include <cstdio>
#include <cstdlib>

#include "platform.h"

namespace pc {
namespace {

bool failed = false;

void endWithFailureStatus() {
    if (!failed) return;
    std::fflush(nullptr);
    std::_Exit(kScreenFileFailedStatus);
}

}  // namespace

void installExitStatusHook() {
    std::atexit(endWithFailureStatus);
}

void noteScreenFileFailed() {
    failed = true;
}

}  // namespace pc
