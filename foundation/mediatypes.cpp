/*
 * Judges a file by its name alone, without opening it or asking whether it exists. The name is
 * reduced to its upper-case suffix, which is looked up in a short array first and in the long list
 * last; for images the formats known to Qt come in between. A match anywhere is enough.
 */
#include "foundation/mediatypes.h"

#include "foundation/mediaextensions_p.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// The common extensions, compared before the long lists.
const char* const kAudioShort[] = { "MP3", "AIF", "WMA", "FLAC", "AC3", "WAV", "M4A", "MKA", "CUE",
    "MP2", "AMR", "OGG", "M4B", "AAC", "M4R", "M4C", "M4P" };
// The short arrays are more than a shortcut: "JPGE" here, "M4C" for audio and "DPG" for video are
// missing from the long lists.
const char* const kImageShort[]
    = { "JPG", "JPGE", "PNG", "BMP", "JPE", "EMF", "ICO", "DIB", "TIF", "JFIF", "GIF", "TIFF" };
const char* const kVideoShort[] = { "MP4", "FLV", "TOD", "AVI", "VOB", "MPG", "MOV", "MPEG", "TS",
    "TRP", "WMV", "MKV", "F4V", "M4V", "M2TS", "3GP", "ASF", "DPG", "MTS", "DV" };

// Taking the array by reference lets the compiler supply its length N. The comparison is
// case-sensitive, so the suffix must already be upper case.
template <std::size_t N> bool inShortList(const char* const (&list)[N], const QString& suffix)
{
    for (const char* entry : list) {
        if (suffix == QLatin1String(entry))
            return true;
    }
    return false;
}

// The upper-cased suffix, "" when the name has none.
QString suffixOf(const QString& name)
{
    return QFileInfo(name).suffix().toUpper();
}

} // namespace

bool isAudioFile(QString name)
{
    const QString suffix = suffixOf(name);
    return !suffix.isEmpty()
        && (inShortList(kAudioShort, suffix) || reelkit::audioExtensions().contains(suffix));
}

bool isImageFile(QString name)
{
    const QString suffix = suffixOf(name);
    if (suffix.isEmpty())
        return false;
    // Qt names its formats in lower-case bytes, hence the conversion back. "WEBP" is in neither
    // list and counts as an image just when a plug-in reads it.
    return inShortList(kImageShort, suffix)
        || QImageReader::supportedImageFormats().contains(suffix.toLower().toUtf8())
        || reelkit::imageExtensions().contains(suffix);
}

bool isVideoFile(QString name)
{
    const QString suffix = suffixOf(name);
    return !suffix.isEmpty()
        && (inShortList(kVideoShort, suffix) || reelkit::videoExtensions().contains(suffix));
}
