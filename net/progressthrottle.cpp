#include "net/progressthrottle_p.h"

namespace reelkit {

bool ProgressThrottle::due(qint64 nowSecond)
{
    if (nowSecond <= m_last)
        return false;
    m_last = nowSecond;
    return true;
}

ProgressFigures progressFigures(qint64 total, qint64 done, double speed)
{
    ProgressFigures figures;
    figures.speed = speed;
    if (total != 0 && speed != 0) {
        figures.remainingTime = double(total - done) / speed;
        figures.percentage = float(done) / float(total) * 100.0f;
    }
    return figures;
}

} // namespace reelkit
