#pragma once

#include "reelkit_export.h"

#include <QPointer>
#include <QStackedLayout>
#include <QWidget>

// A QStackedLayout whose page switches are deferred to the event loop and
// de-duplicated: asking again for the page last asked for costs nothing
// until invalidateCache(). Note that setCurrentWidget hides the base
// class's; call it through an RStackedLayout pointer.
class REELKIT_EXPORT RStackedLayout : public QStackedLayout
{
    Q_OBJECT

public:
    explicit RStackedLayout(QWidget* parent = nullptr);

    virtual void setCurrentWidget(QWidget* widget);
    void invalidateCache();

private:
    // Guarded, so a page deleted before the deferred switch is skipped and a
    // new page at the same address is not taken for it.
    QPointer<QWidget> m_lastRequested;
    bool m_valid = false;
};
