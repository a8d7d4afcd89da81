/*
 * Reads image files into pixmaps in two ways. Two functions can let the decoder scale while it
 * reads, which avoids holding the full picture; the other two decode at full size and scale
 * smoothly afterwards. A target size without a positive width and height means that the picture
 * keeps its own size.
 */
#include "foundation/imageutils.h"

#include <QDebug>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTransform>

namespace {

// QSize::isValid() accepts a side of 0, so both sides are tested as well.
bool usableSize(const QSize& size)
{
    return size.isValid() && size.width() > 0 && size.height() > 0;
}

} // namespace

QPixmap loadImage(const QString& path, const QSize& size)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        qWarning() << "loadImage failed: file not found -" << path;
        return QPixmap();
    }
    // Qt lists its formats in lower case, so "JPG" has to become "jpg" before the lookup.
    const QByteArray suffix = info.suffix().toLower().toUtf8();
    if (QImageReader::supportedImageFormats().contains(suffix)) {
        QImageReader reader(path);
        const QSize imageSize = reader.size();
        // A picture whose size cannot be told before decoding is left unscaled. Otherwise 4000 x
        // 3000 into 200 x 200 is read as 200 x 150, and a smaller picture is enlarged.
        if (usableSize(size) && imageSize.isValid())
            reader.setScaledSize(imageSize.scaled(size, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        if (image.isNull()) {
            qWarning() << "loadImage read failed:" << path << "-" << reader.errorString();
            return QPixmap();
        }
        return QPixmap::fromImage(image);
    }
    QPixmap pixmap;
    if (!pixmap.load(path)) {
        qWarning() << "loadImage failed for unknown format:" << path;
        return QPixmap();
    }
    return pixmap;
}

QPixmap scale_image(const QString& path, const QSize& size)
{
    QImageReader reader(path);
    // Must come before size(), which already picks the decoder; a PNG file named ".jpg" is then
    // still read.
    reader.setDecideFormatFromContent(true);
    const QSize imageSize = reader.size();
    if (usableSize(size) && imageSize.isValid())
        reader.setScaledSize(imageSize.scaled(size, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        qInfo() << "scale_image failed:" << path << reader.errorString();
        return QPixmap();
    }
    return QPixmap::fromImage(image);
}

QPixmap scale_image_smooth(const QString& path, const QSize& size)
{
    const QPixmap pixmap = loadImage(path, QSize());
    if (pixmap.isNull() || !usableSize(size))
        return pixmap;
    return pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QPixmap scale_and_rotate_image(const QString& path, const QSize& size, double angle)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        qInfo() << "scale_and_rotate_image failed:" << path << reader.errorString();
        return QPixmap();
    }
    // Scaling comes before the rotation, so the result can exceed the size: 200 x 100 turned by 45
    // degrees needs about 212 x 212.
    if (usableSize(size))
        image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QTransform rotation;
    rotation.rotate(angle, Qt::ZAxis);
    return QPixmap::fromImage(image.transformed(rotation, Qt::SmoothTransformation));
}
