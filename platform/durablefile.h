#pragma once

#include <cstdint>
#include <string>

namespace reelkit::platform {

// Creates the file when missing (an existing one keeps its bytes below
// `length`), sets its length and reserves the blocks, so that a full disk
// fails here rather than at a later write. Where the file system cannot
// reserve blocks the file stays sparse. Sets *error (errno) on failure.
bool createFixedSizeFile(const std::string& path, int64_t length, int* error = nullptr);

// Moves `from` over `to`, replacing it, so that after a crash either the old
// or the whole new file is there: the source is synced, renamed, and the
// folder synced. Across file systems the data is copied beside the target,
// synced and renamed over it, then the source is removed. The old target
// stays untouched until the final rename.
bool durableRename(const std::string& from, const std::string& to, int* error = nullptr);

// Writes `data` to a sibling of `path`, syncs it and renames it over `path`
// with the given permission bits; a short write fails and leaves `path` as
// it was.
bool writeFileReplacing(
    const std::string& path, const std::string& data, unsigned mode, int* error = nullptr);

} // namespace reelkit::platform
