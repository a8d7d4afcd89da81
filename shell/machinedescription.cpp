/*
 * Gathers facts about the machine and process and renders them as log lines. currentMachineFacts
 * does the querying, while machineDescriptionLines works from the struct alone, so its text can be
 * produced for any set of facts.
 */
#include "shell/machinedescription_p.h"

#include "foundation/folders.h"
#include "foundation/formatting.h"
#include "foundation/sysinfo.h"
#include "platform/cpuinfo.h"
#include "platform/memorystatus.h"
#include "widgets/uiscale.h"
#include "widgets/uiutils.h"

#include <QDebug>
#include <QStandardPaths>
#include <QSysInfo>

namespace reelkit {

namespace {

// Joins the values with single blanks as a debug stream does: debugLine("DPI:", 1.5) gives "DPI:
// 1.5". The braced list guarantees that the values are streamed from left to right, and the inner
// block ends the stream before its text is trimmed.
template <typename... Values> QString debugLine(const Values&... values)
{
    QString line;
    {
        QDebug stream(&line);
        (void)std::initializer_list<int> { ((void)(stream << values), 0)... };
    }
    // A debug stream ends each value with a blank.
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return line;
}

} // namespace

QStringList machineDescriptionLines(const MachineFacts& f)
{
    QStringList lines;
    lines << debugLine("DocPath:", f.docPath) << debugLine("AppData:", f.appData)
          << debugLine("DBFile:", f.dbFile)
          << debugLine("System:", f.version, f.productType, f.productVersion)
          << debugLine("Resolution:", f.resolution) << debugLine("DPI:", f.dpi)
          << debugLine("App Dir:", f.appDir) << debugLine("CPU:", f.processors)
          << debugLine("CPU Type:", f.processorType, f.processorLevel, f.processorRevision);
    if (f.totalMemoryBytes < 0 || f.memoryLoadPercent < 0) {
        lines << debugLine("Get Memeory Information failed.");
        return lines;
    }
    // The shift rounds down to whole units of 2^30 bytes, so 16500000000 bytes show as 15.
    lines << debugLine(
        "Memeory(GB):", f.totalMemoryBytes >> 30, "GB", "Memeory Used(%):", f.memoryLoadPercent);
    // Streamed as a QString, so line breaks in the details are escaped and the entry stays on one
    // line.
    lines << debugLine(f.cpuDetails);
    return lines;
}

MachineFacts currentMachineFacts()
{
    MachineFacts f;
    f.docPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    f.appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Joined without a separator, so this relies on the folder coming back with its trailing
    // slash.
    f.dbFile = getAppDataFolder(QString()) + QStringLiteral("config.db");
    f.version = getVer();
    f.productType = QSysInfo::productType();
    f.productVersion = QSysInfo::productVersion();
    f.resolution = get_resolution();
    f.dpi = DPIRatio();
    f.appDir = appDir();
    const platform::CpuDescription cpu = platform::cpuDescription();
    f.processors = cpu.processors;
    f.processorType = cpu.type;
    f.processorLevel = cpu.level;
    f.processorRevision = cpu.revision;
    // Total and load come from one reading, so they describe the same moment.
    const platform::MemoryStatus memory = platform::memoryStatus();
    f.totalMemoryBytes = memory.totalBytes;
    f.memoryLoadPercent = memory.loadPercent();
    f.cpuDetails = getCPUDetails();
    return f;
}

} // namespace reelkit
