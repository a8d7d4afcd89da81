#pragma once

namespace reelkit {

// How many times an OpenGL context has been tried in this process.
int openGLContextTries();

} // namespace reelkit
