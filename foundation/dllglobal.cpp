#include "foundation/dllglobal.h"

QObject* DllGlobal::gloablObj = new QObject;

void DllGlobal::Clean()
{
    if (!gloablObj)
        return;
    gloablObj->deleteLater();
    gloablObj = nullptr;
}
