#pragma once

#include <string>

namespace reelkit::platform {

// The system debug channel that a debugger shows. This OS has none: the text
// is dropped, unless the environment variable REELKIT_DEBUG_OUTPUT is
// "stderr", which sends it to standard error as it is.
void debugOutput(const std::string& text);

} // namespace reelkit::platform
