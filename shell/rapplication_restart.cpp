#include "shell/rapplication.h"

#include "foundation/rappconfig.h"
#include "foundation/rprocessmgr.h"
#include "shell/rbasemainwnd.h"
#include "shell/restarthandover_p.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QProcess>

// The restarting side of the protocol (restarthandover_p.h). A parent that
// started this program sees the hand-over through any of the marks left here.
void RApplication::restart(const QStringList& args)
{
    QGuiApplication::clipboard()->setText(reelkit::handoverClipboardText(), QClipboard::Clipboard);
    get_app_data()->config_set_int(reelkit::handoverConfigKey(), reelkit::kHandoverExitCode);
    const QString program = QCoreApplication::applicationFilePath();
    qInfo() << "Restart:" << program << args;
    // The new instance is on its own from here: the exit goes ahead whether
    // it started or not.
    if (!QProcess::startDetached(program, args))
        qWarning() << "Restart: the new instance did not start:" << program;
    // A program with a main window exits with the window's own code (0
    // unless the host set one), and the window goes.
    int exitCode = reelkit::kHandoverExitCode;
    if (RBaseMainWnd* window = m_mainWindow.data()) {
        exitCode = window->exitCode;
        window->hide();
        window->close();
    }
    QCoreApplication::exit(exitCode);
}

void RApplication::restart()
{
    restart(QCoreApplication::arguments().mid(1));
}

void RApplication::runExe(
    const QString& program, const QStringList& args, std::function<void()> onFinished)
{
    auto* manager = new RProcessMgr(program, args, nullptr);
    connect(
        manager, &RProcessMgr::signalFinished, manager,
        [onFinished = std::move(onFinished)](int) {
            if (onFinished)
                onFinished();
        },
        Qt::DirectConnection);
    // Also after a failed start, which reports inside start() below.
    connect(manager, &RProcessMgr::finished, manager, &QObject::deleteLater);
    manager->start();
}
