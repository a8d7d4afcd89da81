#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace reelkit {

// The rules of the ranged multi-part downloader as pure functions.

struct PartRange
{
    int number = 0; // 0 for a single part, else 1 to N
    qint64 start = 0;
    qint64 end = -1; // as sent in the range header; -1: the whole file
};

// One part 0 (0, -1) for fewer than two parts; else part i + 1 runs from
// i * S / N (less one byte for i > 0) to (i + 1) * S / N. Neighbours overlap
// by two bytes and the last end is S: each part writes at its own start, so
// the overlapping bytes are written twice with the same data.
QList<PartRange> multiPartRanges(qint64 size, int parts);

// Whether a part asks for a range at all: start >= 0 and end > 10.
bool partSendsRange(const PartRange& range);

// The file name a URL gives: its last path segment fully decoded and made a
// legal file name; empty when there is none, or when it would name a folder
// ("." or "..").
QString urlTargetName(const QUrl& url);

// The pattern for a free numbered name beside an existing file: the base
// (up to the first ".") + "_%1." + the suffix (after the last "."); a name
// without suffix gets no trailing dot.
QString numberedPattern(const QString& fileName);

} // namespace reelkit
