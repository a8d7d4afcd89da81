#include "media/toolrun_p.h"

#include "foundation/rprocessmgr.h"
#include "media/ffmpegarguments_p.h"

#include <QDebug>
#include <QEventLoop>
#include <QPointer>

#include <memory>

namespace reelkit {

namespace {
const int failedToStartCode = -150;
} // namespace

void logToolStart(const QString& tool, const QStringList& args)
{
    qInfo() << "Start:" << tool << ffmpegArgumentLine(args);
}

int runManagerToEnd(RProcessMgr* manager)
{
    QPointer<RProcessMgr> guard(manager);
    QEventLoop loop;
    bool done = false;
    int code = failedToStartCode;
    const auto end = [&](int exitCode) {
        code = exitCode;
        done = true;
        loop.quit();
    };
    const QMetaObject::Connection finished
        = QObject::connect(manager, &RProcessMgr::signalFinished, &loop, end);
    const QMetaObject::Connection destroyed
        = QObject::connect(manager, &QObject::destroyed, &loop, [&] { end(failedToStartCode); });
    manager->close_write_channel = true;
    manager->start();
    // The end may have come inside start(): then there is nothing to wait for.
    if (!done)
        loop.exec();
    if (guard) {
        QObject::disconnect(finished);
        QObject::disconnect(destroyed);
    }
    return code;
}

QString runToolCaptured(
    const QString& tool, const QStringList& args, const QString& workFolder, int& exitCode)
{
    logToolStart(tool, args);
    auto manager = std::make_unique<RProcessMgr>(tool, args);
    manager->capture_output = true;
    manager->setWorkingDirectory(workFolder);
    exitCode = runManagerToEnd(manager.get());
    const QString output = manager->getResult();
    manager->disconnect();
    return output;
}

} // namespace reelkit
