#pragma once

#include <QString>

namespace reelkit {

// Tells the user that a tool the library runs is missing: the library's
// error box, which blocks until it is closed, on the application object's
// thread; called on another thread, the box is asked for there and the call
// returns at once. The text also goes to the log.
void showMissingToolBox(const QString& title, const QString& text);

} // namespace reelkit
