/*
 * Creates files and replaces them so that the target name does not point at half-written data: the
 * bytes are synced before a rename puts them in place. durableRename tries a plain rename and
 * turns to copyOver when the paths lie on different file systems. Temporary files sit beside the
 * target, because a rename works within one file system, and are removed when a later step fails.
 * Their names are fixed, so one target must not be written from two places at once.
 */
#include "platform/durablefile.h"

#include "platform/writeall.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace reelkit::platform {

namespace {

bool fail(int* error, int code)
{
    if (error)
        *error = code;
    return false;
}

std::string folderOf(const std::string& path)
{
    // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A rename changes the folder, which syncing the file does not cover. Failures are ignored, as the
// rename has already taken effect by then.
void syncFolder(const std::string& path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool syncFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Copies `from` to a new sibling of `to` and renames it over `to`.
bool copyOver(const std::string& from, const std::string& to, int* error)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail(error, errno);
    struct stat info
    {
    };
    ::fstat(in, &info);
    const std::string temp = to + ".moving";
    const int out
        = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, info.st_mode & 07777);
    if (out < 0) {
        // Saved before close, which may overwrite errno.
        const int code = errno;
        ::close(in);
        return fail(error, code);
    }
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    int code = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && !writeAll(out, buffer.data(), size_t(n)))) {
            ok = false;
            // EIO stands in when errno is 0, so a failure is not reported with the code for
            // success.
            code = errno ? errno : EIO;
            break;
        }
        if (n == 0)
            break;
    }
    if (ok && ::fsync(out) != 0) {
        ok = false;
        code = errno;
    }
    ::close(out);
    ::close(in);
    if (ok && ::rename(temp.c_str(), to.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(error, code);
    }
    // The new name is made durable before the source goes: a crash in between leaves two copies
    // rather than none.
    syncFolder(to);
    ::unlink(from.c_str());
    syncFolder(from);
    return true;
}

} // namespace

bool createFixedSizeFile(const std::string& path, int64_t length, int* error)
{
    if (path.empty() || length < 0)
        return fail(error, EINVAL);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(error, errno);
    // Sets the size alone: a longer file is cut, a shorter one grows with zeros that may have no
    // blocks yet.
    if (::ftruncate(fd, off_t(length)) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(error, code);
    }
    // Reserves those blocks. Length 0 is left out because fallocate rejects it with EINVAL.
    if (length > 0 && ::fallocate(fd, 0, 0, off_t(length)) != 0) {
        const int code = errno;
        if (code != EOPNOTSUPP && code != ENOSYS) {
            ::close(fd);
            return fail(error, code);
        }
    }
    if (::close(fd) != 0)
        return fail(error, errno);
    return true;
}

bool durableRename(const std::string& from, const std::string& to, int* error)
{
    if (from.empty() || to.empty())
        return fail(error, EINVAL);
    if (!syncFile(from))
        return fail(error, errno);
    if (::rename(from.c_str(), to.c_str()) == 0) {
        syncFolder(to);
        return true;
    }
    // EXDEV means that the paths are on different file systems; other errors would not be helped
    // by copying.
    if (errno != EXDEV)
        return fail(error, errno);
    return copyOver(from, to, error);
}

bool writeFileReplacing(const std::string& path, const std::string& data, unsigned mode, int* error)
{
    if (path.empty())
        return fail(error, EINVAL);
    const std::string temp = path + ".new";
    // The umask reduces this mode, and a leftover temporary file keeps its old one, so fchmod sets
    // the bits afterwards.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return fail(error, errno);
    ::fchmod(fd, mode);
    bool ok = writeAll(fd, data.data(), data.size()) && ::fdatasync(fd) == 0;
    int code = ok ? 0 : (errno ? errno : EIO);
    // A close error counts as a failure too, but does not replace the code of an earlier one.
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(error, code);
    }
    return true;
}

} // namespace reelkit::platform
