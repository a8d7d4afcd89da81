#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QtGlobal>

// The text forms of the config store's typed values: how a getter's default
// becomes text and how stored text becomes a value again.
namespace reelkit::configvalues {

extern const QString kDateFormat; // "yyyy-MM-dd"
extern const QString kDateTimeFormat; // "yyyy-MM-dd HH:mm:ss"
extern const QString kTimeFormat; // "HH:mm:ss"

QString boolText(bool value);
// The decimal text of the value's low 32 bits, signed or unsigned.
QString int32Text(qint64 value);
QString uint32Text(quint64 value);
// Narrowed to single precision, shortest text that reads back the same.
QString floatText(double value);

bool parseBool(const QString& text);
// The text read as a 64-bit decimal, cut to its low 32 bits; 0 when it is
// not a number. Values written as unsigned (above 2^31) survive that way.
qint64 parseInt32(const QString& text);
quint64 parseUInt32(const QString& text);
double parseFloat(const QString& text);

} // namespace reelkit::configvalues
