#pragma once

#include <cstdint>
#include <memory>
#include <thread>

namespace skein2 {

class Options;
class SliceManager;

// Calls the progress callback every 500 ms with (file size, bytes so far) on
// a thread of its own, until a stop event is set. Counts that went down
// (while a cache is being written out) are skipped.
class ProgressHandler
{
public:
    ProgressHandler(Options* options, std::shared_ptr<SliceManager> manager);
    virtual ~ProgressHandler();

private:
    void run();

    std::thread m_thread;
    Options* m_options;
    std::shared_ptr<SliceManager> m_manager;
    int64_t m_lastCount = 0;
};

// Calls the speed callback every 1000 ms with the bytes that arrived during
// that wait; bytes present at the start are not counted.
class SpeedHandler
{
public:
    SpeedHandler(int64_t startCount, Options* options, std::shared_ptr<SliceManager> manager);
    virtual ~SpeedHandler();

private:
    void run();

    std::thread m_thread;
    int64_t m_startCount;
    int64_t m_lastCount;
    Options* m_options;
    std::shared_ptr<SliceManager> m_manager;
};

} // namespace skein2
