#pragma once

#include <QByteArray>
#include <QString>

namespace reelkit::platform {

// The first processor as the system describes it. Either text is empty when
// the system does not give it.
struct CpuDescription
{
    // "<machine> Family <f> Model <m> Stepping <s>", in the style of the
    // processor identifiers of other systems.
    QString identifier;
    // The marketing name ("Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz").
    QString name;
    // As the library's machine description gives them: the processors
    // online; the architecture as a number (8664 for x86-64, 586 for i386,
    // else 0); the level ("cpu family") and the revision ((model << 8) |
    // stepping). 0 where the system does not say.
    int processors = 0;
    int type = 0;
    int level = 0;
    int revision = 0;
};

// Parses the text of /proc/cpuinfo: the fields of its first processor
// ("cpu family", "model", "stepping", "model name"). The identifier is empty
// when none of family, model and stepping is given (as on ARM); a missing one
// of them gives an empty text in its place. Fills level and revision, and
// type from `machine` (uname's machine name); processors stays 0.
CpuDescription parseCpuInfo(const QByteArray& text, const QString& machine);

// /proc/cpuinfo with this machine's architecture name (uname's machine),
// and the number of processors online.
CpuDescription cpuDescription();

} // namespace reelkit::platform
