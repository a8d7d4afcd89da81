/*
 * Picks progress, failure and length out of ffmpeg's printed text; each function looks only at the
 * text it is given, and nothing read is kept from one call to the next.
 */
#include "media/ffmpegoutput_p.h"

#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace reelkit {

double ffmpegProgressRatio(const QString& chunk, int totalMs)
{
    if (totalMs <= 1)
        return 0;
    // Made once, on first use, by whichever thread comes first.
    static const QRegularExpression position(QStringLiteral("time=([\\d:.]+)"));
    const QRegularExpressionMatch match = position.match(chunk);
    if (!match.hasMatch())
        return 0;
    const QTime time = QTime::fromString(match.captured(1), QStringLiteral("HH:mm:ss.z"));
    const int elapsedMs = time.isValid() ? std::abs(QTime(0, 0).msecsTo(time)) : 0;
    // With totalMs 120000, "time=00:01:30.0" gives 90000 ms and a ratio of 0.75; a position past
    // the end is cut to 1.
    const float ratio = float(elapsedMs) / float(totalMs);
    return ratio > 1.0f ? 1.0 : double(ratio);
}

bool ffmpegHasErrorPhrase(const QString& chunk)
{
    static const char* const phrases[] = { "Error parsing", "Error Open", "Error initializing",
        "Invalid argument", "Conversion failed" };
    for (const char* phrase : phrases) {
        // The comparison respects case, so "conversion failed" is not a match.
        if (chunk.contains(QLatin1String(phrase)))
            return true;
    }
    return false;
}

double ffmpegBannerDuration(const QString& banner)
{
    static const QRegularExpression duration(
        QStringLiteral("Duration: (\\d{2}):(\\d{2}):(\\d{2})\\.(\\d{2})"));
    const QRegularExpressionMatch match = duration.match(banner);
    if (!match.hasMatch())
        return 0;
    // 01:02:03.50 becomes 3600 + 120 + 3 + 0.5 = 3723.5; dividing by 100.0 and not 100 keeps the
    // hundredths.
    return match.captured(1).toInt() * 3600 + match.captured(2).toInt() * 60
        + match.captured(3).toInt() + match.captured(4).toInt() / 100.0;
}

} // namespace reelkit
