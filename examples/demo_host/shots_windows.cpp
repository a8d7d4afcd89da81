// Pictures of the "Windows" tab's pieces: the download dialog under way and
// after a failure, the overlay box over its preview panel and the window
// under the resize agent.

#include "demoregistry.h"
#include "tab_windows.h"

#include "shell/rdownloadfiledlg.h"
#include "widgets/controls/rprogressbar.h"
#include "widgets/uiscale.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QThread>

namespace {

// The dialog as it looks part of the way through: nothing is downloaded,
// the bar is set as progress reports would set it.
QWidget* downloadProgress()
{
    auto* dialog = new RDownloadFileDlg(QStringLiteral("Downloading"));
    // The picture's owner deletes it.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    if (auto* bar = dialog->findChild<RProgressBar*>())
        bar->setValue(42);
    return dialog;
}

// A real failure: a download from a local port nobody listens on (the
// discard port) fails at once; the picture waits for the error text.
QWidget* downloadFailed()
{
    auto* dialog = new RDownloadFileDlg(QStringLiteral("Downloading"));
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setIsModel(false);
    bool failed = false;
    QObject::connect(dialog, &RDownloadFileDlg::signalError, dialog, [&failed] { failed = true; });
    dialog->download(QStringLiteral("http://127.0.0.1:9/media/sample-clip.mp4"),
        QDir::temp().filePath(QStringLiteral("reelkit-demo-sample-clip.mp4")), 2);
    QElapsedTimer waited;
    waited.start();
    while (!failed && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    if (!failed)
        qWarning() << "Screenshot: the download did not fail within 20 s";
    return dialog;
}

DEMO_SHOT({ QStringLiteral("download-progress"), downloadProgress });
DEMO_SHOT({ QStringLiteral("download-failed"), downloadFailed });

DEMO_SHOT({ QStringLiteral("resize-control"), [] {
               QWidget* demo = makeOverlayDemo();
               demo->resize(int(520 * DPIRatio()), int(340 * DPIRatio()));
               return demo;
           } });

DEMO_SHOT({ QStringLiteral("resize-agent"), [] {
               QMainWindow* window = makeAgentWindow();
               // The picture's owner deletes it.
               window->setAttribute(Qt::WA_DeleteOnClose, false);
               return static_cast<QWidget*>(window);
           } });

} // namespace
