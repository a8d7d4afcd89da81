/*
 * Hands each yes/no question to the installed hook, or logs it and answers 0 while the hook is
 * empty.
 */
#include "media/listviewask_p.h"

#include <QDebug>

namespace {

reelkit::ListViewAskHook& askHook()
{
    // Shared by the whole process, so a hook stays until replaced.
    static reelkit::ListViewAskHook hook;
    return hook;
}

} // namespace

namespace reelkit {

int askListViewQuestion(const QString& title, const QString& text)
{
    if (askHook())
        return askHook()(title, text);
    qInfo() << "RListViewEx: no question box, answered No:" << title << text;
    return 0;
}

void setListViewAskHookForTests(ListViewAskHook hook)
{
    askHook() = std::move(hook);
}

} // namespace reelkit
