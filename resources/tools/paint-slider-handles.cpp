// Draws the two handle images of the library sheet's slide buttons
// (QPushButton[type='slide']) with QPainter and writes them with Qt's PNG
// writer. The library bundle does not carry them (a host bundle does); the
// gallery example carries these in its own bundle.
//
// Usage: paint-slider-handles OUT_DIR
// writes OUT_DIR/Skin/Control/btn_slider_0.png (normal) and btn_slider_1.png
// (hovered and pressed), 20 x 20 pixels each.

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRadialGradient>

#include <cstdio>

namespace {

const QColor kNormal(0xC8, 0xC8, 0xC8);
const QColor kHover(0x12, 0x96, 0xDB);
const QColor kPanel(0x2E, 0x2D, 0x3B);

// A round knob: a soft shadow, a ring in the accent colour over a lighter
// face, and a dot in the middle.
QImage handle(const QColor& ring)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QPointF(10, 10.8), 9, 9);
    QRadialGradient face(QPointF(8, 7), 10);
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, ring.lighter(125));
    p.setBrush(face);
    p.setPen(QPen(ring, 2));
    p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kPanel);
    p.drawEllipse(QPointF(10, 10), 2, 2);
    return image;
}

bool save(const QImage& image, const QString& path)
{
    QImageWriter writer(path, "png");
    if (writer.write(image))
        return true;
    std::fprintf(
        stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Skin/Control");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    const bool ok = save(handle(kNormal), folder + QStringLiteral("/btn_slider_0.png"))
        & save(handle(kHover), folder + QStringLiteral("/btn_slider_1.png"));
    return ok ? 0 : 1;
}
