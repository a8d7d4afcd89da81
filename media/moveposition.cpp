/*
 * Works out where a dragged widget may go on one axis and counts the direction of its moves,
 * without touching a widget.
 */
#include "media/moveposition_p.h"

#include <algorithm>

namespace reelkit {

namespace {
constexpr int kDirectionCounterMax = 3;
}

int dragPosition(const MoveAxis& axis, int mousePos, int startPos, int offset)
{
    int pos = axis.widgetPos + (mousePos - startPos - offset);
    pos = std::max(pos, axis.minPos);
    if (axis.hasParent)
        return std::min(pos, axis.parentExtent - axis.ownExtent);
    if (axis.maxPos > kMoveNoLimitAbove)
        return pos;
    // The limit bounds the far edge: maxPos 500 and extent 120 stop pos at 380.
    return std::min(pos, axis.maxPos - axis.ownExtent);
}

int directionStep(int counter, bool towardsLower)
{
    return towardsLower ? std::min(counter + 1, kDirectionCounterMax) : std::max(counter - 1, 0);
}

} // namespace reelkit
