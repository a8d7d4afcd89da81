#include "net/httpheaderline_p.h"

namespace reelkit {

void parseHeaderLine(const QByteArray& line, QMap<QString, QString>& headers)
{
    QString text = QString::fromLatin1(line).trimmed();
    text.remove(QLatin1String("\r\n"));
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return;
    headers.insert(text.left(colon).trimmed(), text.mid(colon + 1).trimmed());
}

} // namespace reelkit
