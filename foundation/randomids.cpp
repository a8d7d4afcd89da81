/*
 * Builds identifiers and random values from two sources: GUIDs made by QUuid, and numbers that
 * below() scales down from a 64-bit generator. The functions drawing from a character pool seed a
 * generator of their own on each call, while the others use Qt's global one.
 */
#include "foundation/randomids.h"

#include <QAtomicInt>
#include <QRandomGenerator64>
#include <QTime>
#include <QUuid>

namespace {

QAtomicInt g_randCounter(0);

// A number below n: the high 32 bits of a 32-bit random value times n.
quint64 below(QRandomGenerator64& generator, quint64 n)
{
    // With n = 10 a draw of 0x80000000 gives 5 and the largest draw gives 9, so n itself is not
    // reached. The product fits 64 bits for n up to 2^32.
    return (quint64(generator.generate() & 0xffffffffu) * n) >> 32;
}

QString drawFrom(const QString& pool, int n)
{
    QRandomGenerator64 generator = QRandomGenerator64::securelySeeded();
    QString out;
    // A negative n reserves nothing and skips the loop, so the result is empty.
    out.reserve(qMax(n, 0));
    for (int i = 0; i < n; ++i)
        out += pool.at(int(below(generator, quint64(pool.size()))));
    return out;
}

} // namespace

QString GUIDStr()
{
    QString text = QUuid::createUuid().toString();
    text.remove(QLatin1Char('{'))
        .remove(QLatin1Char('}'))
        .remove(QLatin1Char('-'))
        .remove(QLatin1Char(':'));
    return text.trimmed().toLower();
}

QString NewID(const QString& prefix)
{
    return QStringLiteral("%1:%2").arg(prefix, GUIDStr());
}

int RandRange(int a, int b)
{
    if (a == b)
        return a;
    const qint64 low = qMin(a, b);
    const qint64 span = qint64(qMax(a, b)) - low + 1; // up to 2^32: kept in 64 bits
    return int(low + qint64(below(*QRandomGenerator64::global(), quint64(span))));
}

QString RandNumber()
{
    QRandomGenerator64& generator = *QRandomGenerator64::global();
    const quint64 sum = below(generator, 980) + below(generator, 9781) + below(generator, 97980)
        + below(generator, 97960) + 110;
    const QTime now = QTime::currentTime();
    // The atomic add returns the value before it, hence the + 1: the first call gets 1, and
    // concurrent calls get different counters.
    const int counter = g_randCounter.fetchAndAddOrdered(1) + 1;
    return QString::number(counter) + QString::number(now.second()) + QString::number(sum)
        + QString::number(now.msec());
}

QString Rand(bool mixed)
{
    if (!mixed)
        return RandNumber();
    const int msec = QTime::currentTime().msec();
    const quint64 number = below(*QRandomGenerator64::global(), 9999);
    const QString guid = GUIDStr();
    // A GUID text has 32 characters, so the start lies in 0..20 and the ten characters taken end
    // inside the text.
    const int pos = RandRange(0, guid.length() - 12);
    return (guid.mid(pos, 10) + QString::number(msec) + QString::number(number)).toUpper();
}

QString generateSecureRandomString(int n)
{
    return drawFrom(
        QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), n);
}

QString generateSecureRandomNumber(int n)
{
    return drawFrom(
        QStringLiteral("01756767845678901012344567890156989019012012234567845634089789"), n);
}
