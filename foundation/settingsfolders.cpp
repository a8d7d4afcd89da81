/*
 * Normalizes folder paths to native separators with one at the end, by string work alone; the disk
 * is never consulted.
 */
#include "foundation/settingsfolders_p.h"

#include <QDir>

namespace reelkit::settingsfolders {

QString withTrailingSeparator(const QString& folder)
{
    if (folder.isEmpty())
        return QString();
    QString path = QDir::toNativeSeparators(folder);
    const QChar separator = QDir::separator();
    // A root "/" is stripped to nothing here and becomes "/" again below.
    while (path.endsWith(separator))
        path.chop(1);
    return path + separator;
}

QString defaultFolder(const QString& base, const QString& name)
{
    QString path = QDir::toNativeSeparators(base + QLatin1Char('/') + name + QLatin1Char('/'));
    const QString doubled(2, QDir::separator());
    // Repeated because one pass only halves a run: "////" becomes "//", then "/".
    while (path.contains(doubled))
        path.replace(doubled, QString(QDir::separator()));
    return path;
}

QString subFolder(const QString& folder, const QString& name)
{
    const QString base = withTrailingSeparator(folder);
    return name.isEmpty() ? base : withTrailingSeparator(base + name);
}

} // namespace reelkit::settingsfolders
