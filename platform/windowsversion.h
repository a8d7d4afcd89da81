#pragma once

// Answers to "which Windows is this?". The library was written against
// Windows; on every other OS it answers as a current Windows 10, so the code
// paths for current Windows versions are the ones that run.
namespace reelkit::platform {

bool isWindows7OrLower();
bool isWindows8OrLower();
bool isWindows8OrLater();
bool isWindows11OrLater();

} // namespace reelkit::platform
