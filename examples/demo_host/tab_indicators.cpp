// The progress indicators, a countdown over the tab, a drawing overlay
// over the whole window switched on and off with "Draw", a colour picker and
// a screen pick.
//
// "Pick colour" picks with a hidden RScreenColorPicker, a child of the tab:
// its grab goes through the demo's window, so it follows the pointer over
// the whole screen, and the release of a mouse button ends the pick; the
// colour becomes the colour picker's.
//
// While drawing is on, the overlay catches every click on the window, so the
// keys work from anywhere in the program: Esc ends drawing, Ctrl+Z and
// Ctrl+Y undo and redo.

#include "demoregistry.h"

#include "widgets/controls/rcolorpicker.h"
#include "widgets/controls/rloadingwidget.h"
#include "widgets/controls/rpainterwidget.h"
#include "widgets/controls/rprogressbar.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/controls/rroundprogressbar.h"
#include "widgets/controls/rscreencolorpicker.h"
#include "widgets/controls/rtimerclocker.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Makes a button of one common size without a parent; the layout it is added to supplies that. The
// size is scaled and cut to whole pixels: at a ratio of 1.25 it is 150 by 40.
RPushButton* button(const QString& text, ButtonStyle style = ButtonStyle::Secondary)
{
    auto* b = new RPushButton(text, style);
    b->setFixedSize(int(120 * DPIRatio()), int(32 * DPIRatio()));
    return b;
}

// A page whose controls share one drawing overlay. The overlay does not exist until Draw is first
// switched on, so each handler that uses it tests the pointer first. The Draw button holds the
// drawing state: Esc and clicks both change the button, and its toggled signal does the work.
class IndicatorsTab : public QWidget
{
public:
    // Builds the rows from top to bottom. Several signals are connected before the first value is
    // set, so that the first value takes the same way as a later change by the user.
    IndicatorsTab()
    {
        auto* layout = new QVBoxLayout(this);

        // Bars: fixed values, and one the slider below moves with the round ones.
        auto* bars = new QGridLayout;
        // Four bars in two columns: 70 has i = 2 and so goes to row 1, column 0. The bar moved by
        // the slider takes row 2 across both columns.
        const int values[] = { 0, 35, 70, 100 };
        for (int i = 0; i < 4; ++i) {
            auto* bar = new RProgressBar;
            bar->setValue(values[i]);
            bar->setFixedHeight(int(20 * DPIRatio()));
            bars->addWidget(bar, i / 2, i % 2);
        }
        m_bar = new RProgressBar;
        m_bar->setFixedHeight(int(20 * DPIRatio()));
        bars->addWidget(m_bar, 2, 0, 1, 2);
        layout->addLayout(bars);

        auto* rounds = new QHBoxLayout;
        const RRoundProgressBar::BarStyle styles[] = { RRoundProgressBar::BarStyle::Donut,
            RRoundProgressBar::BarStyle::Pie, RRoundProgressBar::BarStyle::Line };
        for (RRoundProgressBar::BarStyle style : styles) {
            auto* round = new RRoundProgressBar;
            round->setBarStyle(style);
            round->setDecimals(0);
            round->setFixedSize(int(110 * DPIRatio()), int(110 * DPIRatio()));
            // The line style gets the same pen width for the outline and the data, so both are
            // drawn equally thick.
            if (style == RRoundProgressBar::BarStyle::Line) {
                round->setOutlinePenWidth(6);
                round->setDataPenWidth(6);
            }
            // The list is what the slider's handler and followTheme() go through; a round bar left
            // out of it would keep its value and its colours.
            m_rounds << round;
            rounds->addWidget(round);
        }
        // Kept in a member as well as in the list: it follows the slider like the others, but
        // followTheme() has to tell it apart to leave its highlight alone.
        auto* gradient = m_gradient = new RRoundProgressBar;
        gradient->setDecimals(0);
        gradient->setDataColors(
            { { 0.0, QColor(6, 176, 68) }, { 0.5, Qt::yellow }, { 1.0, Qt::red } });
        gradient->setFixedSize(int(110 * DPIRatio()), int(110 * DPIRatio()));
        m_rounds << gradient;
        rounds->addWidget(gradient);

        auto* loading = new RLoadingWidget;
        loading->setFixedSize(int(56 * DPIRatio()), int(56 * DPIRatio()));
        rounds->addSpacing(int(20 * DPIRatio()));
        rounds->addWidget(loading);
        rounds->addStretch();
        layout->addLayout(rounds);

        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 100);
        // Has to be connected before setValue(42) below: the change from 0 to 42 then sets the
        // wide bar and all the round ones, and no start value is needed for each. qAsConst keeps
        // the loop from detaching the list.
        connect(slider, &QSlider::valueChanged, this, [this](int value) {
            m_bar->setValue(value);
            for (RRoundProgressBar* round : qAsConst(m_rounds))
                round->setValue(value);
        });
        slider->setValue(42);
        layout->addWidget(slider);

