#pragma once

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

// Writes size random bytes to path in 1 MiB blocks; false when a write fails.
inline bool writeRandomFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 done = 0; done < size; done += block.size()) {
        QRandomGenerator::global()->fillRange(
            reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        const QByteArray part = block.left(int(qMin<qint64>(block.size(), size - done)));
        if (file.write(part) != part.size())
            return false;
    }
    return file.flush();
}
