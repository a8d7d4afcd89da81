#pragma once

#include <QtGlobal>

namespace reelkit {

// What a transfer reports in one progress signal.
struct ProgressFigures
{
    double speed = 0; // bytes per second
    double remainingTime = 0; // seconds
    float percentage = 0; // 0 to 100
};

// Lets a progress report through at most once per wall-clock second: a
// report is due only when the current second is later than the last one that
// passed (starting with the second the throttle was made in).
class ProgressThrottle
{
public:
    explicit ProgressThrottle(qint64 startSecond)
        : m_last(startSecond)
    { }
    bool due(qint64 nowSecond);
    void reset(qint64 second) { m_last = second; }

private:
    qint64 m_last;
};

// Remaining time and percentage are known only when both the total size and
// the speed are; otherwise they are 0.
ProgressFigures progressFigures(qint64 total, qint64 done, double speed);

} // namespace reelkit
