#pragma once

#include <QString>

namespace reelkit::platform {

// Makes sure `path` is a real folder (not a link) owned by the current user,
// creating it with access for the user alone when it is missing, and closing
// it to other users when they could write into it. Returns
// false when the path exists but fails those checks or cannot be made; a
// folder in a shared place such as /tmp is then not safe to use.
bool ensurePrivateDirectory(const QString& path);

// A name that tells this user's folders apart from other users' ("1000").
QString userTag();

} // namespace reelkit::platform
