/*
 * Answers questions about the host system from one compile-time constant. The OsSpecificAspects
 * functions take the system as a parameter, and the RHostOsInfo methods call them with kHostOs, so
 * a rule for a system is written once. The file-name case rule can be overridden through static
 * members, while the architecture and the OpenGL result are found once and kept.
 */
#include "foundation/rhostosinfo.h"

#include "platform/hostarchitecture.h"

#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QOpenGLContext>

#include <atomic>

namespace {

// The system this build answers for.
constexpr OsType kHostOs = OsTypeLinux;

} // namespace

namespace OsSpecificAspects {

QString withExecutableSuffix(OsType os, const QString& name)
{
    return os == OsTypeWindows ? name + QStringLiteral(".exe") : name;
}

QString pathListSeparator(OsType os)
{
    return os == OsTypeWindows ? QStringLiteral(";") : QStringLiteral(":");
}

QString pathWithNativeSeparators(OsType os, const QString& path)
{
    // Elsewhere a backslash is an ordinary file-name character, so the path is returned unchanged.
    if (os != OsTypeWindows)
        return path;
    return QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

Qt::CaseSensitivity fileNameCaseSensitivity(OsType os)
{
    // macOS counts as case-insensitive because its default file system is.
    return os == OsTypeWindows || os == OsTypeMac ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

Qt::KeyboardModifier controlModifier(OsType os)
{
    // On macOS Qt reports the Control key as MetaModifier and uses ControlModifier for Command.
    return os == OsTypeMac ? Qt::MetaModifier : Qt::ControlModifier;
}

} // namespace OsSpecificAspects

// A separate flag is needed because both sensitivities are valid overrides, leaving no value to
// mean "not set".
bool RHostOsInfo::m_useOverrideFileNameCaseSensitivity = false;
Qt::CaseSensitivity RHostOsInfo::m_overrideFileNameCaseSensitivity = Qt::CaseSensitive;

OsType RHostOsInfo::hostOs()
{
    return kHostOs;
}

bool RHostOsInfo::isWindowsHost()
{
    return kHostOs == OsTypeWindows;
}

bool RHostOsInfo::isLinuxHost()
{
    return kHostOs == OsTypeLinux;
}

bool RHostOsInfo::isMacHost()
{
    return kHostOs == OsTypeMac;
}

bool RHostOsInfo::isAnyUnixHost()
{
    // Any value but these two counts as Unix, including one added to the enum later.
    return kHostOs != OsTypeWindows && kHostOs != OsTypeOther;
}

HostArchitecture RHostOsInfo::hostArchitecture()
{
    // Initialised on the first call, which C++ makes thread-safe. The cast requires the platform's
    // codes to match the numbering of HostArchitecture.
    static const HostArchitecture architecture
        = HostArchitecture(reelkit::platform::hostArchitectureCode());
    return architecture;
}

QString RHostOsInfo::pathListSeparator()
{
    return OsSpecificAspects::pathListSeparator(kHostOs);
}

Qt::CaseSensitivity RHostOsInfo::fileNameCaseSensitivity()
{
    return m_useOverrideFileNameCaseSensitivity
        ? m_overrideFileNameCaseSensitivity
        : OsSpecificAspects::fileNameCaseSensitivity(kHostOs);
}

void RHostOsInfo::setOverrideFileNameCaseSensitivity(Qt::CaseSensitivity sensitivity)
{
    // Stored before the flag that makes fileNameCaseSensitivity() use it.
    m_overrideFileNameCaseSensitivity = sensitivity;
    m_useOverrideFileNameCaseSensitivity = true;
}

void RHostOsInfo::unsetOverrideFileNameCaseSensitivity()
{
    // The old value stays behind but is not read while the flag is off.
    m_useOverrideFileNameCaseSensitivity = false;
}

QString RHostOsInfo::withExecutableSuffix(const QString& name)
{
    return OsSpecificAspects::withExecutableSuffix(kHostOs, name);
}

Qt::KeyboardModifier RHostOsInfo::controlModifier()
{
    return OsSpecificAspects::controlModifier(kHostOs);
}

bool RHostOsInfo::canCreateOpenGLContext(QString* errorMessage)
{
    static QMutex mutex;
    static bool tried = false;
    static bool canCreate = false;

    // Guards the statics and makes concurrent first calls wait for a single attempt.
    QMutexLocker lock(&mutex);
    // A context needs the GUI application's platform; without one Qt crashes.
    if (!tried && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Only the outcome of create() is kept; the context itself is destroyed at the end of this
        // block.
        QOpenGLContext context;
        canCreate = context.create();
        // Set only after a real attempt: a call made before the GUI application exists returns
        // false without being remembered, and a later one can still succeed.
        tried = true;
    }
    if (!canCreate && errorMessage)
        *errorMessage = QStringLiteral("Cannot create OpenGL context.");
    return canCreate;
}
