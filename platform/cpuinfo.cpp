#include "platform/cpuinfo.h"

#include <QFile>
#include <QHash>
#include <QList>

#include <sys/utsname.h>
#include <unistd.h>

namespace reelkit::platform {

CpuDescription parseCpuInfo(const QByteArray& text, const QString& machine)
{
    // Fields of the first block that names a processor; blocks are separated
    // by blank lines.
    QHash<QByteArray, QString> fields;
    bool inProcessor = false;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& line : lines) {
        if (line.trimmed().isEmpty()) {
            if (inProcessor)
                break;
            continue;
        }
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        if (key == "processor")
            inProcessor = true;
        if (!fields.contains(key))
            fields.insert(key, QString::fromUtf8(line.mid(colon + 1).trimmed()));
    }

    CpuDescription cpu;
    cpu.name = fields.value("model name");
    if (fields.contains("cpu family") || fields.contains("model") || fields.contains("stepping")) {
        cpu.identifier = machine + QStringLiteral(" Family ") + fields.value("cpu family")
            + QStringLiteral(" Model ") + fields.value("model") + QStringLiteral(" Stepping ")
            + fields.value("stepping");
    }
    cpu.level = fields.value("cpu family").toInt();
    cpu.revision = (fields.value("model").toInt() << 8) | fields.value("stepping").toInt();
    if (machine == QLatin1String("x86_64"))
        cpu.type = 8664;
    else if (machine.size() == 4 && machine.startsWith(QLatin1Char('i'))
        && machine.endsWith(QLatin1String("86")))
        cpu.type = 586;
    return cpu;
}

CpuDescription cpuDescription()
{
    QString machine;
    struct utsname names
    {
    };
    if (uname(&names) == 0)
        machine = QString::fromUtf8(names.machine);
    QFile file(QStringLiteral("/proc/cpuinfo"));
    CpuDescription cpu
        = parseCpuInfo(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), machine);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    cpu.processors = online > 0 ? int(online) : 0;
    return cpu;
}

} // namespace reelkit::platform
