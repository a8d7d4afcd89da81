#pragma once

#include <QString>

namespace reelkit {

// Tells the user that a tool the library runs is missing: an error box on
// the application object's thread (asked for from there when called on
// another thread), shown without waiting for it to close.
void showMissingToolBox(const QString& title, const QString& text);

} // namespace reelkit
