#include "platform/localclock.h"

#include <ctime>
#include <time.h>

namespace reelkit::platform {

LocalClockReading localClockNow()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const time_t seconds = now.tv_sec;
    tm local {};
    // localtime_r, unlike localtime and QDateTime, does not look at the time
    // zone files again on every call.
    localtime_r(&seconds, &local);
    LocalClockReading reading;
    reading.year = local.tm_year + 1900;
    reading.month = local.tm_mon + 1;
    reading.day = local.tm_mday;
    reading.hour = local.tm_hour;
    reading.minute = local.tm_min;
    reading.second = local.tm_sec;
    reading.millisecond = int(now.tv_nsec / 1000000);
    return reading;
}

} // namespace reelkit::platform
