#include "foundation/textfiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <memory>

namespace {

// A file device for the truncating writers: a QSaveFile for a regular or
// missing target, so the old file survives a failed write, and a plain QFile
// for an existing target that is not a regular file. QSaveFile must never see
// a device path: it would rename its temporary over the device node.
class TruncatingWriter
{
public:
    explicit TruncatingWriter(const QString& path)
    {
        const QFileInfo info(path);
        if (info.exists() && !info.isFile()) {
            m_device = std::make_unique<QFile>(path);
        } else {
            m_save = new QSaveFile(path);
            m_device.reset(m_save);
        }
    }

    QFileDevice& device() { return *m_device; }
    bool open() { return m_device->open(QIODevice::WriteOnly); }

    // Keeps the old file after a failed write.
    void cancel()
    {
        if (m_save)
            m_save->cancelWriting();
    }

    bool finish()
    {
        if (m_save)
            return m_save->commit();
        m_device->close();
        return m_device->error() == QFileDevice::NoError;
    }

private:
    std::unique_ptr<QFileDevice> m_device;
    QSaveFile* m_save = nullptr;
};

// The device's error text, or a fallback when the device has none to give.
QString errorText(const QFileDevice& device, const char* fallback)
{
    return device.error() == QFileDevice::NoError ? QString::fromLatin1(fallback)
                                                  : device.errorString();
}

bool writeText(QFileDevice& device, const QString& content, const QByteArray& codec, QString& error)
{
    QTextStream stream(&device);
    stream.setCodec(codec.constData());
    stream.setGenerateByteOrderMark(false);
    stream << content;
    // The stream reports a write error only once its buffer reaches the device.
    stream.flush();
    if (stream.status() != QTextStream::Ok || device.error() != QFileDevice::NoError) {
        // A short write (the size limit reached half-way) leaves no reason;
        // writing the rest once more makes the system give it.
        device.flush();
        error = errorText(device, "write failed");
        return false;
    }
    return true;
}

bool saveText(const QString& content, const QString& path, const QByteArray& codec,
    const char* failure, QString& error)
{
    const QString nativePath = QDir::toNativeSeparators(path);
    error.clear();
    TruncatingWriter writer(nativePath);
    bool ok = writer.open();
    if (!ok) {
        error = writer.device().errorString();
    } else if (!writeText(writer.device(), content, codec, error)) {
        writer.cancel();
        writer.finish();
        ok = false;
    } else if (!writer.finish()) {
        error = errorText(writer.device(), "commit failed");
        ok = false;
    }
    if (!ok)
        qInfo() << failure << nativePath << error;
    return ok;
}

} // namespace

QString ReadFileEx2(const QString& path, const QString& codec)
{
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream stream(&file);
    stream.setCodec(codec.toLatin1().constData());
    return stream.readAll();
}

QString ReadFileX(const QString& path)
{
    return ReadFileEx2(path, QStringLiteral("UTF-8"));
}

void ReadFileLines(const QString& path, QStringList& lines, bool unique)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (unique && !lines.isEmpty() && lines.contains(line))
            continue;
        lines.append(line);
    }
}

bool SaveFile(const QString& content, const QString& path)
{
    QString error;
    return SaveFile(content, path, error);
}

bool SaveFile(const QString& content, const QString& path, QString& error)
{
    return saveText(content, path, "UTF-8", "SaveFileEx failed.", error);
}

bool SaveFileEx2(const QString& content, const QString& path, const QString& codec)
{
    QString error;
    return saveText(content, path, codec.toLatin1(), "SaveFileEx2 failed.", error);
}

bool SaveFileExAppend(const QString& content, const QString& path)
{
    const QString nativePath = QDir::toNativeSeparators(path);
    QFile file(nativePath);
    QString error;
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Append);
    if (!ok)
        error = file.errorString();
    else
        ok = writeText(file, content + QStringLiteral("\r\n"), "UTF-8", error);
    if (ok) {
        file.close();
        if (file.error() != QFileDevice::NoError) {
            error = file.errorString();
            ok = false;
        }
    }
    if (!ok)
        qInfo() << "SaveFileExAppend failed." << nativePath << error;
    return ok;
}

bool SaveDataFile(const QByteArray& data, const QString& path)
{
    TruncatingWriter writer(QDir::toNativeSeparators(path));
    if (!writer.open())
        return false;
    if (writer.device().write(data) != data.size() || !writer.device().flush()) {
        writer.cancel();
        writer.finish();
        return false;
    }
    return writer.finish();
}
