// One repaint of an 800 x 600 RPainterWidget while a stroke is being drawn,
// over 100 and 1000 finished 200-point strokes, against a bare loop of
// QPainter::drawPolyline over the same strokes into a QImage (what each
// repaint would cost if every stroke were drawn again), measured in the same
// run. Ratio = repaint / bare loop; target <= 0.10 at 1000 strokes.

#include "widgets/controls/paintpath.h"
#include "widgets/controls/rpainterwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QSize kSize(800, 600);
const int kPoints = 200;
const int kRuns = 9;

void send(QWidget* widget, QEvent::Type type, const QPointF& pos, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(
        type, pos, widget->mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A random walk of kPoints points inside the overlay.
QPolygonF walk(QRandomGenerator& random)
{
    QPolygonF points;
    QPointF at(random.bounded(kSize.width()), random.bounded(kSize.height()));
    for (int i = 0; i < kPoints; ++i) {
        at += QPointF(random.bounded(-8, 9), random.bounded(-8, 9));
        at.setX(qBound(0.0, at.x(), kSize.width() - 1.0));
        at.setY(qBound(0.0, at.y(), kSize.height() - 1.0));
        points << at;
    }
    return points;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures
{
    double repaintMs;
    double bareMs;
};

Figures measure(int strokes)
{
    QRandomGenerator random(20240601u + strokes);
    RPainterWidget overlay;
    overlay.resize(kSize);
    overlay.begin_paint();
    QList<QPolygonF> paths;
    QList<QColor> colours;
    for (int s = 0; s < strokes; ++s) {
        const QColor colour = QColor::fromHsv(s * 37 % 360, 220, 230);
        overlay.setPenAndColor(5, colour);
        const QPolygonF points = walk(random);
        send(&overlay, QEvent::MouseButtonPress, points.first(), Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i < points.size(); ++i)
            send(&overlay, QEvent::MouseMove, points.at(i), Qt::NoButton, Qt::LeftButton);
        send(&overlay, QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
        paths << points;
        colours << colour;
    }

    QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
    // The first paint takes in the finished strokes; the stroke under the
    // mouse then grows by one point before each measured repaint.
    target.fill(Qt::transparent);
    overlay.render(&target);
    const QPolygonF live = walk(random);
    send(&overlay, QEvent::MouseButtonPress, live.first(), Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i < kPoints / 2; ++i)
        send(&overlay, QEvent::MouseMove, live.at(i), Qt::NoButton, Qt::LeftButton);

    std::vector<double> repaint;
    std::vector<double> bare;
    QElapsedTimer timer;
    for (int run = 0; run < kRuns; ++run) {
        send(&overlay, QEvent::MouseMove, live.at(kPoints / 2 + run), Qt::NoButton, Qt::LeftButton);
        target.fill(Qt::transparent);
        timer.start();
        overlay.render(&target);
        repaint.push_back(timer.nsecsElapsed() / 1e6);

        target.fill(Qt::transparent);
        timer.start();
        {
            QPainter painter(&target);
            for (int s = 0; s < paths.size(); ++s) {
                QPen pen(colours.at(s));
                pen.setWidthF(5);
                painter.setPen(pen);
                painter.drawPolyline(paths.at(s));
            }
        }
        bare.push_back(timer.nsecsElapsed() / 1e6);
    }
    send(&overlay, QEvent::MouseButtonRelease, live.last(), Qt::LeftButton, Qt::NoButton);
    return { median(repaint), median(bare) };
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("%-8s %14s %18s %8s\n", "strokes", "repaint ms", "drawPolyline ms", "ratio");
    for (int strokes : { 100, 1000 }) {
        const Figures f = measure(strokes);
        std::printf("%-8d %14.3f %18.3f %8.4f%s\n", strokes, f.repaintMs, f.bareMs,
            f.repaintMs / f.bareMs, strokes == 1000 ? "  (target <= 0.10)" : "");
        std::fflush(stdout);
    }
    return 0;
}
