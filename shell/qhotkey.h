#pragma once

#include "reelkit_export.h"

#include <QKeySequence>
#include <QObject>

// A global hot key: a key chord that reaches the application whatever
// window has the focus, reported by activated() in the GUI thread.
//
// On an X11 desktop the chord is grabbed on the root window, for the chord
// alone and with Caps Lock and NumLock on, so the lock keys do not stop it;
// the press goes to the hot key and to no window. On other window systems
// (offscreen, wayland) a hot key registers nothing and never fires, without
// a word. Only a sequence of one chord registers (others log one info
// line); a chord another program holds leaves the hot key unregistered,
// which it does not report. Several hot keys of one chord all fire.
//
// Made and used in the GUI thread.
class REELKIT_EXPORT QHotkey : public QObject
{
    Q_OBJECT

public:
    // Registers the chord at once when autoRegister is set; a hot key made
    // without it never registers.
    QHotkey(const QKeySequence& shortcut, bool autoRegister, QObject* parent);
    // Unregisters, as resetShortcut() does.
    ~QHotkey() override;

    // Unregisters the hot key, which then never fires again; safe to call
    // more than once. Once the application object is gone there is nothing
    // to release: the window system drops the grabs with the connection.
    void resetShortcut();

signals:
    void activated();

private:
    int m_registration = 0;
};
