#pragma once

#include <string>

namespace reelkit::platform {

// The absolute form of `path` ('/'-separated): a relative path is taken from
// `cwd`; ".", ".." and doubled separators are folded away textually, without
// asking the file system, so symbolic links are left as they are. ".." above
// the root stays at the root. An empty path, or a relative one with an empty
// or relative `cwd`, gives "".
std::string absolutePath(const std::string& path, const std::string& cwd);

// absolutePath against the process's current folder; "" when that is unknown.
std::string absolutePath(const std::string& path);

} // namespace reelkit::platform
