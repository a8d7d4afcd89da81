#pragma once

#include "reelkit_export.h"

#include <QObject>

// Owner of the one library-wide parent object. Objects that belong to the
// library as a whole (config stores, the default task queue, cache entries,
// projects, ...) are created as its children, so deleting it releases them.
class REELKIT_EXPORT DllGlobal
{
public:
    // Created when the library is loaded, in the loading thread.
    static QObject* gloablObj;

    // Schedules the parent object for deletion and forgets it; does nothing
    // when it is already gone. Outside a running event loop (at shut-down)
    // the deletion is carried out at once. Objects created with gloablObj as
    // parent afterwards get no parent.
    static void Clean();
};
