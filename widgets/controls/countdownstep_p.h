#pragma once

// One tick of RTimerClocker's countdown, kept apart from the widget so the
// whole sequence can be checked without waiting for it.
namespace reelkit {

struct CountdownStep
{
    // Show the number label with `number`, or with "START" when `start`.
    bool show = false;
    int number = 0;
    bool start = false;
    bool beep = false;
    // The countdown is over: the overlay finishes.
    bool finish = false;
    // The seconds left after the tick.
    int secondsLeft = 0;
};

// Nothing while the countdown is not running. Otherwise: above 1 second
// left the number is shown, at exactly 1 "START" with a beep, at 0 or less
// the overlay finishes; the seconds left go down by one each time.
CountdownStep countdownStep(int secondsLeft, bool running);

} // namespace reelkit
