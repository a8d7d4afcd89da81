/*
 * Passes the parent on to QObject and does nothing else.
 */
#include "shell/rappevent.h"

RAppEvent::RAppEvent(QObject* parent)
    : QObject(parent)
{ }
