// The exit status of a program whose screen file (VGAFX_SCREENSHOT, VGAFX_DUMP, VGAFX_RECORD)
// could not be written whole: 1 instead of what it returned, so that a script notices. The
// program's own output is flushed first.
#pragma once

namespace pc {

inline constexpr int kScreenFileFailedStatus = 1;

// Installs the exit hook; called once, before the machine's own state is made, so that the hook
// runs after the machine has written its last files.
void installExitStatusHook();

}  // namespace pc
