#include "media/missingtoolbox_p.h"

#include "media/toolenvironment_p.h"
#include "shell/rmessagebox.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

namespace reelkit {

void showMissingToolBox(const QString& title, const QString& text)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && !onApplicationThread()) {
        // Widgets live on the application object's thread only.
        QMetaObject::invokeMethod(
            app, [title, text] { showMissingToolBox(title, text); }, Qt::QueuedConnection);
        return;
    }
    // Headless runs keep the text in the log too.
    qWarning() << title << text;
    RMessageBox::ShowMessageBoxError(title, text);
}

} // namespace reelkit
