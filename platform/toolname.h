#pragma once

#include <QString>

namespace reelkit::platform {

// The file name of an external tool on this OS, from its Windows name:
// "ffmpeg.exe" is "ffmpeg" here. Names without ".exe" are kept.
QString toolFileName(const QString& windowsName);

} // namespace reelkit::platform
