#pragma once

// What the media suites share: the clips of the fixture, ffprobe's view of a
// file, the application object, stand-in tools in the application folder and
// a capture of the process's standard error.

#include "systemtool.h"

#include "foundation/folders.h"
#include "shell/rapplication.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace mediatest {

inline QString clip(const QString& name)
{
    return QStringLiteral(REELKIT_MEDIA_CLIPS_DIR "/") + name;
}

// A file in the test's sandbox (its working folder).
inline QString sandboxFile(const QString& name)
{
    return QDir::current().absoluteFilePath(name);
}

inline RApplication* app()
{
    return qobject_cast<RApplication*>(QCoreApplication::instance());
}

// ffprobe's streams and format of a file, read from its JSON.
inline QJsonObject probe(const QString& file)
{
    return QJsonDocument::fromJson(
        systemTool(QStringLiteral("ffprobe"),
            { QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-print_format"),
                QStringLiteral("json"), QStringLiteral("-show_streams"),
                QStringLiteral("-show_format"), file }))
        .object();
}

inline double probedSeconds(const QString& file)
{
    return probe(file)
        .value(QStringLiteral("format"))
        .toObject()
        .value(QStringLiteral("duration"))
        .toString()
        .toDouble();
}

// The number of streams of a kind ("video", "audio").
inline int streamCount(const QString& file, const QString& kind)
{
    int count = 0;
    for (const QJsonValue& stream : probe(file).value(QStringLiteral("streams")).toArray())
        count += stream.toObject().value(QStringLiteral("codec_type")).toString() == kind;
    return count;
}

// Copies a stand-in script into the application folder under the tool's
// name, for as long as the object lives. Only for suites built into an
// application folder of their own.
class FakeTool
{
public:
    FakeTool(const QString& script, const QString& toolName)
        : m_path(appDir() + toolName)
    {
        QFile::remove(m_path);
        QFile::copy(script, m_path);
        QFile::setPermissions(m_path, QFile::permissions(m_path) | QFileDevice::ExeOwner);
    }
    ~FakeTool() { QFile::remove(m_path); }
    FakeTool(const FakeTool&) = delete;
    FakeTool& operator=(const FakeTool&) = delete;
    QString path() const { return m_path; }

private:
    QString m_path;
};

// Everything written to the process's standard error while it lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    QString text()
    {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace mediatest
