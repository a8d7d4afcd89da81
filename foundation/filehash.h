#pragma once

#include "reelkit_export.h"

#include <QString>

// MD5 digests as 32 upper-case hexadecimal digits.

// The digest of the file's bytes; "" when the file cannot be opened.
REELKIT_EXPORT QString getFileMD5(const QString& path);
// The digest of the text's UTF-8 bytes.
REELKIT_EXPORT QString getMD5String(const QString& text);
// The digest of the file's identity text (name, modification time and size),
// which recognises a file without reading it; see RFileInfo::getMD5.
REELKIT_EXPORT QString getFileMD5ByFilePath(const QString& path);
