#include "net/multipartplan_p.h"

#include "foundation/fileutils.h"

namespace reelkit {

QList<PartRange> multiPartRanges(qint64 size, int parts)
{
    if (parts < 2)
        return { PartRange() };
    QList<PartRange> ranges;
    for (int i = 0; i < parts; ++i) {
        PartRange range;
        range.number = i + 1;
        range.start = qint64(i) * size / parts;
        if (i > 0)
            range.start -= 1;
        range.end = qint64(i + 1) * size / parts;
        ranges.append(range);
    }
    return ranges;
}

bool partSendsRange(const PartRange& range)
{
    return range.start >= 0 && range.end > 10;
}

QString urlTargetName(const QUrl& url)
{
    const QString name = url.fileName(QUrl::FullyDecoded);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    const QString legal = legalFileName(name);
    if (legal == QLatin1String(".") || legal == QLatin1String(".."))
        return QString();
    return legal;
}

QString numberedPattern(const QString& fileName)
{
    const int firstDot = fileName.indexOf(QLatin1Char('.'));
    const int lastDot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = firstDot < 0 ? fileName : fileName.left(firstDot);
    const QString suffix = lastDot < 0 ? QString() : fileName.mid(lastDot + 1);
    if (suffix.isEmpty())
        return base + QStringLiteral("_%1");
    return base + QStringLiteral("_%1.") + suffix;
}

} // namespace reelkit
