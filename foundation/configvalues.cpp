#include "foundation/configvalues_p.h"

namespace reelkit::configvalues {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString int32Text(qint64 value)
{
    return QString::number(static_cast<qint32>(static_cast<quint32>(value)));
}

QString uint32Text(quint64 value)
{
    return QString::number(static_cast<quint32>(value));
}

QString floatText(double value)
{
    // Shortest in single precision: the fewest digits that read back as the
    // same float (a double's shortest form would spell out the widening).
    const float narrowed = static_cast<float>(value);
    QString text;
    for (int digits = 1; digits <= 9; ++digits) {
        text = QString::number(narrowed, 'g', digits);
        if (text.toFloat() == narrowed)
            break;
    }
    return text;
}

bool parseBool(const QString& text)
{
    return text == QLatin1String("1")
        || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

namespace {

quint32 low32(const QString& text)
{
    bool ok = false;
    const qint64 wide = text.toLongLong(&ok, 10);
    if (ok)
        return static_cast<quint32>(wide);
    // Beyond the signed range only an unsigned 64-bit text remains.
    const quint64 unsignedWide = text.toULongLong(&ok, 10);
    return ok ? static_cast<quint32>(unsignedWide) : 0u;
}

} // namespace

qint64 parseInt32(const QString& text)
{
    return static_cast<qint32>(low32(text));
}

quint64 parseUInt32(const QString& text)
{
    return low32(text);
}

double parseFloat(const QString& text)
{
    return static_cast<double>(text.toFloat());
}

} // namespace reelkit::configvalues
