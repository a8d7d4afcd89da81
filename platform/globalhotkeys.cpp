/*
 * Passes hot key registrations on to the shared X11Hotkeys object, and registers nothing off X11
 * or outside the GUI thread.
 */
#include "platform/globalhotkeys.h"

#include "platform/x11hotkeys.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QThread>

namespace reelkit::platform {

namespace {

bool onX11()
{
    // The cast gives null for a missing application object as well as for one without a GUI, so
    // callers may use the instance once this holds.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

int registerGlobalHotkey(const QKeySequence& sequence, QObject* owner, std::function<void()> fire)
{
    if (!onX11())
        return 0;
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        qWarning().noquote() << "QHotkey: hot keys are registered in the GUI thread only, not"
                             << sequence.toString();
        return 0;
    }
    return X11Hotkeys::instance().add(sequence, owner, std::move(fire));
}

void unregisterGlobalHotkey(int id)
{
    if (id > 0)
        X11Hotkeys::instance().remove(id);
}

} // namespace reelkit::platform
