#pragma once

#include <QStringList>

namespace reelkit {

// The long extension lists (upper case, duplicates kept), split on first use.
const QStringList& audioExtensions();
const QStringList& imageExtensions();
const QStringList& videoExtensions();

} // namespace reelkit
