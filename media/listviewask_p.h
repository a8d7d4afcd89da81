#pragma once

#include "reelkit_export.h"

#include <QString>

#include <functional>

// The one place where the list view and its cells ask a yes/no question
// (before removing a cell, before clearing the view). Until the library has
// a question box, the answer is "No" (0) and the question is logged, so
// nothing is removed without a "Yes".
namespace reelkit {

// 1 for Yes, 0 for No.
int askListViewQuestion(const QString& title, const QString& text);

// For tests: answers the questions instead (an empty function restores the
// default "No").
using ListViewAskHook = std::function<int(const QString& title, const QString& text)>;
REELKIT_AUTOTEST_EXPORT void setListViewAskHookForTests(ListViewAskHook hook);

} // namespace reelkit
