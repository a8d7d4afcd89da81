// Draws the kit's raster skin images with QPainter and writes them with Qt's
// own image writers (PNG, ICO, JPEG). The animation frames go to a folder of
// numbered PNGs that make-raster-skins turns into GIFs with ffmpeg, since Qt
// has no GIF writer.
//
// Usage: paint-raster-skins RESOURCES_DIR FRAMES_DIR

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>

namespace {

const QColor kNormal(0xC8, 0xC8, 0xC8);
const QColor kHover(0x12, 0x96, 0xDB);
const QColor kAccent(0x9D, 0x5C, 0xDE);
const QColor kPanel(0x2E, 0x2D, 0x3B);

// Set by save() and read at the end of main(), so one failed write changes the exit code but does
// not stop the remaining images.
bool g_failed = false;

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; the fill gives every drawing a transparent
    // background.
    image.fill(Qt::transparent);
    return image;
}

// A negative quality keeps the writer's default. The target folder must exist already, as the
// writer does not create it.
void save(const QImage& image, const QString& path, const char* format, int quality = -1)
{
    QImageWriter writer(path, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(
            stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        g_failed = true;
    }
}

QPen roundPen(const QColor& c, qreal w)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QImage chevronDown(const QColor& c)
{
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(roundPen(c, 2));
    // A polyline stays open and is not filled, which leaves a V 8 wide and 4 high around the
    // centre of the square.
    p.drawPolyline(QPolygonF({ QPointF(4, 6), QPointF(8, 10), QPointF(12, 6) }));
    return image;
}

QImage smallTriangle()
{
    QImage image = canvas(12, 12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kNormal);
    p.drawPolygon(QPolygonF({ QPointF(2, 4), QPointF(10, 4), QPointF(6, 9) }));
    return image;
}

QImage radioChecked()
{
    QImage image = canvas(22, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(roundPen(kHover, 2));
    p.setBrush(kPanel);
    // The pen straddles the radius, so the ring covers 7.5 to 9.5 from the centre and stays inside
    // the 11 available; the dot of radius 4 leaves a panel-coloured gap.
    p.drawEllipse(QPointF(11, 11), 8.5, 8.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kHover);
    p.drawEllipse(QPointF(11, 11), 4, 4);
    return image;
}

// Four arrow heads around a cross: the "move" mark shown while dragging.
QImage dragMark()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(roundPen(Qt::white, 2));
    // The bars end underneath the arrow heads: the upper head spans 1 to 7 and the bar starts at
    // 5, which hides its round cap.
    p.drawLine(QPointF(16, 5), QPointF(16, 27));
    p.drawLine(QPointF(5, 16), QPointF(27, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({ QPointF(16, 1), QPointF(21, 7), QPointF(11, 7) }));
    p.drawPolygon(QPolygonF({ QPointF(16, 31), QPointF(21, 25), QPointF(11, 25) }));
    p.drawPolygon(QPolygonF({ QPointF(1, 16), QPointF(7, 11), QPointF(7, 21) }));
    p.drawPolygon(QPolygonF({ QPointF(31, 16), QPointF(25, 11), QPointF(25, 21) }));
    return image;
}

// An open hand: a rounded palm with four fingers and a thumb.
QImage hand()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(8, 14, 17, 15), 6, 6);
    // Upper ends of the fingers. Their left edges are at 8.5, 12.7, 16.9 and 21.1, and each is 16
    // long, so all of them reach into the palm that starts at 14.
    const qreal tops[] = { 5, 3, 4, 7 };
    for (int i = 0; i < 4; ++i)
        shape.addRoundedRect(QRectF(8.5 + i * 4.2, tops[i], 3.6, 16), 1.8, 1.8);
    // QTransform applies the last call first: the upright thumb is tilted 40 degrees to the left
    // about the origin, then moved to the palm's edge.
    QTransform thumb;
    thumb.translate(7, 21);
    thumb.rotate(-40);
    QPainterPath thumbPath;
    thumbPath.addRoundedRect(QRectF(-2, -9, 4, 10), 2, 2);
    shape.addPath(thumb.map(thumbPath));
    // Winding fill counts overlaps as inside, so simplified() merges the parts into one outline.
    // Under the default odd-even rule the overlaps would become holes.
    shape.setFillRule(Qt::WindingFill);
    p.setPen(roundPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawPath(shape.simplified());
    return image;
}

// The sample picture: an evening landscape of flat shapes.
QImage samplePicture()
{
    QImage image(1280, 720, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 720);
    sky.setColorAt(0, QColor(24, 30, 72));
    sky.setColorAt(0.55, QColor(157, 92, 222));
    sky.setColorAt(1, QColor(250, 170, 110));
    p.fillRect(image.rect(), sky);
    QRadialGradient glow(QPointF(900, 380), 220);
    glow.setColorAt(0, QColor(255, 236, 180));
    glow.setColorAt(0.35, QColor(255, 210, 140));
    // Same colour with zero alpha, reached exactly at the ellipse's radius, so the glow has no
    // visible rim.
    glow.setColorAt(1, QColor(255, 210, 140, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(900, 380), 220, 220);
    const QColor hills[] = { QColor(60, 40, 90), QColor(40, 30, 66), QColor(22, 20, 40) };
    // Painted back to front, with base lines at 430, 520 and 610, so each nearer hill covers the
    // one behind. The layer number also alters wavelength and phase, which keeps the ridges from
    // running parallel.
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath ridge;
        const qreal base = 430 + layer * 90;
        ridge.moveTo(0, 720);
        ridge.lineTo(0, base);
        for (int x = 0; x <= 1280; x += 20)
            ridge.lineTo(x,
                base - 60 * qSin(x / (140.0 + layer * 60) + layer)
                    - 25 * qSin(x / 47.0 + layer * 2));
        ridge.lineTo(1280, 720);
        ridge.closeSubpath();
        p.setBrush(hills[layer]);
        p.drawPath(ridge);
    }
    p.setBrush(QColor(255, 255, 255, 200));
    // Fixed multipliers scatter the stars identically on each run: star 7 lands at (197, 159). The
    // modulo 260 keeps them above the ridges, which never rise past 345.
    for (int i = 0; i < 60; ++i)
        p.drawEllipse(QPointF((i * 211) % 1280, (i * 97) % 260), 1.2, 1.2);
    return image;
}

void writeFrames(const QString& folder, int count, int size, void (*draw)(QPainter&, int, int, int))
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QImage image = canvas(size, size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, i, count, size);
        // Ends painting before the image is read for saving.
        p.end();
        // The index is padded to two digits, as in frame_03.png, so names sort in frame order for
        // up to 100 frames.
        save(image, QStringLiteral("%1/frame_%2.png").arg(folder).arg(i, 2, 10, QLatin1Char('0')),
            "png");
    }
}

