/*
 * Converts between QColor and packed integers; both readers share unpack, and color_to_int is its
 * inverse.
 */
#include "foundation/colorvalues.h"

namespace {

QColor unpack(quint32 v)
{
    return QColor(int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255), int(v >> 24));
}

} // namespace

QColor color_from_int(qint64 v)
{
    return unpack(quint32(v & 0xFFFFFFFF));
}

qint64 color_to_int(QColor c)
{
    // Opaque red gives 0xFF0000FF, which stays positive as qint64: 4278190335.
    const quint32 packed = quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16
        | quint32(c.alpha()) << 24;
    return qint64(packed);
}

// QColor::fromRgb(QRgb) would read 0xAARRGGBB and drop the alpha.
QColor rgba_to_color(unsigned int v)
{
    return unpack(v);
}
