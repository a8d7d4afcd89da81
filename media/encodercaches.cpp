/*
 * Keeps the answers of earlier encoder probes in one process-wide object behind one mutex. The map
 * lookups copy an answer out and report whether there was one, and the stores overwrite it. The
 * lock covers just that step, so a caller looks up, probes when nothing is found, and then stores.
 */
#include "media/encodercaches_p.h"

#include "foundation/sysinfo.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>

namespace reelkit {

namespace {

struct EncoderCaches
{
    QMutex mutex;
    QMap<QString, QString> videoEncode;
    QMap<QString, bool> haccSupport;
    int nvencApiState = -1;
};

EncoderCaches& caches()
{
    static EncoderCaches instance;
    return instance;
}

} // namespace

bool cachedVideoEncoder(const QString& key, QString& encoder)
{
    EncoderCaches& c = caches();
    QMutexLocker lock(&c.mutex);
    const auto it = c.videoEncode.constFind(key);
    if (it == c.videoEncode.constEnd())
        return false;
    encoder = it.value();
    return true;
}

void storeVideoEncoder(const QString& key, const QString& encoder)
{
    EncoderCaches& c = caches();
    QMutexLocker lock(&c.mutex);
    c.videoEncode.insert(key, encoder);
}

bool cachedEncoderSupport(const QString& encoder, bool& supported)
{
    EncoderCaches& c = caches();
    QMutexLocker lock(&c.mutex);
    // A stored false is still an answer: the function returns true and sets supported to false. On
    // a miss supported is left untouched.
    const auto it = c.haccSupport.constFind(encoder);
    if (it == c.haccSupport.constEnd())
        return false;
    supported = it.value();
    return true;
}

void storeEncoderSupport(const QString& encoder, bool supported)
{
    EncoderCaches& c = caches();
    QMutexLocker lock(&c.mutex);
    c.haccSupport.insert(encoder, supported);
}

int cachedNvencState()
{
    EncoderCaches& c = caches();
    QMutexLocker lock(&c.mutex);
    return c.nvencApiState;
}

void storeNvencState(int state)
{
    EncoderCaches& c = caches();
    QMutexLocker lock(&c.mutex);
    c.nvencApiState = state;
}

QStringList readGraphicsAdapters()
{
    // The mutex is not recursive, so getGraphicCardInfo must not come back into the functions here
    // that lock it; it would wait for itself.
    EncoderCaches& c = caches();
    QMutexLocker lock(&c.mutex);
    return getGraphicCardInfo();
}

void resetEncoderCachesForTests()
{
    EncoderCaches& c = caches();
    QMutexLocker lock(&c.mutex);
    c.videoEncode.clear();
    c.haccSupport.clear();
    c.nvencApiState = -1;
}

void seedVideoEncoderForTests(const QString& key, const QString& encoder)
{
    storeVideoEncoder(key, encoder);
}

} // namespace reelkit
