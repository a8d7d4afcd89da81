/*
 * Recognises a handover by any one mark; masking both codes makes -110 and 146 equal.
 */
#include "shell/restarthandover_p.h"

namespace reelkit {

bool isRestartHandover(int exitCode, qint64 storedExitCode, const QString& clipboardText)
{
    return (exitCode & 0xFF) == (kHandoverExitCode & 0xFF) || storedExitCode == kHandoverExitCode
        || clipboardText == handoverClipboardText();
}

} // namespace reelkit
