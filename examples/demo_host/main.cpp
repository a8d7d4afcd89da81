// The demo host: starts up in the library's order, shows a window with one
// tab per capability of the library (tab_*.cpp), and shuts down in order.
//
//   demo_host [--screenshot=PATH] [--screenshots=DIR] [--quit-after=MS]
//
// --screenshot saves the window to PATH once it is shown, and every tab in
// both themes beside it; --screenshots saves the windows the demo opens
// (dialogs, pop-ups) into DIR, in both themes; --quit-after ends the program
// by itself MS milliseconds after the start, or after the pictures when
// either is asked for.

#include "demowindow.h"
#include "screenshots.h"

#include "shell/rapplication.h"

#include <QPointer>
#include <QTimer>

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

} // namespace

// The demo's application object: it hands its main window over, so that
// closing the window ends the program.
class DemoApp : public RApplication
{
public:
    using RApplication::RApplication;
    using RApplication::setMainWindow;
};

int main(int argc, char** argv)
{
    PrepareApp();
    int code = 0;
    {
        DemoApp app(argc, argv);
        app.setApplicationName(QStringLiteral("ReelKitDemo"));
        app.loadLibary();
        app.setup_log(QStringLiteral("Default"));
        // A crash leaves a dump and the report, and starts the demo again
        // with the crash message.
        app.setupExceptionHandle(true);
        // An installer's language request or a crash restart: no normal start.
        if (app.check_parameter()) {
            app.setupLanguage(QString());
            app.setMainQss({ QStringLiteral(":/rav.qss"), QStringLiteral(":/main.qss") });
            app.loadResource();

            auto* window = new DemoWindow;
            app.setMainWindow(window);
            window->show();
            app.start();

            const QStringList arguments = app.getArguments();
            const QString screenshot = option(arguments, QStringLiteral("--screenshot"));
            const QString screenshots = option(arguments, QStringLiteral("--screenshots"));
            bool ok = false;
            const int quitAfter = option(arguments, QStringLiteral("--quit-after")).toInt(&ok);
            const auto armQuit = [&app, ok, quitAfter] {
                if (ok && quitAfter >= 0)
                    QTimer::singleShot(quitAfter, &app, [] { QCoreApplication::quit(); });
            };
            if (!screenshot.isEmpty() || !screenshots.isEmpty()) {
                QTimer::singleShot(500, window, [window, screenshot, screenshots, armQuit] {
                    if (!screenshot.isEmpty())
                        shootTabs(window, screenshot);
                    if (!screenshots.isEmpty())
                        shootWindows(screenshots);
                    armQuit();
                });
            } else {
                armQuit();
            }

            const QPointer<DemoWindow> alive(window);
            code = app.exec();
            // Ended by other means than its close (--quit-after, say).
            delete alive.data();
        }
        app.cleanResource();
    }
    ExitApp();
    return code;
}
