/*
 * Ties a platform hot key registration to the lifetime of a QObject, whose signal the
 * registration's callback emits.
 */
#include "shell/qhotkey.h"

#include "platform/globalhotkeys.h"

QHotkey::QHotkey(const QKeySequence& shortcut, bool autoRegister, QObject* parent)
    : QObject(parent)
{
    if (autoRegister) {
        m_registration
            = reelkit::platform::registerGlobalHotkey(shortcut, this, [this] { emit activated(); });
    }
}

QHotkey::~QHotkey()
{
    resetShortcut();
}

void QHotkey::resetShortcut()
{
    reelkit::platform::unregisterGlobalHotkey(m_registration);
    // Keeps a later call, the destructor's included, from releasing the same registration twice.
    m_registration = 0;
}
