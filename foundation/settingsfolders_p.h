#pragma once

#include <QString>

// How the settings store spells the folders it keeps (native separators).
namespace reelkit::settingsfolders {

// The folder with exactly one trailing separator; empty stays empty.
QString withTrailingSeparator(const QString& folder);
// base + "/" + name + "/", with every run of doubled separators merged.
QString defaultFolder(const QString& base, const QString& name);
// A sub-folder: folder + name + one separator; the folder itself (with its
// trailing separator) for an empty name.
QString subFolder(const QString& folder, const QString& name);

} // namespace reelkit::settingsfolders
