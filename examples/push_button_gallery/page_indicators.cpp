// The progress indicators, the countdown clock, the drawing overlay and the
// colour picker with its pop-up open.
//
// The countdown and the overlay are translucent windows of their own; with no
// compositor (Xvfb) the screen under them reads black, so the page shows
// what they paint (grab()) composed over an opaque cell instead.

#include "gallerypage.h"

#include "widgets/controls/colorpickerpopup.h"
#include "widgets/controls/rcolorpicker.h"
#include "widgets/controls/rloadingwidget.h"
#include "widgets/controls/rpainterwidget.h"
#include "widgets/controls/rprogressbar.h"
#include "widgets/controls/rroundprogressbar.h"
#include "widgets/controls/rtimerclocker.h"
#include "widgets/rapptheme.h"
#include "widgets/rpanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The position is local to the widget. The global one is worked out from it after rounding to
// whole pixels, so 17.2 becomes 17. The button argument is the one that caused the event, and
// buttons are those held down afterwards.
void send(QWidget* widget, QEvent::Type type, const QPointF& pos, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(
        type, pos, widget->mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Plays a whole stroke: press at the first point, a move to each further one, release at the last.
// There must be at least one point, as first() and last() need a non-empty vector. With a single
// point the press and the release fall on the same spot with no move between them.
void drag(QWidget* widget, const QVector<QPointF>& points)
{
    send(widget, QEvent::MouseButtonPress, points.first(), Qt::LeftButton, Qt::LeftButton);
    // A move is caused by no button, so it carries NoButton, while the held left button is what
    // marks it as a drag.
    for (int i = 1; i < points.size(); ++i)
        send(widget, QEvent::MouseMove, points.at(i), Qt::NoButton, Qt::LeftButton);
    send(widget, QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
}

// Tells whether something clearly visible has been painted. Pixels with an alpha of 100 or less
// out of 255 do not count, so a faint backdrop is not taken for a digit. An empty image has no
// pixels and gives false.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 100)
                return true;
    return false;
}

// Draws the picture unscaled from the top left corner, so what goes beyond size is cut off. A null
// picture leaves just the plain cell, which the constructor uses as a stand-by for the countdown.
QPixmap over(const QPixmap& picture, const QSize& size, const QColor& background)
{
    QPixmap base(size);
    base.fill(background);
    QPainter painter(&base);
    painter.drawPixmap(0, 0, picture);
    return base;
}

// The constructor builds one grid row per control, and already draws the overlay strokes. What
// needs running events is left to showStates(): it fixes the frame of the loading animation, runs
// a countdown until it can be pictured, and then opens the colour pop-up. Members hold just the
// widgets that this second stage has to reach.
class Gallery : public RPanel
{
public:
    Gallery()
        : RPanel(Grid)
    {
        setWindowTitle(QStringLiteral("Indicators"));
        const RAppTheme* theme = RAppTheme::instance();
        // Set before any row is built, because the round bars, the countdown cell and
        // overlayPicture() all read it during construction.
        m_cell = theme->currentTheme() == LightTheme ? QColor(214, 218, 226) : QColor(24, 26, 32);

        // Each label uses row as it is and the content beside it uses row++, so the two share a
        // row and the next pair moves down.
        int row = 0;
        addGridWidget(label(QStringLiteral("RProgressBar")), row, 0, Qt::AlignTop);
        auto* bars = new QVBoxLayout;
        struct Bar
        {
            int minimum, maximum, value;
            bool text;
        };
        // Covers both ends of the range, a value just above the minimum, a range that does not
        // start at 0, and hidden text. In the range 50 to 150, the value 100 is (100 - 50) / (150
        // - 50), half way.
        for (const Bar& b : { Bar { 0, 100, 0, true }, Bar { 0, 100, 1, true },
                 Bar { 0, 100, 40, true }, Bar { 0, 100, 100, true }, Bar { 50, 150, 100, true },
                 Bar { 0, 100, 70, false } }) {
            auto* bar = new RProgressBar;
            bar->setRange(b.minimum, b.maximum);
            bar->setValue(b.value);
            bar->setTextVisible(b.text);
            bar->setFixedSize(300, 20);
            bars->addWidget(bar);
        }
        addGridLayout(bars, row++, 1);

        addGridWidget(label(QStringLiteral("RRoundProgressBar")), row, 0, Qt::AlignTop);
        auto* rounds = new QHBoxLayout;
        const QColor primary = theme->buttonColors(1).background;
        struct Round
        {
            RRoundProgressBar::BarStyle style;
            double value;
            bool gradient;
            const char* format;
        };
        for (const Round& r : { Round { RRoundProgressBar::BarStyle::Donut, 65, false, "%p%" },
                 Round { RRoundProgressBar::BarStyle::Pie, 40, false, "%v" },
                 Round { RRoundProgressBar::BarStyle::Line, 80, false, "%p%" },
                 Round { RRoundProgressBar::BarStyle::Donut, 90, true, "%p%" } }) {
            auto* round = new RRoundProgressBar;
            QPalette colours = round->palette();
            colours.setColor(QPalette::Window, theme->mainWindowColors().background);
            colours.setColor(QPalette::Base, m_cell);
            // darker(220) divides the brightness of the colour by 2.2 and darker(160) by 1.6. A
            // brightness of 220 becomes 100 here and about 137 below, so both shades follow the
            // theme's button colour.
            colours.setColor(QPalette::AlternateBase, primary.darker(220));
            colours.setColor(QPalette::Shadow, primary.darker(160));
            colours.setColor(QPalette::Highlight, primary);
            round->setPalette(colours);
            round->setBarStyle(r.style);
            round->setFormat(QString::fromLatin1(r.format));
            round->setDecimals(0);
            round->setValue(r.value);
            if (r.style == RRoundProgressBar::BarStyle::Line) {
                round->setOutlinePenWidth(6);
                round->setDataPenWidth(6);
            }
            // The stops run from 0.0 to 1.0. Only the last of the four bars asks for them; the
            // others keep the highlight colour set above.
            if (r.gradient)
                round->setDataColors(
                    { { 0.0, QColor(6, 176, 68) }, { 0.5, Qt::yellow }, { 1.0, Qt::red } });
            round->setFixedSize(96, 96);
            rounds->addWidget(round);
        }
        addGridLayout(rounds, row++, 1);

        addGridWidget(label(QStringLiteral("RLoadingWidget")), row, 0);
        m_loading = new RLoadingWidget;
        m_loading->setFixedSize(48, 48);
        addGridWidget(m_loading, row++, 1, Qt::AlignLeft);

        addGridWidget(label(QStringLiteral("RTimerClocker")), row, 0);
        m_countdown = new QLabel;
        m_countdown->setFixedSize(200, 120);
        // Only the empty cell for now. showStates() puts the countdown's picture in its place.
        m_countdown->setPixmap(over(QPixmap(), m_countdown->size(), m_cell));
        addGridWidget(m_countdown, row++, 1, Qt::AlignLeft);

        addGridWidget(label(QStringLiteral("RPainterWidget")), row, 0);
        // The strokes are drawn and pictured right here, as the overlay needs no running event
        // loop or visible window.
        auto* strokes = new QLabel;
        strokes->setPixmap(overlayPicture(QSize(420, 150)));
        addGridWidget(strokes, row++, 1, Qt::AlignLeft);

        addGridWidget(label(QStringLiteral("RColorPicker")), row, 0, Qt::AlignTop);
        auto* pickers = new QHBoxLayout;
        auto* buttons = new QVBoxLayout;
        // The list's first colour, and one chosen from the grid.
        m_firstColour = new RColorPicker;
        m_chosenColour = new RColorPicker;
        for (RColorPicker* picker : { m_firstColour, m_chosenColour }) {
            picker->setFixedWidth(150);
            buttons->addWidget(picker);
        }
        buttons->addStretch();
        pickers->addLayout(buttons);
        // Stays empty, and takes hardly any room, until showPopup() fills it.
        m_popupPicture = new QLabel;
        m_popupPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pickers->addWidget(m_popupPicture, 0, Qt::AlignTop);
        pickers->addStretch();
        addGridLayout(pickers, row++, 1);

        setMarginAndSpaceing(16, 12);
        setBackgroundColor(theme->mainWindowColors().background);
    }

    // A real countdown over its cell, pictured once its first digit shows.
    void showStates()
    {
        // One frame, the same in every picture.
        m_loading->movie()->jumpToFrame(5);
        // Follows the jump so that the widget works from the chosen frame. Frames count from 0,
        // which makes 5 the sixth.
        m_loading->change_gif_image();
        QPointer<RTimerClocker> clocker = new RTimerClocker(48, 3, m_countdown);
        clocker->start();
        QImage digits;
        QElapsedTimer waited;
        waited.start();
        // Ends as soon as a digit shows, so the usual wait is much shorter than the limit. After
        // five seconds without one, the last grab is used as it is and the cell may look empty.
        while (clocker && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            digits = clocker->grab().toImage();
            if (hasInk(digits))
                break;
        }
        // A countdown that has already been destroyed reads as null here, and then there is
        // nothing left to stop.
        if (clocker) {
            clocker->stop();
            clocker->close();
        }
        // The grab has transparent parts, so it is laid over the same opaque cell that the label
        // showed before.
        m_countdown->setPixmap(over(QPixmap::fromImage(digits), m_countdown->size(), m_cell));

        showPopup();
    }

private:
    // The second picker's pop-up opened from its button (its colour marked
    // and focused), pictured, and closed again. Hosts load the library
    // sheet, which colours the pop-up: it gets it here as well.
    void showPopup()
    {
        // The number is read as 0xRRGGBB and made opaque: red 255, green 99, blue 71. It is set
        // before the pop-up opens, so that the pop-up can come up with this colour marked.
        m_chosenColour->setCurrentColor(QColor(0xFF6347));
        // The pop-up is sought among the picker's children before the click. If there is none, the
        // method leaves with the picture empty and the page at its old size.
        ColorPickerPopup* popup = m_chosenColour->findChild<ColorPickerPopup*>();
        if (!popup)
            return;
        popup->setStyleSheet(gallery::librarySheet());
        m_chosenColour->click();
        QElapsedTimer waited;
        waited.start();
        // A fixed wait of 300 ms, during which events keep running, so the pop-up can finish
        // laying out and painting itself before the grab.
        while (waited.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_popupPicture->setPixmap(popup->grab());
        popup->hide();
        // Room for the picture, which came after the first layout.
        resize(sizeHint().expandedTo(size()));
    }

    // Each kind of stroke, drawn with the mouse on an overlay that is never
    // shown, then pictured.
    QPixmap overlayPicture(const QSize& size)
    {
        // A local widget without a parent, gone when the method returns. grab() can render it
        // although it was never shown.
        RPainterWidget overlay;
        overlay.resize(size);
        overlay.begin_paint();
        // No paint type is set for this first stroke, so it uses the one the overlay starts with.
        // The later strokes each choose a type and a colour before their drag, since both apply to
        // what is drawn next.
        overlay.setPenAndColor(4, QColor(60, 140, 255));
        QVector<QPointF> squiggle;
        // Gives 41 points with x from 15 to 103 and y within 35 of 75. The sine runs to 10
        // radians, a little over one and a half waves. The shapes after it start at x = 125, 235
        // and 340, so they stay apart within the 420 pixel width.
        for (int i = 0; i <= 40; ++i)
            squiggle << QPointF(15 + i * 2.2, 75 + 35 * std::sin(i / 4.0));
        drag(&overlay, squiggle);
        overlay.set_paint_type(PaintType::Rectangle);
        overlay.setPenAndColor(4, QColor(230, 60, 60));
        drag(&overlay, { { 125, 30 }, { 200, 90 }, { 215, 120 } });
        overlay.set_paint_type(PaintType::Ellipse);
        overlay.setPenAndColor(4, QColor(40, 190, 90));
        drag(&overlay, { { 235, 30 }, { 300, 80 }, { 320, 120 } });
        overlay.set_paint_type(PaintType::Arrow);
        overlay.setPenAndColor(4, QColor(250, 170, 20));
        drag(&overlay, { { 340, 120 }, { 360, 90 }, { 385, 60 }, { 395, 35 } });
        // Closes what begin_paint() opened, before the finished strokes are grabbed.
        overlay.end_paint();
        return over(overlay.grab(), size, m_cell);
    }

    // The colour goes in through the palette, which gives way to a style sheet: a sheet rule that
    // colours labels would override it.
    QLabel* label(const QString& text)
    {
        auto* l = new QLabel(text);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, RAppTheme::instance()->textColor());
        l->setPalette(palette);
        return l;
    }

    // The opaque colour that translucent pictures are laid over, light or dark to suit the theme.
    QColor m_cell;
    RLoadingWidget* m_loading = nullptr;
    QLabel* m_countdown = nullptr;
    RColorPicker* m_firstColour = nullptr;
    RColorPicker* m_chosenColour = nullptr;
    QLabel* m_popupPicture = nullptr;
};

// The state function casts back to Gallery without a check, so it has to be given the widget that
// the factory beside it returned.
GALLERY_PAGE({ QStringLiteral("indicators"), [] { return static_cast<QWidget*>(new Gallery); },
    [](QWidget* page) { static_cast<Gallery*>(page)->showStates(); }, false });

} // namespace
