#include "net/skein/reporters_p.h"

#include "net/skein/options_p.h"
#include "net/skein/slicemanager_p.h"

namespace skein2 {

ProgressHandler::ProgressHandler(Options* options, std::shared_ptr<SliceManager> manager)
    : m_options(options)
    , m_manager(std::move(manager))
{
    if (m_options && m_manager)
        m_thread = std::thread([this] { run(); });
}

ProgressHandler::~ProgressHandler()
{
    if (m_thread.joinable())
        m_thread.join();
}

void ProgressHandler::run()
{
    for (;;) {
        if (m_options->internalStopEvent.wait(500))
            return;
        if (m_options->userStopEvent && m_options->userStopEvent->isSetted())
            return;
        if (!m_options->progressCallback)
            continue;
        const int64_t count = m_manager->totalDownloaded();
        if (count >= m_lastCount) {
            m_lastCount = count;
            m_options->progressCallback(m_manager->originFileSize(), count);
        }
    }
}

SpeedHandler::SpeedHandler(
    int64_t startCount, Options* options, std::shared_ptr<SliceManager> manager)
    : m_startCount(startCount)
    , m_lastCount(startCount)
    , m_options(options)
    , m_manager(std::move(manager))
{
    if (m_options && m_manager)
        m_thread = std::thread([this] { run(); });
}

SpeedHandler::~SpeedHandler()
{
    if (m_thread.joinable())
        m_thread.join();
}

void SpeedHandler::run()
{
    for (;;) {
        if (m_options->internalStopEvent.wait(1000))
            return;
        if (m_options->userStopEvent && m_options->userStopEvent->isSetted())
            return;
        const int64_t count = m_manager->totalDownloaded();
        if (count >= m_lastCount) {
            if (m_options->speedCallback)
                m_options->speedCallback(count - m_lastCount);
            m_lastCount = count;
        }
    }
}

} // namespace skein2
