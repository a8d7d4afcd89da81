/*
 * Loops over write(2), advancing a pointer and a remaining count until nothing is left.
 */
#include "platform/writeall.h"

#include <cerrno>
#include <unistd.h>

namespace reelkit::platform {

bool writeAll(int fd, const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A zero return leaves size unchanged, so retrying could loop forever.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        at += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace reelkit::platform
