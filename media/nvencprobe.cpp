/*
 * Finds out whether the NVENC library can be used and remembers the answer through storeNvencState
 * and cachedNvencState. probeNvencApi loads the library, looks up its entry points and asks for
 * its version. A failure to load goes through notLoaded, which stores nothing, while an answer
 * from the library itself is stored.
 */
#include "media/nvencprobe_p.h"

#include "media/encodercaches_p.h"
#include "platform/dynamicmodule.h"

#include <QByteArray>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

#include <cstdint>
#include <cstdio>

namespace reelkit {

namespace {

#ifdef Q_OS_WIN
const char systemLibrary[] = "nvEncodeAPI64.dll";
#else
const char systemLibrary[] = "libnvidia-encode.so.1";
#endif
const char createInstanceName[] = "NvEncodeAPICreateInstance";
const char maxVersionName[] = "NvEncodeAPIGetMaxSupportedVersion";
// The status the library gives for success.
const int nvencSuccess = 0;

// The library's own calling convention is the platform's default one on
// 64-bit systems; only the version query is called.
using MaxSupportedVersion = int (*)(std::uint32_t*);

QMutex g_libraryMutex;
QByteArray g_libraryOverride;

// Returns a copy, so the lock is not held while the library loads.
QByteArray libraryName()
{
    QMutexLocker lock(&g_libraryMutex);
    return g_libraryOverride.isEmpty() ? QByteArray(systemLibrary) : g_libraryOverride;
}

int notLoaded(const char* what, platform::ModuleHandle module)
{
    std::fprintf(stderr, "Cannot load %s\n", what);
    platform::unloadModule(module);
    qWarning() << "nvenc_load_functions failed.";
    return 0;
}

} // namespace

int probeNvencApi()
{
    // -1 means that no answer is stored yet.
    const int state = cachedNvencState();
    if (state != -1)
        return state;
    const QByteArray name = libraryName();
    platform::ModuleHandle module = platform::loadModule(name.constData());
    if (!module)
        return notLoaded(name.constData(), nullptr);
    // Looked up to prove that it is there; it is not called here.
    if (!platform::moduleFunction(module, createInstanceName))
        return notLoaded(createInstanceName, module);
    auto maxVersion
        = reinterpret_cast<MaxSupportedVersion>(platform::moduleFunction(module, maxVersionName));
    if (!maxVersion)
        return notLoaded(maxVersionName, module);
    std::uint32_t version = 0;
    if (maxVersion(&version) != nvencSuccess) {
        qWarning() << "NVENCSTATUS is not NV_ENC_SUCCESS.Can not support CUDA";
        platform::unloadModule(module);
        storeNvencState(0);
        return 0;
    }
    // The low four bits are the minor number: 0xC1 reads as 12.1.
    qInfo().noquote() << QStringLiteral("NVENC version %1.%2").arg(version >> 4).arg(version & 0xf);
    // The library stays loaded for the encoders that use it.
    storeNvencState(1);
    return 1;
}

// Leaves the stored state alone, so a probe that already has an answer does not look at the new
// library.
void setNvencLibraryForTests(const QString& library)
{
    QMutexLocker lock(&g_libraryMutex);
    g_libraryOverride = library.toLocal8Bit();
}

} // namespace reelkit
