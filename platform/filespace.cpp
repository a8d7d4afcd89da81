/*
 * Sizes files and reserves their disk blocks through system calls, giving failures as false plus
 * an errno code. createSizedFile opens by path, compares the blocks still needed with the free
 * space and sets the length; reserveFileRange works on a descriptor the caller holds.
 */
#include "platform/filespace.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace reelkit::platform {

namespace {

bool fail(int* error, int code)
{
    if (error)
        *error = code;
    return false;
}

// Free bytes the calling process may fill: the blocks kept back for the
// superuser count only for it.
int64_t freeBytes(const struct statvfs& fs)
{
    const uint64_t blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
    // The block counts are in units of f_frsize; f_bsize stands in when that is zero.
    return int64_t(blocks * uint64_t(fs.f_frsize ? fs.f_frsize : fs.f_bsize));
}

} // namespace

bool createSizedFile(const std::string& path, int64_t length, int* error)
{
    if (path.empty() || length < 0)
        return fail(error, EINVAL);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(error, errno);
    struct stat info
    {
    };
    struct statvfs fs
    {
    };
    if (::fstat(fd, &info) == 0 && ::fstatvfs(fd, &fs) == 0) {
        // st_blocks counts units of 512 bytes whatever the block size: 8 units hold 4096 bytes, so
        // a length of 10000 needs 5904 more.
        const int64_t held = int64_t(info.st_blocks) * 512;
        if (length > held && length - held > freeBytes(fs)) {
            ::close(fd);
            return fail(error, ENOSPC);
        }
    }
    if (::ftruncate(fd, off_t(length)) != 0) {
        // close may overwrite errno, so the code is saved first.
        const int code = errno;
        ::close(fd);
        return fail(error, code);
    }
    if (::close(fd) != 0)
        return fail(error, errno);
    return true;
}

bool reserveFileRange(int fd, int64_t offset, int64_t length, int* error)
{
    if (fd < 0 || offset < 0 || length < 0)
        return fail(error, EINVAL);
    if (length == 0)
        return true;
    int result;
    do {
        result = ::fallocate(fd, 0, off_t(offset), off_t(length));
    } while (result != 0 && errno == EINTR);
    // A kernel without the call is reported like a file system that cannot reserve.
    if (result != 0)
        return fail(error, errno == ENOSYS ? EOPNOTSUPP : errno);
    return true;
}

} // namespace reelkit::platform
