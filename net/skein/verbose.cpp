#include "net/skein/verbose_p.h"

#include "platform/debugoutput.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace skein2 {

void OutputVerbose(const Skein::VerboseCallback& callback, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0 || needed > INT_MAX - 1) {
        va_end(args);
        return;
    }
    std::vector<char> buffer(size_t(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);

    const std::string text(buffer.data(), size_t(needed));
    reelkit::platform::debugOutput(text);
    if (callback)
        callback(text);
}

} // namespace skein2
