#include "shell/rapplication.h"

#include <QDebug>

// A program restarted with "--crash" reports the crash here. Until the
// message box exists this is only the warning line; the report box with the
// link to the log folder replaces it.
void RApplication::slotCrashed()
{
    qWarning() << "Program crashed";
}
