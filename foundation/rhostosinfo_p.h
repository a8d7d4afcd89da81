#pragma once

#include "reelkit_export.h"

namespace reelkit {

// How many times an OpenGL context has been tried in this process; exported
// only so that tests can check the answer is remembered.
REELKIT_EXPORT int openGLContextTries();

} // namespace reelkit
