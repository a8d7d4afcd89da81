#pragma once

#include <QDir>
#include <QString>

class QuaZip;

namespace reelkit {

// Adds the folder dir to an archive open for writing, entry names relative to
// rootDir: each sub-folder as an empty stored entry "<path>/" (and, when
// recursive, its contents, sub-folders before the files beside them), each
// file compressed. A file that cannot be read is logged ("Failed,Compress
// file failed:") and left out; the archive itself is never added. False when
// the archive is not open for writing, dir is missing or its own entry
// cannot be written.
bool addFolderToZip(
    QuaZip* zip, const QString& dir, const QString& rootDir, bool recursive, QDir::Filters filters);

// Adds one file under the entry name; false, and no entry, when the file
// cannot be read or the entry cannot be written.
bool addFileToZip(QuaZip* zip, const QString& filePath, const QString& entryName);

} // namespace reelkit
