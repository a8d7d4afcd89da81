#pragma once

#include <cstddef>

namespace reelkit::platform {

// Writes all `size` bytes to the descriptor, going on after a short write
// and after a signal interrupts one. False when a write fails, with errno
// set (EIO when the descriptor takes no more bytes). Async-signal-safe.
bool writeAll(int fd, const void* data, size_t size);

} // namespace reelkit::platform
