/*
 * Keeps the extension lists as plain literals and turns each into a string list the first time it
 * is asked for; later calls return a reference to that same list. Entries are compared as whole
 * upper-case texts by the callers, so a new one must be upper case and start with "*.".
 */
#include "foundation/mediaextensions_p.h"

namespace {

// Entries "*." + upper-case extension, blank-separated (spacing irregular).
const char kAudioList[]
    = "*.AAC *.AC3 *.AIF *.AIFF *.AU *.FLAC *.M4A *.MKA *.MP2 *.MP3 *.OGG *.WAV *.WMA *.CAF *.RA "
      "*.CUE *.AMR *.APE *.M4B *.M4A *.M4P *.M4R *.DSM ";

const char kVideoList[]
    = "*.MVI *.MOD *.MP4 *.FLV *.AVI *.VOB *.MOV *.3GP *.ASF  *.F4V *.M4V *.MPG *.MPEG *.TS "
      "*.TRP *.M2TS *.MTS *.DV *.TOD *.EVO *.RM *.RMVB *.DIVX *.OGV *.VRO *.DAT *.WMV *.MKV "
      "*.DVR-MS *.WEBM *.WTV *.GIF *.MXF *.TIVO";

// Repeated entries do no harm to a membership test, but the length of the list is not the number
// of different extensions.
const char kImageList[]
    = "*.BMP *.JPG *.JPEG *.JP2 *.GIF *.PNG *.ICO *.HTML *.INFO *.MIFF *.M2V *.MPC *.HEIC "
      "*.HEIF *.JPG *.PNG *.TIF *.ICO *.DIB *.JPEG *.JPE *.JFIF *.TIFF *.EMF *.ICO *.MTV *.PDB "
      "*.RGB *.SFW *.SGI *.TIF *.TIFF *.UYVY *.VIFF *.YCBCR *.YUV *.EMF *.CMYK *.DOT *.FAX "
      "*.ART *.JNG *.PCL *.MAP *.WIN *.LOGO *.ROSE *.APP1 *.ICC *.TILE *.VID *.PICON *.SCAN "
      "*.CUR *.WMF *.AVS *.CGM *.CIN *.CRW *.CUT *.DCM *.DCR *.DCX *.DIB *.DNG *.DPX *.EPI "
      "*.EPS *.EPT *.MSL *.MVG *.MAN *.MAT *.MNG *.SUN *.SVG *.TGA *.TIM *.VMF *.DNG *.PICT "
      "*.PRINT *.PNM *.PPM *.FIG *.EPDF *.PBM *.PCX *.PS *.CR2 *.DJVU *.EXR *.FITS *.FPX "
      "*.GPLT *.GRAY *.JPC *.MRW *.OTB *.PAM *.PEF *.PFM *.PXI *.PSD *.PWP *.RAF *.RLA *.XBM "
      "*.XPM *.XWD *.X3F *.IPTC *.JFIF *.JPE";

// Cuts at "*." and not at blanks, so uneven spacing does not matter: "*.ASF  *.F4V" gives "ASF  "
// and "F4V". The empty part before the first "*." is skipped.
QStringList splitList(const char* text)
{
    QStringList entries;
    const QStringList parts
        = QString::fromLatin1(text).split(QStringLiteral("*."), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // A blank left at the end would keep "MP4 " from ever matching the suffix "MP4".
        const QString entry = part.trimmed();
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return entries;
}

} // namespace

namespace reelkit {

// Function-local statics: built once, safely even when first calls race.
const QStringList& audioExtensions()
{
    // The returned reference stays good until static objects are destroyed at exit.
    static const QStringList list = splitList(kAudioList);
    return list;
}

const QStringList& imageExtensions()
{
    static const QStringList list = splitList(kImageList);
    return list;
}

const QStringList& videoExtensions()
{
    static const QStringList list = splitList(kVideoList);
    return list;
}

} // namespace reelkit