        auto* row = new QHBoxLayout;
        auto* play = button(QStringLiteral("Loading"));
        play->setCheckable(true);
        connect(play, &QPushButton::toggled, loading, [loading](bool on) {
            if (on)
                loading->start();
            else
                loading->stop(false);
        });
        // Comes after the connection, so that checking the button also starts the animation; the
        // other way round the button would look pressed beside an indicator that was never
        // started.
        play->setChecked(true);
        row->addWidget(play);
        auto* countdown = button(QStringLiteral("Countdown"));
        connect(countdown, &QPushButton::clicked, this, [this] { startCountdown(); });
        row->addWidget(countdown);

        m_draw = button(QStringLiteral("Draw"), ButtonStyle::Primary);
        m_draw->setCheckable(true);
        connect(m_draw, &QPushButton::toggled, this, [this](bool on) { setDrawing(on); });
        row->addWidget(m_draw);
        m_kind = new QComboBox;
        // The index of an entry is cast to PaintType, so the entries must stay in the order of
        // that enum's values; moving one would make its name choose another tool.
        m_kind->addItems({ QStringLiteral("Pen"), QStringLiteral("Ellipse"),
            QStringLiteral("Rectangle"), QStringLiteral("Arrow") });
        connect(m_kind, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int i) {
            // Before the first drawing there is no overlay to tell; setDrawing() reads the chosen
            // entry when it creates one.
            if (m_overlay)
                m_overlay->set_paint_type(PaintType(i));
        });
        row->addWidget(m_kind);
        auto* undo = button(QStringLiteral("Undo"));
        // Tests for the overlay, not for drawing being on: strokes stay on show after drawing ends
        // and can still be undone or cleaned away.
        connect(undo, &QPushButton::clicked, this, [this] {
            if (m_overlay)
                m_overlay->undo();
        });
        row->addWidget(undo);
        auto* clean = button(QStringLiteral("Clean"));
        connect(clean, &QPushButton::clicked, this, [this] {
            if (m_overlay)
                m_overlay->clean();
        });
        row->addWidget(clean);
        row->addStretch();
        layout->addLayout(row);

        auto* colours = new QHBoxLayout;
        m_colour = new RColorPicker(this);
        m_colour->setFixedWidth(int(160 * DPIRatio()));
        // The picker's own sheet is saved before followTheme() first adds to it. Each theme change
        // starts again from this text, so the added rules do not pile up.
        m_pickerSheet = m_colour->styleSheet();
        colours->addWidget(m_colour);
        auto* pick = button(QStringLiteral("Pick colour"));
        // Hidden for good: it picks without showing its cover.
        m_screenPicker = new RScreenColorPicker(this);
        m_screenPicker->hide();
        connect(pick, &QPushButton::clicked, this, [this] {
            // The hint is written before the pick starts, so that the result, however soon it
            // comes, replaces the hint and not the reverse.
            m_status->setText(
                QStringLiteral("Press and release a mouse button anywhere on the screen."));
            m_screenPicker->pickScreenColor();
        });
        connect(m_screenPicker, &RScreenColorPicker::currentColorChanged, this,
            [this](const QColor& colour) {
                // An invalid colour leaves the colour picker at its last one and is only reported.
                if (!colour.isValid()) {
                    m_status->setText(QStringLiteral("No colour could be read there."));
                    return;
                }
                // The picker is set before the line is written: should it emit colorChanged on
                // this, the handler below writes its line first and "Picked" still stands at the
                // end.
                m_colour->setCurrentColor(colour);
                m_status->setText(QStringLiteral("Picked %1.").arg(colour.name()));
            });
        connect(m_colour, &RColorPicker::colorChanged, this, [this](const QColor& colour) {
            m_status->setText(
                QStringLiteral("Colour: %1 (%2).").arg(m_colour->text(), colour.name()));
        });
        colours->addWidget(pick);
        colours->addStretch();
        layout->addLayout(colours);

        m_status = new QLabel(QStringLiteral(
            "Draw covers the window; Esc ends drawing, Ctrl+Z and Ctrl+Y undo and redo."));
        layout->addWidget(m_status);
        layout->addStretch();

        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        // The overlay is a window of its own and may have the focus, so a shortcut limited to the
        // tab's window would not be enough; the same holds for the two keys below.
        escape->setContext(Qt::ApplicationShortcut);
        // Unchecks the button instead of calling setDrawing(), so the button and the overlay stay
        // in step. When drawing is already off, nothing toggles and nothing happens.
        connect(escape, &QShortcut::activated, this, [this] { m_draw->setChecked(false); });
        auto* undoKey = new QShortcut(QKeySequence::Undo, this);
        undoKey->setContext(Qt::ApplicationShortcut);
        connect(undoKey, &QShortcut::activated, this, [this] {
            if (m_overlay)
                m_overlay->undo();
        });
        // The key is spelled out, as the first binding of QKeySequence::Redo is not the same on
        // every platform.
        auto* redoKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Y")), this);
        redoKey->setContext(Qt::ApplicationShortcut);
        connect(redoKey, &QShortcut::activated, this, [this] {
            if (m_overlay)
                m_overlay->redo();
        });

        // themeChanged comes only with a change, so the first colours are set by hand. This must
        // follow the filling of m_rounds, m_colour and m_pickerSheet, which it uses.
        followTheme();
        connect(RAppTheme::instance(), &RAppTheme::themeChanged, this, [this] { followTheme(); });
    }

