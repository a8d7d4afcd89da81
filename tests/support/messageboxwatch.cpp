/*
 * Polls the top-level widgets from a timer, which still fires inside a message box's own event
 * loop while the code that opened the box is blocked.
 */
#include "messageboxwatch.h"

#include "shell/rmessagebox.h"

#include <QApplication>
#include <QTimer>

RMessageBox* openMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<RMessageBox*>(widget);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

void whenMessageBoxShown(std::function<void(RMessageBox*)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (RMessageBox* box = openMessageBox()) {
            // Stopped before the answer runs, since an answer that spins the event loop would be
            // called again.
            poll->stop();
            poll->deleteLater();
            answer(box);
        }
    });
    poll->start();
}
