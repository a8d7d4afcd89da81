#pragma once

#include "reelkit_export.h"

#include <QThread>

#include <functional>

// A one-off thread around a function.
class REELKIT_EXPORT QuickThread : public QThread
{
public:
    explicit QuickThread(std::function<void()> fn, QObject* parent = nullptr);

protected:
    void run() override;

private:
    std::function<void()> m_fn;
};

// A new, parentless and not yet started thread running fn; the caller starts
// and releases it. Null (with a warning) for an empty function.
REELKIT_EXPORT QThread* CreateQThread(std::function<void()> fn);
