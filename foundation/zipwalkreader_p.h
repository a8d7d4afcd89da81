#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>

#include <vector>

namespace reelkit {

// A read-only view of an archive file for QuaZip, which seeks to and reads
// each header and block on its own: requests are served from a few cached
// windows of the file, each filled with one read, so walking the central
// directory and the entries beside each other costs a system call per
// window rather than several per entry. Reads past the end of a file that
// shrank give what is there; nothing is mapped, so a change to the file
// under the reader cannot fault.
class ZipWalkReader : public QIODevice
{
    Q_OBJECT

public:
    explicit ZipWalkReader(const QString& path, QObject* parent = nullptr);
    ~ZipWalkReader() override;

    // Read-only access is all it offers.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override;
    QString fileName() const { return m_file.fileName(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    struct Window
    {
        qint64 start = -1;
        qint64 length = 0;
        quint64 used = 0;
        QByteArray bytes;
    };
    const Window* windowAt(qint64 offset);

    QFile m_file;
    qint64 m_size = 0;
    std::vector<Window> m_windows;
    quint64 m_clock = 0;
    bool m_failed = false;
};

} // namespace reelkit
