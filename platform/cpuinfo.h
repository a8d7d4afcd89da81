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
};

// Parses the text of /proc/cpuinfo: the fields of its first processor
// ("cpu family", "model", "stepping", "model name"). The identifier is empty
// when none of family, model and stepping is given (as on ARM); a missing one
// of them gives an empty text in its place.
CpuDescription parseCpuInfo(const QByteArray& text, const QString& machine);

// /proc/cpuinfo with this machine's architecture name (uname's machine).
CpuDescription cpuDescription();

} // namespace reelkit::platform
