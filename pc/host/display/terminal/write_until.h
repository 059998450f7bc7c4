// Writes to a terminal that may take no output (stopped, or nobody reads it) on the ways out,
// which must not wait for it for ever. Async-signal-safe.
#pragma once

#include <cstddef>

namespace pc::terminal {

// CLOCK_MONOTONIC, in milliseconds.
long nowMs();

// Writes all bytes to a possibly non-blocking descriptor, waiting for room at most until
// `deadline` (nowMs() time).
void writeUntil(int fd, const char* bytes, size_t length, long deadline);

}  // namespace pc::terminal
