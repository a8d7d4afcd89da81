#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// For the helper programs tests start (tests/*/programs/): their switches,
// read from argv before any application object exists.

// The value of the first "NAME=value" argument, or an empty text.
inline QString programOption(int argc, char** argv, const char* name)
{
    const QByteArray prefix = QByteArray(name) + '=';
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith(prefix))
            return QString::fromLocal8Bit(arg.mid(prefix.size()));
    }
    return QString();
}

// The values of every "--action=..." argument, in order.
inline QStringList programActions(int argc, char** argv)
{
    QStringList actions;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--action="))
            actions << QString::fromLocal8Bit(arg.mid(9));
    }
    return actions;
}
