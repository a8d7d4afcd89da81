// The demo host: starts up in the library's order, shows the folders the
// library chose for it, and shuts down in order.
//
//   demo_host [--screenshot=PATH] [--quit-after=MS]
//
// --screenshot saves the window to a PNG file once it is shown;
// --quit-after ends the program by itself after MS milliseconds.

#include "foundation/folders.h"
#include "foundation/rlogger.h"
#include "shell/rapplication.h"

#include <QDebug>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QString option(const QStringList& arguments, const QString& name)
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString& arg : arguments) {
        if (arg.startsWith(prefix))
            return arg.mid(prefix.size());
    }
    return QString();
}

class FolderWindow : public QWidget
{
public:
    FolderWindow()
    {
        setWindowTitle(QStringLiteral("ReelKit demo host"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(
            new QLabel(QStringLiteral("Folders of %1").arg(QCoreApplication::applicationName())));
        auto* list = new QListWidget;
        list->addItem(QStringLiteral("Data:       ") + getAppDataFolder());
        list->addItem(QStringLiteral("Documents:  ") + getDocFolder());
        list->addItem(QStringLiteral("Logs:       ") + getAppDataFolder(QStringLiteral("logs")));
        list->addItem(QStringLiteral("Log file:   ") + RLogger::logFile);
        layout->addWidget(list);
        resize(720, 220);
    }
};

} // namespace

int main(int argc, char** argv)
{
    PrepareApp();
    int code = 0;
    {
        RApplication app(argc, argv);
        app.setApplicationName(QStringLiteral("ReelKitDemo"));
        app.loadLibary();
        app.setup_log(QStringLiteral("Default"));
        app.loadResource();

        FolderWindow window;
        window.show();
        app.start();

        const QStringList arguments = app.getArguments();
        const QString screenshot = option(arguments, QStringLiteral("--screenshot"));
        if (!screenshot.isEmpty()) {
            QTimer::singleShot(500, &window, [&window, screenshot] {
                const bool saved = window.grab().save(screenshot, "PNG");
                qInfo() << "Screenshot:" << screenshot << (saved ? "saved" : "failed");
            });
        }
        bool ok = false;
        const int quitAfter = option(arguments, QStringLiteral("--quit-after")).toInt(&ok);
        if (ok && quitAfter >= 0)
            QTimer::singleShot(quitAfter, &app, [] { QCoreApplication::quit(); });

        code = app.exec();
        app.cleanResource();
    }
    ExitApp();
    return code;
}
