#pragma once

#include <cstdint>
#include <memory>
#include <thread>

namespace skein2 {

class Options;
class SliceManager;

// The progress and speed reports of one job, both served by one thread of
// their own until a stop event is set (which wakes it at once):
// - progress every 500 ms: the progress callback with (file size, bytes so
//   far); counts that went down (while a cache is being written out) are
//   skipped;
// - speed every 1000 ms: the speed callback with the bytes that arrived
//   since the last report; bytes present at the start are not counted.
// Where both fall due together, progress comes first. A report that a slow
// callback held up is not made up for with a burst: the next one comes a
// whole period after it.
class Reporters
{
public:
    Reporters(Options* options, std::shared_ptr<SliceManager> manager, bool progress, bool speed,
        int64_t startCount);
    virtual ~Reporters();
    Reporters(const Reporters&) = delete;
    Reporters& operator=(const Reporters&) = delete;

private:
    void run();
    void reportProgress();
    void reportSpeed();

    std::thread m_thread;
    Options* m_options;
    std::shared_ptr<SliceManager> m_manager;
    bool m_progress;
    bool m_speed;
    int64_t m_lastProgress = 0;
    int64_t m_lastSpeedCount;
};

} // namespace skein2
