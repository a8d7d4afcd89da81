/*
 * Makes each entry a child of DllGlobal::gloablObj, so Qt deletes it with that object.
 */
#include "shell/rcacheobj.h"

#include "foundation/dllglobal.h"

RCacheObj::RCacheObj()
    : QObject(DllGlobal::gloablObj)
{ }

RCacheObj::~RCacheObj()
{
    if (data)
        ::operator delete(data);
}
