#include "platform/filecopy.h"

#include "platform/writeall.h"

#include <QFileDevice>

#include <cerrno>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reelkit::platform {

namespace {

// The most one call moves (what Linux moves in one read or write at most).
constexpr qint64 kMaxStep = 0x7ffff000;
// The read/write path's buffer.
constexpr qint64 kBufferSize = 1 << 20;

// The call cannot copy between these two files (another file system, a kind
// of file it does not take, a kernel without it): the next method may.
bool refused(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP
        || error == EBADF;
}

// Reads up to `want` bytes once and writes all of them; -1 with errno set.
ssize_t readAndWrite(int in, int out, size_t want, QByteArray& buffer)
{
    const qint64 size = qMin<qint64>(qint64(want), kBufferSize);
    if (buffer.size() < size)
        buffer.resize(int(size));
    ssize_t n;
    do {
        n = ::read(in, buffer.data(), size_t(size));
    } while (n < 0 && errno == EINTR);
    if (n <= 0)
        return n;
    return writeAll(out, buffer.constData(), size_t(n)) ? n : -1;
}

} // namespace

qint64 copyFileChunk(QFileDevice& source, QFileDevice& target, qint64 length, FileCopyState& state)
{
    const int in = source.handle();
    const int out = target.handle();
    if (in < 0 || out < 0) {
        state.error = EBADF;
        return -1;
    }
    if (!state.checked) {
        struct stat from
        {
        };
        struct stat to
        {
        };
        if (::fstat(in, &from) != 0 || ::fstat(out, &to) != 0) {
            state.error = errno;
            return -1;
        }
        state.checked = true;
        // A FIFO or a device has no pages to hand over, and copy_file_range
        // takes regular files only.
        if (!S_ISREG(from.st_mode))
            state.method = FileCopyMethod::ReadWrite;
        else if (!S_ISREG(to.st_mode) && state.method == FileCopyMethod::InKernel)
            state.method = FileCopyMethod::SendFile;
    }
    qint64 done = 0;
    while (done < length) {
        const size_t want = size_t(qMin(length - done, kMaxStep));
        ssize_t n = -1;
        switch (state.method) {
        case FileCopyMethod::InKernel:
            n = ::copy_file_range(in, nullptr, out, nullptr, want, 0);
            if (n < 0 && refused(errno)) {
                state.method = FileCopyMethod::SendFile;
                continue;
            }
            break;
        case FileCopyMethod::SendFile:
            n = ::sendfile(out, in, nullptr, want);
            if (n < 0 && refused(errno)) {
                state.method = FileCopyMethod::ReadWrite;
                continue;
            }
            break;
        case FileCopyMethod::ReadWrite:
            n = readAndWrite(in, out, want, state.buffer);
            break;
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            state.error = errno;
            return -1;
        }
        if (n == 0) {
            // Some files (procfs, some FUSE file systems) answer the
            // in-kernel calls with 0 although they hold data: before the
            // first byte, reading tells the end of the file for sure.
            if (state.method != FileCopyMethod::ReadWrite && state.copied == 0) {
                state.method = FileCopyMethod::ReadWrite;
                continue;
            }
            break;
        }
        done += n;
        state.copied += n;
    }
    return done;
}

} // namespace reelkit::platform
