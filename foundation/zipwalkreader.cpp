/*
 * Serves random reads of an archive file out of four cached, aligned windows. A read on the device
 * ends in readData, which starts at pos() and copies piece by piece from the window that windowAt
 * finds or fills. m_clock stamps a window on use, and the one with the oldest stamp gives way.
 * Reading needs a successful open first, since that creates the windows and close drops them.
 */
#include "foundation/zipwalkreader_p.h"

#include <algorithm>

namespace reelkit {

namespace {

constexpr qint64 kWindowSize = 256 * 1024;
// The central directory, the entry being read and a header or two.
constexpr int kWindows = 4;

} // namespace

ZipWalkReader::ZipWalkReader(const QString& path, QObject* parent)
    : QIODevice(parent)
    , m_file(path)
{ }

ZipWalkReader::~ZipWalkReader()
{
    close();
}

bool ZipWalkReader::open(OpenMode mode)
{
    if ((mode & ReadWrite) != ReadOnly || isOpen())
        return false;
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        setErrorString(m_file.errorString());
        return false;
    }
    m_size = m_file.size();
    m_failed = false;
    m_windows.assign(kWindows, Window());
    // The windows are this device's buffer: Qt's own would copy again.
    return QIODevice::open(ReadOnly | Unbuffered);
}

void ZipWalkReader::close()
{
    if (!isOpen())
        return;
    QIODevice::close();
    m_file.close();
    m_windows.clear();
}

qint64 ZipWalkReader::size() const
{
    return isOpen() ? m_size : m_file.size();
}

const ZipWalkReader::Window* ZipWalkReader::windowAt(qint64 offset)
{
    for (Window& w : m_windows) {
        if (w.start >= 0 && offset >= w.start && offset < w.start + w.length) {
            w.used = ++m_clock;
            return &w;
        }
    }
    Window& w = *std::min_element(m_windows.begin(), m_windows.end(),
        [](const Window& a, const Window& b) { return a.used < b.used; });
    // Emptied before the refill: a seek or read that fails midway must not leave the old range
    // standing over bytes already overwritten.
    w.start = -1;
    w.length = 0;
    // Rounds down to a window boundary: offset 300000 gives 300000 - 37856 = 262144.
    const qint64 start = offset - offset % kWindowSize;
    if (w.bytes.size() < kWindowSize)
        w.bytes.resize(int(kWindowSize));
    if (!m_file.seek(start)) {
        m_failed = true;
        setErrorString(m_file.errorString());
        return nullptr;
    }
    qint64 filled = 0;
    while (filled < kWindowSize) {
        const qint64 n = m_file.read(w.bytes.data() + filled, kWindowSize - filled);
        if (n < 0) {
            m_failed = true;
            setErrorString(m_file.errorString());
            return nullptr;
        }
        if (n == 0)
            break;
        filled += n;
    }
    // The end of the file is not an error: m_failed stays as it was, and readData returns the
    // bytes it has.
    if (offset >= start + filled)
        return nullptr;
    w.start = start;
    w.length = filled;
    w.used = ++m_clock;
    return &w;
}

qint64 ZipWalkReader::readData(char* data, qint64 maxSize)
{
    qint64 done = 0;
    qint64 at = pos();
    while (done < maxSize) {
        const Window* w = windowAt(at);
        if (!w)
            break;
        const qint64 from = at - w->start;
        const qint64 n = std::min(maxSize - done, w->length - from);
        std::copy_n(w->bytes.constData() + from, n, data + done);
        done += n;
        at += n;
    }
    // Bytes copied before a failure are still delivered; -1 is returned only when there are none.
    return done == 0 && m_failed ? -1 : done;
}

qint64 ZipWalkReader::writeData(const char*, qint64)
{
    return -1;
}

} // namespace reelkit
