/*
 * Calls the progress and speed callbacks of a job periodically from one background thread, which
 * reads the slice manager's byte total each time. The constructor starts the thread, run() sleeps
 * on the internal stop event until the next report is due, and the destructor joins. A stop event
 * must therefore be set before destruction can finish. The last reported counts need no lock, as
 * only that thread touches them once it runs.
 */
#include "net/skein/reporters_p.h"

#include "net/skein/options_p.h"
#include "net/skein/slicemanager_p.h"

#include <algorithm>
#include <chrono>

namespace skein2 {

namespace {

constexpr std::chrono::milliseconds kProgressPeriod(500);
constexpr std::chrono::milliseconds kSpeedPeriod(1000);

} // namespace

Reporters::Reporters(Options* options, std::shared_ptr<SliceManager> manager, bool progress,
    bool speed, int64_t startCount)
    : m_options(options)
    , m_manager(std::move(manager))
    , m_progress(progress)
    , m_speed(speed)
    , m_lastSpeedCount(startCount)
{
    // Started in the body, not in the initialiser list: m_thread is declared first, so run() could
    // otherwise read members that are not yet set.
    if (m_options && m_manager && (m_progress || m_speed))
        m_thread = std::thread([this] { run(); });
}

Reporters::~Reporters()
{
    if (m_thread.joinable())
        m_thread.join();
}

void Reporters::reportProgress()
{
    if (!m_options->progressCallback)
        return;
    const int64_t count = m_manager->totalDownloaded();
    // An equal count is still reported, so a stalled download keeps getting progress calls.
    if (count >= m_lastProgress) {
        m_lastProgress = count;
        m_options->progressCallback(m_manager->originFileSize(), count);
    }
}

void Reporters::reportSpeed()
{
    const int64_t count = m_manager->totalDownloaded();
    // After a drop the old mark stays: with 1000 reported, a count of 800 is silent and a later
    // 1300 reports 300.
    if (count >= m_lastSpeedCount) {
        if (m_options->speedCallback)
            m_options->speedCallback(count - m_lastSpeedCount);
        m_lastSpeedCount = count;
    }
}

void Reporters::run()
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto nextProgress = start + kProgressPeriod;
    auto nextSpeed = start + kSpeedPeriod;
    for (;;) {
        const auto due = m_progress && m_speed ? std::min(nextProgress, nextSpeed)
            : m_progress                       ? nextProgress
                                               : nextSpeed;
        // The wait ends early when the job stops.
        for (auto now = Clock::now(); now < due; now = Clock::now()) {
            // Rounded up, because a remainder of 0.4 ms cut to 0 would make wait() return at once
            // and the loop spin.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now);
            if (m_options->internalStopEvent.wait(int(left.count())))
                return;
        }
        if (m_options->internalStopEvent.isSetted())
            return;
        // The wait above watches only the internal event, so the user's event is noticed here,
        // once a report is due.
        if (m_options->userStopEvent && m_options->userStopEvent->isSetted())
            return;
        const auto now = Clock::now();
        if (m_progress && now >= nextProgress) {
            reportProgress();
            nextProgress += kProgressPeriod;
        }
        if (m_speed && now >= nextSpeed) {
            reportSpeed();
            nextSpeed += kSpeedPeriod;
        }
        // Held up by a slow callback: go on from now rather than catch up.
        const auto after = Clock::now();
        // If the callback due at 500 ms returns at 1700 ms, the deadline of 1000 ms has passed and
        // the next becomes 2200 ms.
        if (nextProgress <= after)
            nextProgress = after + kProgressPeriod;
        if (nextSpeed <= after)
            nextSpeed = after + kSpeedPeriod;
    }
}

} // namespace skein2
