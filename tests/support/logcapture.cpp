/*
 * Records Qt's messages through a static handler, which finds its object in g_active because Qt
 * passes a handler no pointer of its own. Captures nest: each one keeps the outer capture and the
 * handler it replaced and puts both back, so they must end in reverse order of creation. Only the
 * innermost one records.
 */
#include "logcapture.h"

#include <QMutexLocker>

namespace {
LogCapture* g_active = nullptr;
}

LogCapture::LogCapture()
    : m_outer(g_active)
{
    g_active = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    g_active = m_outer;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    LogCapture* self = g_active;
    if (!self)
        return;
    QMutexLocker lock(&self->m_mutex);
    self->m_entries.append({ type, text });
}

QStringList LogCapture::messages() const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (const Entry& e : m_entries)
        out << e.text;
    return out;
}

QStringList LogCapture::messages(QtMsgType type) const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (const Entry& e : m_entries) {
        if (e.type == type)
            out << e.text;
    }
    return out;
}

bool LogCapture::contains(const QString& fragment) const
{
    // messages() locks and copies, so the mutex must not be held here: it is not recursive.
    const QStringList all = messages();
    for (const QString& line : all) {
        if (line.contains(fragment))
            return true;
    }
    return false;
}

void LogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}
