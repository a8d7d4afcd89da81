#include "shell/subprogram_p.h"

#include "foundation/rappconfig.h"
#include "foundation/rprocessmgr.h"
#include "shell/rapplication.h"
#include "shell/restarthandover_p.h"

#include <QClipboard>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace reelkit {

namespace {

const int kStepAsideMs = 200;

RApplication* application()
{
    return qobject_cast<RApplication*>(QCoreApplication::instance());
}

} // namespace

int startSubProgram(QWidget* window, const QString& exe, const QStringList& args, int mode,
    const std::function<void()>& onExit, std::function<void(int code)> finished)
{
    if (!QFile::exists(exe)) {
        qInfo() << "Sub Program not found:" << exe;
        if (onExit)
            onExit();
        return 0;
    }
    // A -110 stored by an earlier hand-over must not count for this one.
    if (RApplication* app = application())
        app->get_app_data()->config_set_int(handoverConfigKey(), 0);

    // A program the application hands over to outlives the window (and this
    // process): it has no parent and writes nowhere.
    auto* manager = new RProcessMgr(exe, args, mode < 0 ? nullptr : window);
    if (mode < 0) {
        manager->setOutputDiscarded(true);
#if defined(__SANITIZE_ADDRESS__)
        // Never deleted, on purpose: deleting it would end the program.
        __lsan_ignore_object(manager);
#endif
    }
    const QPointer<QWidget> guardedWindow(window);
    const QPointer<RProcessMgr> guardedManager(manager);
    QObject::connect(manager, &RProcessMgr::signalFinished, window, std::move(finished));
    QObject::connect(manager, &RProcessMgr::finished, manager, &QObject::deleteLater);
    QObject::connect(manager, &RProcessMgr::started, window, [guardedWindow, guardedManager, mode] {
        QTimer::singleShot(
            kStepAsideMs, guardedWindow.data(), [guardedWindow, guardedManager, mode] {
                // A program that has already ended has brought the window back:
                // stepping aside now would hide it for good.
                if (!guardedWindow || !guardedManager || !guardedManager->isRunning())
                    return;
                if (mode < 0)
                    guardedWindow->close();
                else if (mode > 0)
                    guardedWindow->setWindowState(Qt::WindowMinimized);
                else
                    guardedWindow->hide();
            });
    });
    return manager->start();
}

void subProgramFinished(QWidget* window, int mode, int code, const std::function<void()>& onExit,
    const std::function<void()>& updateUiText)
{
    qInfo() << "Sub Program Exit:" << code;
    const QString clipboard = QGuiApplication::clipboard()->text();
    RApplication* app = application();
    const qint64 stored = app ? app->get_app_data()->config_get_int(handoverConfigKey(), 0) : 0;
    if (isRestartHandover(code, stored, clipboard)) {
        // The sub-program restarted or took over: this application ends.
        if (window)
            window->close();
        QCoreApplication::exit(0);
        return;
    }
    if (window) {
        if (mode == 0) {
            window->show();
            window->raise();
        } else if (mode > 0) {
            window->setWindowState(Qt::WindowActive);
        }
    }
    if (clipboard == QLatin1String("ChangLang")) {
        if (app)
            app->setupLanguage(QString());
        if (updateUiText)
            updateUiText();
    }
    if (onExit)
        onExit();
}

} // namespace reelkit
