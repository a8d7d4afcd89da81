/*
 * Answers a blocking file dialog from a zero-delay timer that fires in the dialog's own event
 * loop, so the call must come before the dialog opens and *answer must live until then.
 */
#include "dialoganswer.h"

#include <QApplication>
#include <QFileDialog>
#include <QMetaObject>
#include <QTimer>

void answerNextFileDialog(DialogAnswer* answer, const QString& path)
{
    QTimer::singleShot(0, [answer, path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Without an active file dialog nothing is answered and seen stays false.
        if (!dialog)
            return;
        answer->seen = true;
        answer->openedIn = dialog->directory().absolutePath();
        if (path.isEmpty()) {
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return;
        }
        dialog->selectFile(path);
        // accept() is protected: reach it through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
}
