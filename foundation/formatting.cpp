/*
 * Turns sizes, durations, frame positions and numbers into display text, and parses, compares and
 * splits a few kinds of text. The clock texts share two() and hms() for their padding, and the
 * frame functions share frameSeconds, so they agree on the second. No call leaves state behind for
 * another, and input that cannot be used mostly gives a fixed fallback such as an empty text,
 * zeros or -1.
 */
#include "foundation/formatting.h"

#include <QRegExp>
#include <QRegularExpression>

namespace {

// Two digits are a minimum: 7 gives "07" and 123 stays "123", so hours above 99 are shown in full.
QString two(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString hms(qint64 h, qint64 m, qint64 s)
{
    return QStringLiteral("%1:%2:%3").arg(two(h), two(m), two(s));
}

// Whole seconds of frame / fps in single precision, as the frame texts have
// always been computed.
qint64 frameSeconds(qint64 frame, float fps)
{
    // Callers rule out fps <= 0 first. The cast cuts the fraction: frame 59 at 25 fps is 2.36, so
    // 2. Above 16777216 a float no longer holds every whole number, so large frame numbers may be
    // rounded.
    return qint64(float(frame) / fps);
}

// Fills "%1".."%9" of a caller's pattern in one pass.
QString fillPattern(const QString& pattern, const QStringList& values)
{
    QString out;
    out.reserve(pattern.size() + 16);
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const int index = pattern.at(i + 1).digitValue();
            // A "%" without a usable digit stays as written. Only one digit is read, so "%12"
            // gives the first value followed by "2", and inserted values are not scanned again.
            if (index >= 1 && index <= values.size()) {
                out += values.at(index - 1);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QList<int> versionParts(const QString& text)
{
    QList<int> parts;
    const QStringList fields = text.split(QLatin1Char('.'));
    for (const QString& field : fields) {
        bool ok = false;
        const int value = field.toInt(&ok, 10);
        // One bad field empties the whole list, so "1..2" and "1.2b" count as no version at all.
        if (!ok || value < 0)
            return {};
        parts << value;
    }
    return parts;
}

} // namespace

QString bytesToSize(qint64 bytes)
{
    if (bytes < 0)
        return QString();
    const double size = double(bytes);
    // Each limit is one below a power of 1024 and is tested before rounding: 1536 gives "1.50 KB",
    // while 1048575 gives "1024.00 KB".
    if (bytes <= 1023)
        return QString::number(size, 'f', 2) + QStringLiteral(" B");
    if (bytes <= 1048575)
        return QString::number(size / 1024.0, 'f', 2) + QStringLiteral(" KB");
    if (bytes <= 1073741823)
        return QString::number(size / 1048576.0, 'f', 2) + QStringLiteral(" MB");
    return QString::number(size / 1073741824.0, 'f', 2) + QStringLiteral(" GB");
}

QString HumanSize(qint64 bytes)
{
    static const char* const units[] = { "bytes", "KB", "MB", "GB", "TB" };
    float size = float(bytes);
    int unit = 0;
    // The unit limit keeps the index inside the table, so sizes of 1024 TB and more stay in TB.
    // Negative sizes skip the loop and are shown in bytes.
    while (size >= 1024.0f && unit < 4) {
        size /= 1024.0f;
        ++unit;
    }
    return QString::number(double(size), 'f', 2) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString SizeToStr(qint64 bytes)
{
    return HumanSize(bytes);
}

QString durToTimeFormatSimple(qint64 ms)
{
    if (ms <= 0)
        return QStringLiteral("00:00:00");
    // The total is split by hand rather than through QTime, so hours may pass 23: 90000000 ms
    // gives "25:00:00".
    const qint64 seconds = qint64(float(ms) / 1000.0f);
    return hms(seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

QString durationToStr(qint64 ms, bool minutesOnly)
{
    // A QTime wraps at midnight, so 90000000 ms (25 hours) reads "01:00:00". With minutesOnly the
    // hours are dropped: 3661000 ms gives "01:01".
    const QTime t = QTime(0, 0, 0, 0).addMSecs(ms);
    if (minutesOnly)
        return QStringLiteral("%1:%2").arg(two(t.minute()), two(t.second()));
    return hms(t.hour(), t.minute(), t.second());
}

QString durationToStrExt(qint64 ms, bool withMilliseconds)
{
    const QTime t = QTime(0, 0, 0, 0).addMSecs(ms);
    if (!withMilliseconds)
        return hms(t.hour(), t.minute(), t.second());
    return QStringLiteral("%1.%2").arg(hms(t.hour(), t.minute(), t.second()),
        QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')));
}

QString secToStrExt(int seconds)
{
    return hms(seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

QString frameToTimeEx(qint64 frame, float fps)
{
    if (fps <= 0)
        return QStringLiteral("00:00:00");
    const qint64 s = frameSeconds(frame, fps);
    const qint64 h = s / 3600;
    const qint64 m = s % 3600 / 60;
    const qint64 sec = s % 60;
    // Leading zero fields are left out: at 25 fps frame 125 gives "05" and frame 1625 gives
    // "01:05".
    if (h == 0 && m == 0)
        return two(sec);
    if (h == 0)
        return QStringLiteral("%1:%2").arg(two(m), two(sec));
    return hms(h, m, sec);
}

QString frameToTimeFormat(qint64 frame, float fps)
{
    if (fps <= 0)
        return QStringLiteral("00:00:00.00");
    const qint64 s = frameSeconds(frame, fps);
    // Below one frame per second there is no frame field to count in.
    const qint64 wholeFps = qint64(fps);
    // The field is the frame's place within its second: at 25 fps frame 130 gives "00:00:05.05".
    const qint64 frameField = wholeFps > 0 ? frame % wholeFps : 0;
    return QStringLiteral("%1.%2").arg(hms(s / 3600, s % 3600 / 60, s % 60), two(frameField));
}

QString frameToTimeFormatSimple(qint64 frame, float fps)
{
    if (fps <= 0)
        return QStringLiteral("00:00:00");
    const qint64 s = frameSeconds(frame, fps);
    return hms(s / 3600, s % 3600 / 60, s % 60);
}

QTime msecToTime(qint64 ms)
{
    return QTime(0, 0, 0, 0).addMSecs(ms);
}

qint64 timeToMSec(QTime t)
{
    return QTime(0, 0, 0, 0).msecsTo(t);
}

qint64 timeStringToMilliseconds(const QString& text)
{
    const QTime t = QTime::fromString(text, QStringLiteral("hh:mm:ss.zzz"));
    // msecsTo would give 0 for an invalid time, so -1 keeps bad text apart from a real
    // "00:00:00.000".
    if (!t.isValid())
        return -1;
    return QTime(0, 0, 0, 0).msecsTo(t);
}

QString timeToStrExt(const QTime& t, const QString& pattern)
{
    // The places are hour, minute, second and millisecond; the last is padded to two digits only,
    // so 5 ms gives "05" and 250 ms "250".
    return fillPattern(pattern, { two(t.hour()), two(t.minute()), two(t.second()), two(t.msec()) });
}

QString FormatNumber(int n, int max)
{
    // The width follows the largest number of the series, not n: 7 gives "007" with max 120 and
    // "07" with max 12.
    if (max >= 100)
        return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    if (max >= 10)
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return QString::number(n);
}

QString getVer()
{
    return QStringLiteral("10.0.3.5");
}

int compareVersion(const QString& a, const QString& b)
{
    QList<int> left = versionParts(a);
    QList<int> right = versionParts(b);
    // An unreadable version compares as equal to any other, so 0 does not prove that the texts
    // match.
    if (left.isEmpty() || right.isEmpty())
        return 0;
    // Zeros fill the shorter list, so "1.2" equals "1.2.0". Fields compare as numbers, which puts
    // "1.10" above "1.9".
    while (left.size() < right.size())
        left << 0;
    while (right.size() < left.size())
        right << 0;
    for (int i = 0; i < left.size(); ++i) {
        if (left.at(i) < right.at(i))
            return -1;
        if (left.at(i) > right.at(i))
            return 1;
    }
    return 0;
}

bool StrEquals(const QString& a, const QString& b)
{
    // Tested before trimming: an empty text equals nothing, not even another empty one, yet two
    // texts of blanks are equal.
    if (a.isEmpty() || b.isEmpty())
        return false;
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool IsValidUrl(const QString& text)
{
    static const QRegularExpression scheme(
        QStringLiteral("^[a-z]{2,}://"), QRegularExpression::CaseInsensitiveOption);
    return scheme.match(text).hasMatch();
}

QString extractString(const QString& pattern, const QString& text)
{
    QRegExp rx(pattern, Qt::CaseSensitive);
    // Searching from the end picks the last match: "(a)(\d)" on "a1a2" gives "2".
    if (rx.lastIndexIn(text) < 0)
        return QString();
    const QStringList captured = rx.capturedTexts();
    // Entry 0 is the whole match, so the pattern needs two groups, and the second is returned.
    if (captured.size() < 3)
        return QString();
    return captured.at(2);
}

QStringList split(const QString& text, const QString& pattern)
{
    return text.split(QRegularExpression(pattern), Qt::SkipEmptyParts);
}

QStringList splitString(
    const QString& text, const QString& separator, const QString& open, const QString& close)
{
    QStringList parts;
    if (text.isEmpty())
        return parts;
    QString current;
    bool inPair = false;
    for (const QChar c : text) {
        const QString ch(c);
        // Text is compared one character at a time, so separator, open and close must each be a
        // single character to have an effect.
        if (ch == separator) {
            if (inPair) {
                current += c;
            } else {
                parts << current;
                current.clear();
            }
            continue;
        }
        current += c;
        // The marks stay in the part and do not nest; the first close ends the pair. "a,(b,c),d"
        // gives "a", "(b,c)" and "d".
        if (ch == open)
            inPair = true;
        else if (ch == close)
            inPair = false;
    }
    // Empty parts between separators are kept but a last empty one is not: "a,,b," gives "a", ""
    // and "b".
    if (!current.isEmpty())
        parts << current;
    return parts;
}

QByteArray QVectorToStr(const QVector<QString>& parts)
{
    // Only the ends are trimmed, so an empty part in the middle leaves two blanks.
    return QStringList(parts.toList()).join(QLatin1Char(' ')).trimmed().toUtf8();
}