// Eight dots on a ring; the bright one walks round, the others fade behind it.
void drawDots(QPainter& p, int frame, int count, int size)
{
    p.setPen(Qt::NoPen);
    const QPointF centre(size / 2.0, size / 2.0);
    for (int d = 0; d < 8; ++d) {
        // Steps since the dot was brightest; the + 8 keeps the operand from going negative. At
        // frame 6 of 16 dot 3 has age 0, dot 2 has age 1 and dot 4 has age 7, with alpha 59.
        const int age = (frame * 8 / count - d + 8) % 8;
        QColor c = kHover;
        c.setAlpha(255 - age * 28);
        p.setBrush(c);
        const qreal angle = d * M_PI / 4;
        p.drawEllipse(
            centre + QPointF(qCos(angle), qSin(angle)) * size * 0.35, size * 0.08, size * 0.08);
    }
}

// A faint ring with a short bright arc running round it.
void drawArc(QPainter& p, int frame, int count, int size)
{
    const QRectF box(size * 0.15, size * 0.15, size * 0.7, size * 0.7);
    p.setPen(roundPen(QColor(200, 200, 200, 90), size * 0.1));
    p.drawEllipse(box);
    p.setPen(roundPen(kNormal, size * 0.1));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the negative start turns
    // clockwise: 30 degrees a frame with 12 frames.
    p.drawArc(box, -frame * 360 * 16 / count, 90 * 16);
}

// A ring whose accent-coloured arc grows and shrinks while it turns.
void drawSweep(QPainter& p, int frame, int count, int size)
{
    const QRectF box(size * 0.12, size * 0.12, size * 0.76, size * 0.76);
    p.setPen(roundPen(QColor(80, 80, 96), size * 0.09));
    p.drawEllipse(box);
    const qreal phase = qreal(frame) / count;
    // The span grows from 40 degrees to 260 at half the cycle and shrinks again, while the start
    // angle makes two full turns.
    const int span = int((40 + 220 * qSin(phase * M_PI)) * 16);
    p.setPen(roundPen(kAccent, size * 0.09));
    p.drawArc(box, int(-phase * 720 * 16), span);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR FRAMES_DIR\n", argv[0]);
        return 2;
    }
    const QString res = QString::fromLocal8Bit(argv[1]);
    const QString frames = QString::fromLocal8Bit(argv[2]);

    save(chevronDown(kNormal), res + "/Skin/Control/btn_down_0.png", "png");
    save(chevronDown(kHover), res + "/Skin/Control/btn_down_1.png", "png");
    save(radioChecked(), res + "/Skin/Control/radio_checked.png", "png");
    save(smallTriangle(), res + "/Skin/Control/flag_arrow_down_0.png", "png");
    save(dragMark(), res + "/Skin/drag.png", "png");
    save(hand(), res + "/Skin/hand.ico", "ico");
    save(samplePicture(), res + "/ffmpeg.jpg", "jpeg", 90);

    // Each set holds one whole cycle: the frame after the last would equal frame 0, so the
    // animation repeats without a jump.
    writeFrames(frames + "/loading", 16, 64, drawDots);
    writeFrames(frames + "/loading_inner", 12, 32, drawArc);
    writeFrames(frames + "/loading_circle", 24, 48, drawSweep);
    return g_failed ? 1 : 0;
}