protected:
    // The overlay follows the window it covers.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The overlay is placed in screen coordinates and does not move with the window by itself.
        // The event is only watched, not consumed: it goes on to the base class, and the window
        // handles it as usual.
        if (watched == window() && m_overlay
            && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            placeOverlay();
        return QWidget::eventFilter(watched, event);
    }

private:
    // Each click makes a new countdown with the tab as its parent. The line is set before start(),
    // so that "Countdown finished." is written after it.
    void startCountdown()
    {
        auto* clocker = new RTimerClocker(72, 3, this);
        connect(clocker, &RTimerClocker::signalFinished, m_status,
            [this] { m_status->setText(QStringLiteral("Countdown finished.")); });
        m_status->setText(QStringLiteral("Counting down..."));
        clocker->start();
    }

    // Lays the overlay over the window's inner area, without its frame: an area of 900 by 600
    // whose corner is at (100, 130) on the screen gives just that rectangle. The overlay must
    // exist; both callers see to that.
    void placeOverlay()
    {
        QWidget* host = window();
        m_overlay->setGeometry(QRect(host->mapToGlobal(QPoint(0, 0)), host->size()));
    }

    // Creates the overlay at the first switch to on and keeps it for later ones, with its strokes.
    // Switching off without an overlay does nothing.
    void setDrawing(bool on)
    {
        if (!m_overlay) {
            if (!on)
                return;
            // A tool window of the demo window's: it goes with it.
            m_overlay = new RPainterWidget(window());
            // Takes over the tool that was chosen while there was no overlay to receive it.
            m_overlay->set_paint_type(PaintType(m_kind->currentIndex()));
            // Cannot be done in the constructor: there the tab has no parent yet, and window()
            // would be the tab itself instead of the demo's window.
            window()->installEventFilter(this);
        }
        if (on) {
            // Placed before it is shown, since the window may have moved before the overlay and
            // its event filter existed.
            placeOverlay();
            m_overlay->show();
            m_overlay->raise();
            m_overlay->begin_paint();
        } else {
            // The strokes stay on show and the clicks go through to the window.
            m_overlay->end_paint();
        }
    }

    // Works out every colour anew from the current theme, so it can run any number of times with
    // the same result.
    void followTheme()
    {
        const RAppTheme* theme = RAppTheme::instance();
        // The application sheet gives every push button one light text
        // colour; the picker's name takes the theme's, after its own rule.
        m_colour->setStyleSheet(m_pickerSheet
            + QStringLiteral("RColorPicker{color: %1;}").arg(theme->textColor().name()));
        const QColor accent = theme->buttonColors(1).background;
        const QColor background = theme->mainWindowColors().background;
        for (RRoundProgressBar* round : qAsConst(m_rounds)) {
            // Starts from the bar's own palette, so that the roles not set here keep their
            // colours.
            QPalette colours = round->palette();
            // The tab's own background shows through around the circle.
            colours.setColor(QPalette::Window, Qt::transparent);
            // Sets the base a little apart from the background, darker on a light theme and
            // lighter on a dark one: a grey of 230 becomes about 200 (divided by 1.15), a grey of
            // 40 becomes 56 (times 1.4). A lightness of exactly 128 counts as dark.
            colours.setColor(QPalette::Base,
                background.lightness() > 128 ? background.darker(115) : background.lighter(140));
            // A higher factor means a darker colour: an accent of value 220 gives about 100 here
            // and about 137 for the shadow.
            colours.setColor(QPalette::AlternateBase, accent.darker(220));
            colours.setColor(QPalette::Shadow, accent.darker(160));
            // The gradient bar's highlight is its gradient, baked at its next paint.
            if (round != m_gradient)
                colours.setColor(QPalette::Highlight, accent);
            round->setPalette(colours);
        }
    }

    RProgressBar* m_bar = nullptr;
    QList<RRoundProgressBar*> m_rounds;
    RRoundProgressBar* m_gradient = nullptr;
    RPushButton* m_draw = nullptr;
    QComboBox* m_kind = nullptr;
    QLabel* m_status = nullptr;
    // The overlay belongs to the demo's window and not to the tab, so it can be deleted without
    // the tab knowing; this pointer then turns null, and the next drawing makes a new overlay.
    QPointer<RPainterWidget> m_overlay;
    RColorPicker* m_colour = nullptr;
    QString m_pickerSheet;
    RScreenColorPicker* m_screenPicker = nullptr;
};

// The cast makes the lambda return a QWidget pointer, the type that the other tabs' functions
// return.
DEMO_TAB({ 60, QStringLiteral("Indicators"), QStringLiteral("indicators"),
    [] { return static_cast<QWidget*>(new IndicatorsTab); }, {} });

} // namespace
