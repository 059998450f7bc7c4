// dos.h: the DOS way for a program to wait, on a POSIX host.
#pragma once

// Waits the given number of milliseconds. The display goes on showing the screen meanwhile (what
// the program drew before the call appears at once), and a key pressed meanwhile stays waiting
// for kbhit(). A program that waits any other way (sleep(), a busy loop without kbhit()) shows
// nothing new until it polls again.
void delay(unsigned milliseconds);
