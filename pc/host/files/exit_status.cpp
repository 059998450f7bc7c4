/*
 * Makes a normal exit report a noted screen file failure through its status.
 */
#include "files/exit_status.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace pc {
namespace {

bool failed = false;

void endWithFailureStatus() {
    if (!failed) return;
    // _exit would drop output still buffered in stdio.
    std::fflush(nullptr);
    _exit(kScreenFileFailedStatus);
}

}  // namespace

void installExitStatusHook() {
    std::atexit(endWithFailureStatus);
}

void noteScreenFileFailed() {
    failed = true;
}

}  // namespace pc
