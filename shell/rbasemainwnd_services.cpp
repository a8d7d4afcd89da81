/*
 * Links the window to the helpers for sub-programs, log packing and page views. startGATrace runs
 * twice in a normal life, from the first showEvent and from closeEvent, with m_startTime carrying
 * the start between them.
 */
#include "shell/rbasemainwnd.h"

#include "net/rga4tracker.h"
#include "shell/logarchive_p.h"
#include "shell/rapplication.h"
#include "shell/subprogram_p.h"

#include <QDateTime>
#include <QDebug>

// Sub-programs, log sending and page views.

int RBaseMainWnd::openSubProgram(
    const QString& exe, const QStringList& args, int mode, std::function<void()> onExit)
{
    // The callback holds its own copies of mode and onExit, since it can run after this call has
    // returned.
    return reelkit::startSubProgram(this, exe, args, mode, onExit,
        [this, mode, onExit](int code) { onSubProgramFinished(mode, code, onExit); });
}

void RBaseMainWnd::onSubProgramFinished(int mode, int code, const std::function<void()>& onExit)
{
    reelkit::subProgramFinished(this, mode, code, onExit, [this] { update_ui_text(); });
}

void RBaseMainWnd::sendLog()
{
    reelkit::packLogs();
}

void RBaseMainWnd::startGATrace(bool start)
{
    if (!m_pageViews || m_pageName.isEmpty())
        return;
    auto* app = qobject_cast<RApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    RGA4Tracker* tracker = app->GA4();
    const QString location = QStringLiteral("/start/") + m_pageName;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (start) {
        m_startTime = now;
        tracker->sendPageView(location, m_pageName);
        qInfo() << "startGATrace:Start" << m_startTime;
        return;
    }
    tracker->sendPageView(location, m_pageName);
    // Whole seconds, the rest dropped: 12,700 ms is logged as 12.
    qInfo() << "startGATrace:Exit,TimeSec:" << int((now - m_startTime) / 1000);
}
