#pragma once

#include <QString>

namespace reelkit::platform {

// The file name of an external tool on this OS, from its Windows name:
// "ffmpeg.exe" is "ffmpeg" here. Names without ".exe" are kept.
QString toolFileName(const QString& windowsName);

// The path to run an external tool by, worked out afresh on every call. A
// host ships its tools in its own folder: folder + toolFileName(name) when
// that file exists. Elsewhere (not on Windows) the tool found on the search
// path stands in for it. When neither exists the path in folder is given
// anyway, so that callers report that path as missing.
QString toolFilePath(const QString& folder, const QString& windowsName);

} // namespace reelkit::platform
