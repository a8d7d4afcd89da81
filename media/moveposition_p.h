#pragma once

namespace reelkit {

// A maximum above this means "no limit" for a widget without a parent.
constexpr int kMoveNoLimitAbove = 99999998;

// One axis of the place a dragged widget would go: its position moved by
// (mouse - start - offset), at least minPos, and then at most the parent's
// extent less its own (with a parent) or maxPos less its own (without, when
// maxPos sets a limit). The upper limit comes last, so it wins over a
// minimum above it.
struct MoveAxis
{
    int widgetPos = 0;
    int ownExtent = 0;
    int minPos = 0;
    int maxPos = kMoveNoLimitAbove + 1;
    bool hasParent = false;
    int parentExtent = 0;
};
int dragPosition(const MoveAxis& axis, int mousePos, int startPos, int offset);

// The direction counter after one move: up by one (at most 3) for a step
// towards lower coordinates, else down by one (at least 0).
int directionStep(int counter, bool towardsLower);

} // namespace reelkit
