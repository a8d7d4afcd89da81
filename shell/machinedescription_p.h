#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace reelkit {

// What the crash filter's installation logs about the machine.
struct MachineFacts
{
    QString docPath;
    QString appData;
    QString dbFile;
    QString version; // the library's
    QString productType;
    QString productVersion;
    QSize resolution;
    double dpi = 1.0;
    QString appDir;
    int processors = 0;
    int processorType = 0;
    int processorLevel = 0;
    int processorRevision = 0;
    qint64 totalMemoryBytes = -1; // -1: unknown
    int memoryLoadPercent = -1; // -1: unknown
    QString cpuDetails;
};

// The lines, each as a debug stream writes its values (texts in quotes).
// With the memory unknown, "Get Memeory Information failed." replaces the
// memory line and what follows it.
QStringList machineDescriptionLines(const MachineFacts& facts);

// The facts of this machine and process.
MachineFacts currentMachineFacts();

} // namespace reelkit
