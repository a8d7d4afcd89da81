#include "foundation/dllglobal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

QObject* DllGlobal::gloablObj = new QObject;

void DllGlobal::Clean()
{
    if (!gloablObj)
        return;
    gloablObj->deleteLater();
    gloablObj = nullptr;
    // Called at shut-down, after the event loop has ended: a deferred deletion
    // would never be delivered then, so it is carried out now. Inside a
    // running loop the loop delivers it as usual.
    if (QThread::currentThread()->loopLevel() == 0)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
