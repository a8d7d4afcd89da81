#pragma once

#include <QString>
#include <QStringList>

// A stand-in "xdg-open" for the test process: a script that records each of
// its arguments as one line of a log, put first on PATH. The library falls
// back to xdg-open when no file manager answers on the bus, so with a
// PrivateBus and this shim nothing reaches the desktop.
class XdgOpenShim
{
public:
    // The script goes to folder/bin, the log to folder/xdg-open.log.
    explicit XdgOpenShim(const QString& folder);

    // Writes the script and points PATH and SHIM_LOG at it; false when the
    // script cannot be written.
    bool install();
    // The arguments recorded since the last clear(), in order.
    QStringList lines() const;
    void clear();
    QString logPath() const { return m_log; }

private:
    QString m_folder;
    QString m_log;
};
