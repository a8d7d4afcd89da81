// The parent side of the restart protocol, as a program of the family that
// starts a sub-program sees it:
//
//   restartparent PROGRAM [ARGS...]
//
// It stores "ExitCode" = 0 in its application-data config (so a -110 left by
// an earlier restart does not count), runs PROGRAM with ARGS and, when it
// ends, logs "Sub Program Exit:" with the code and "Clipboard:" with the
// clipboard text, then "HANDOVER" (exit 0) when the sub-program restarted or
// handed over, else "RETURNED" (exit 3). It uses the default application
// name, so it shares the data folder of a sub-program that does too.
#include "foundation/rappconfig.h"
#include "foundation/rprocessmgr.h"
#include "shell/rapplication.h"
#include "shell/restarthandover_p.h"

#include <QClipboard>
#include <QDebug>
#include <QTimer>

int main(int argc, char** argv)
{
    int code = 3;
    {
        RApplication app(argc, argv);
        app.loadLibary();
        const QStringList arguments = app.getArguments();
        if (arguments.size() < 2) {
            qWarning("usage: restartparent PROGRAM [ARGS...]");
            return 2;
        }
        RAppConfig* config = app.get_app_data();
        RProcessMgr child(arguments.at(1), arguments.mid(2));
        QObject::connect(&child, &RProcessMgr::signalFinished, &app, [config](int exitCode) {
            const qint64 stored = config->config_get_int(reelkit::handoverConfigKey(), 0);
            const QString clipboard = QGuiApplication::clipboard()->text();
            qInfo().noquote() << "Sub Program Exit:" << exitCode;
            qInfo() << "Clipboard:" << clipboard;
            const bool handover = reelkit::isRestartHandover(exitCode, stored, clipboard);
            qInfo().noquote() << (handover ? "HANDOVER" : "RETURNED");
            QCoreApplication::exit(handover ? 0 : 3);
        });
        // Started inside the loop: a program that cannot start reports at once.
        QTimer::singleShot(0, &app, [config, &child] {
            config->config_set_int(reelkit::handoverConfigKey(), 0);
            child.start();
        });
        code = app.exec();
        app.cleanResource();
    }
    return code;
}
