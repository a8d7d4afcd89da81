// Includes every installed public header through the umbrella header and
// goes through a host's start-up and exit, printing what it found.

#include <reelkit.h>

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    PrepareApp();
    int code = 0;
    QString logFile;
    {
        RApplication app(argc, argv);
        app.setApplicationName(QStringLiteral("ConsumerHost"));
        app.loadLibary();
        app.setup_log(QStringLiteral("Default"));
        app.start();
        qInfo() << "Consumer size:" << bytesToSize(1536);
        QTimer::singleShot(0, &app, [] { QCoreApplication::quit(); });
        code = app.exec();
        app.cleanResource();
        logFile = RLogger::logFile;
    }
    ExitApp();
    std::printf("data=%s\n", qPrintable(QDir::cleanPath(getAppDataFolder())));
    std::printf("log=%s exists=%d\n", qPrintable(logFile), int(QFileInfo::exists(logFile)));
    std::printf("id=%s\n", qPrintable(NewID(QStringLiteral("C"))));
    return code;
}
