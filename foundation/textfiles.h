#pragma once

#include "reelkit_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whole-file text reading and writing. Texts go through QTextStream with an
// explicit codec, "UTF-8" unless another is named; no byte-order mark is ever
// written. Nothing here throws: failures come back as "" or false, and the
// text writers log them at info level.
//
// The truncating writers replace a regular (or missing) file only once the new
// content is completely on disk, so a write that fails half-way (a full disk, a
// size limit) leaves the old file as it was. A target that exists and is not a
// regular file (a device, a FIFO) is written directly.

// The whole file decoded with the named codec; a codec name Qt does not know
// leaves the stream's default. "" for an empty path or a file that does not
// exist or cannot be opened.
REELKIT_EXPORT QString ReadFileEx2(const QString& path, const QString& codec);
// ReadFileEx2 with "UTF-8".
REELKIT_EXPORT QString ReadFileX(const QString& path);
// Appends each line of the file (UTF-8, line ends removed). With the unique
// flag, a line already in the list (exact comparison, including lines added by
// this call) is skipped. Nothing happens when the file cannot be opened.
REELKIT_EXPORT void ReadFileLines(const QString& path, QStringList& lines, bool unique);

// Writes the content as UTF-8; on failure logs "SaveFileEx failed." with the
// path and the error text, which is also stored in error.
REELKIT_EXPORT bool SaveFile(const QString& content, const QString& path);
REELKIT_EXPORT bool SaveFile(const QString& content, const QString& path, QString& error);
// The same with the named codec; failure message "SaveFileEx2 failed.".
REELKIT_EXPORT bool SaveFileEx2(const QString& content, const QString& path, const QString& codec);
// Appends the content and CR LF, UTF-8; failure message "SaveFileExAppend failed.".
REELKIT_EXPORT bool SaveFileExAppend(const QString& content, const QString& path);
// Writes the bytes unchanged; false without a message on failure.
REELKIT_EXPORT bool SaveDataFile(const QByteArray& data, const QString& path);
