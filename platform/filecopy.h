#pragma once

#include <QByteArray>
#include <QtGlobal>

class QFileDevice;

namespace reelkit::platform {

// How the bytes of a chunk were moved.
enum class FileCopyMethod
{
    InKernel, // copy_file_range: the file system copies inside the kernel
    SendFile, // sendfile: the kernel moves the pages, no copy through user space
    ReadWrite, // read into a buffer of our own and written out
};

// What one copy keeps from chunk to chunk: the method to try next (a method
// the file systems refused is not asked again), the bytes copied so far, the
// buffer of the read/write path and the system's error code of a failure.
struct FileCopyState
{
    FileCopyMethod method = FileCopyMethod::InKernel;
    qint64 copied = 0;
    int error = 0;
    bool checked = false; // the kinds of both files have been looked at
    QByteArray buffer;
};

// Copies up to `length` bytes from the source's position to the target's
// and moves both positions on. The bytes go inside the kernel where the file
// systems allow it: copy_file_range between regular files, then sendfile,
// then read and write through a buffer; a source that is not a regular file
// (a FIFO, a device) takes the read/write path from the start. Both files
// must be open files with a descriptor. Returns the bytes copied, fewer than
// `length` only at the end of the source (0 there), or -1 when a read or a
// write failed: state.error holds the code (ENOSPC, EFBIG, EIO ...) and the
// bytes of that chunk already copied stay in the target.
qint64 copyFileChunk(QFileDevice& source, QFileDevice& target, qint64 length, FileCopyState& state);

} // namespace reelkit::platform
