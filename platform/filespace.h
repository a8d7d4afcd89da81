#pragma once

#include <cstdint>
#include <string>

namespace reelkit::platform {

// Creates the file when missing (an existing one keeps its bytes below
// `length`) and sets its length at once, without reserving its blocks yet:
// reserving a large file takes long on some file systems (tmpfs fills every
// page), and the caller does it piece by piece with reserveFileRange while
// it already writes. Fails with ENOSPC, before the length is set, when the
// file system has fewer free blocks than the part of `length` the file does
// not hold yet, so that a file too big for the disk is refused at once. Sets
// *error (errno) on failure.
bool createSizedFile(const std::string& path, int64_t length, int* error = nullptr);

// Reserves the blocks of [offset, offset + length) of an open file, so that
// writes there cannot fail for want of space; bytes already there are kept.
// False with *error ENOSPC (or the system's reason) when the blocks are not
// there, and with EOPNOTSUPP where the file system cannot reserve at all:
// the range then stays sparse and a caller has nothing more to reserve.
bool reserveFileRange(int fd, int64_t offset, int64_t length, int* error = nullptr);

} // namespace reelkit::platform
