#pragma once

#include <QJsonObject>
#include <QList>

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whole-file reads and writes for test set-ups and checks.

// The bytes of the file, or "<unreadable>" when it cannot be opened, so that
// a missing file never compares equal to an empty one.
QByteArray readBytes(const QString& path);

// Writes the bytes to the file, replacing it and creating its folder first;
// false when any step fails. Call it inside QVERIFY.
[[nodiscard]] bool writeBytes(const QString& path, const QByteArray& bytes);

// size random bytes.
QByteArray randomBytes(qint64 size);

// One JSON object per non-empty line of the file (the servers' request
// logs); empty when the file cannot be opened.
QList<QJsonObject> readJsonLines(const QString& path);

// The file's lines as UTF-8 text, without the empty piece after a final end
// of line; empty when the file cannot be opened.
QStringList readLines(const QString& path);
