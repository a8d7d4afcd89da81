/*
 * Reads the environment variable on the first call and keeps the answer, so changing it later in
 * the process has no effect.
 */
#include "platform/debugoutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace reelkit::platform {

void debugOutput(const std::string& text)
{
    static const bool toStderr = [] {
        const char* value = std::getenv("REELKIT_DEBUG_OUTPUT");
        return value && std::strcmp(value, "stderr") == 0;
    }();
    if (toStderr)
        std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace reelkit::platform
