#pragma once

#include <QString>
#include <QStringList>

// The encoder choice with the adapters given by the caller, for choices made
// on pool threads.
namespace reelkit {

// RFFUtilsEx::get_video_encode with these adapters; null means those of
// adaptersForEncoderChoice().
QString chooseVideoEncoder(
    const QString& codec, bool allowMF, bool& isHw, const QStringList* adapters);

// Puts the chosen hardware encoder in place of the first "-c:v" value;
// whether it did.
bool substituteHardwareEncoder(QStringList& args, const QStringList* adapters);

} // namespace reelkit
