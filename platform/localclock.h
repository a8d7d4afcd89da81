#pragma once

namespace reelkit::platform {

// The wall clock in local time, to the millisecond.
struct LocalClockReading
{
    int year = 0;
    int month = 0; // 1..12
    int day = 0; // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Reads the local clock cheaply enough to be called for every log line: the
// time zone is taken as it stood when the process first asked.
LocalClockReading localClockNow();

} // namespace reelkit::platform
