#include "shell/rapplication.h"

#include "foundation/rlogger.h"
#include "foundation/shellutils.h"
#include "reelkit_settings_p.h"
#include "shell/crashfilters.h"
#include "shell/crashreporter_p.h"
#include "shell/machinedescription_p.h"
#include "shell/rbasemainwnd.h"
#include "shell/rmessagebox.h"

#include <QDebug>
#include <QFileInfo>

#include <exception>

void RApplication::setupExceptionHandle(bool full)
{
    qInfo() << "SetUnhandledExceptionFilter";
    // Everything a crash needs is worked out now, while the process is sound.
    reelkit::prepareCrashReporting(has_parameter(QStringLiteral("--crash")));
    reelkit::installCrashFilter(full ? CrashReportFilter : CrashDumpFilter);
    try {
        const QStringList lines = reelkit::machineDescriptionLines(reelkit::currentMachineFacts());
        for (const QString& line : lines)
            qInfo().noquote() << line;
    } catch (const std::exception&) {
        qInfo() << "Get Memeory Information failed.";
    }
}

// A program restarted with "--crash" reports the crash to the user, with a
// link to the log folder.
void RApplication::slotCrashed()
{
    const QString text
        = QStringLiteral(
              "Sorry,your program has crashed,please restart program.<br/>Please <a href='open' "
              "style='color:#3379f4;'>Open Log folder</a> then zip all files and send to us ")
        + QStringLiteral(REELKIT_SUPPORT_EMAIL) + QLatin1Char(' ');
    RMessageBox::ShowMessageBoxError(
        QStringLiteral("Program crashed"), text, [](const std::string& link) {
            if (link == "open")
                ShowInFolder(QFileInfo(RLogger::getLogFile(QString())).absolutePath());
        });
    if (RBaseMainWnd* window = m_mainWindow.data())
        window->save();
}
