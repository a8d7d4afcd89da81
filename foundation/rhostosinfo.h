#pragma once

#include "reelkit_export.h"

#include <QString>
#include <Qt>

// The operating systems the per-system answers know.
enum OsType
{
    OsTypeWindows = 0,
    OsTypeLinux = 1,
    // Meta is its command modifier.
    OsTypeMac = 2,
    OsTypeOtherUnix = 3,
    OsTypeOther = 4
};

enum HostArchitecture
{
    HostArchitectureX86 = 0,
    HostArchitectureAMD64 = 1,
    HostArchitectureItanium = 2,
    HostArchitectureArm = 3,
    HostArchitectureUnknown = 4
};

// Path conventions and modifier keys of a given operating system.
namespace OsSpecificAspects {

// name + ".exe" on Windows, the name unchanged elsewhere.
REELKIT_EXPORT QString withExecutableSuffix(OsType os, const QString& name);
// ";" on Windows, ":" elsewhere.
REELKIT_EXPORT QString pathListSeparator(OsType os);
// On Windows every "/" becomes a backslash; elsewhere the path is unchanged.
REELKIT_EXPORT QString pathWithNativeSeparators(OsType os, const QString& path);
// Case-insensitive on Windows and Mac, case-sensitive elsewhere.
REELKIT_EXPORT Qt::CaseSensitivity fileNameCaseSensitivity(OsType os);
// Meta on Mac, Control elsewhere.
REELKIT_EXPORT Qt::KeyboardModifier controlModifier(OsType os);

} // namespace OsSpecificAspects

// What holds for the machine the library runs on. The answers are those of the
// system it was built for.
class REELKIT_EXPORT RHostOsInfo
{
public:
    static OsType hostOs();
    static bool isWindowsHost();
    static bool isLinuxHost();
    static bool isMacHost();
    static bool isAnyUnixHost();
    // Found once per process.
    static HostArchitecture hostArchitecture();

    static QString pathListSeparator();
    // The override while it is in force, else the host's own rule.
    static Qt::CaseSensitivity fileNameCaseSensitivity();
    static void setOverrideFileNameCaseSensitivity(Qt::CaseSensitivity sensitivity);
    // Takes the override out of force; the stored value stays.
    static void unsetOverrideFileNameCaseSensitivity();
    static QString withExecutableSuffix(const QString& name);
    static Qt::KeyboardModifier controlModifier();

    // Whether a default OpenGL context can be created, tried once per process.
    // When not, "Cannot create OpenGL context." goes into the message. Without
    // a GUI application nothing is tried (nor remembered) and the answer is
    // false.
    static bool canCreateOpenGLContext(QString* errorMessage);

private:
    static bool m_useOverrideFileNameCaseSensitivity;
    static Qt::CaseSensitivity m_overrideFileNameCaseSensitivity;
};
