#pragma once

#include "reelkit_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

// Texts shown in the user interface and written to logs: sizes, durations,
// frame positions, times and versions, and a few text helpers. Pure
// functions: none logs or throws.

// Sizes
REELKIT_EXPORT QString bytesToSize(qint64 bytes);
REELKIT_EXPORT QString HumanSize(qint64 bytes);
REELKIT_EXPORT QString SizeToStr(qint64 bytes);

// Durations and times (ms = milliseconds)
REELKIT_EXPORT QString durToTimeFormatSimple(qint64 ms);
REELKIT_EXPORT QString durationToStr(qint64 ms, bool minutesOnly = false);
REELKIT_EXPORT QString durationToStrExt(qint64 ms, bool withMilliseconds = false);
REELKIT_EXPORT QString secToStrExt(int seconds);
REELKIT_EXPORT QString frameToTimeEx(qint64 frame, float fps);
REELKIT_EXPORT QString frameToTimeFormat(qint64 frame, float fps);
REELKIT_EXPORT QString frameToTimeFormatSimple(qint64 frame, float fps);
REELKIT_EXPORT QTime msecToTime(qint64 ms);
REELKIT_EXPORT qint64 timeToMSec(QTime t);
REELKIT_EXPORT qint64 timeStringToMilliseconds(const QString& text);
REELKIT_EXPORT QString timeToStrExt(const QTime& t, const QString& pattern);
REELKIT_EXPORT QString FormatNumber(int n, int max);

// Versions
REELKIT_EXPORT QString getVer();
// -1 when a is older, 1 when newer, 0 when equal or when either is unusable.
REELKIT_EXPORT int compareVersion(const QString& a, const QString& b);

// Texts
REELKIT_EXPORT bool StrEquals(const QString& a, const QString& b);
REELKIT_EXPORT bool IsValidUrl(const QString& text);
REELKIT_EXPORT QString extractString(const QString& pattern, const QString& text);
REELKIT_EXPORT QStringList split(const QString& text, const QString& pattern);
REELKIT_EXPORT QStringList splitString(
    const QString& text, const QString& separator, const QString& open, const QString& close);
REELKIT_EXPORT QByteArray QVectorToStr(const QVector<QString>& parts);
