#include "shell/rapplication.h"

#include "shell/crashfilters.h"
#include "shell/crashreporter_p.h"
#include "shell/machinedescription_p.h"

#include <QDebug>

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

// A program restarted with "--crash" reports the crash here. Until the
// message box exists this is only the warning line; the report box with the
// link to the log folder replaces it.
void RApplication::slotCrashed()
{
    qWarning() << "Program crashed";
}
