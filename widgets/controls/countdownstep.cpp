/*
 * Maps the seconds left to what one tick does, keeping no state between calls.
 */
#include "widgets/controls/countdownstep_p.h"

namespace reelkit {

CountdownStep countdownStep(int secondsLeft, bool running)
{
    CountdownStep step;
    step.secondsLeft = secondsLeft;
    if (!running)
        return step;
    if (secondsLeft > 1) {
        step.show = true;
        step.number = secondsLeft;
    } else if (secondsLeft == 1) {
        step.show = true;
        step.start = true;
        step.beep = true;
    } else {
        step.finish = true;
    }
    // Fed back in from 3, the ticks give 3, 2, START, then finish, leaving -1.
    step.secondsLeft = secondsLeft - 1;
    return step;
}

} // namespace reelkit
