// The numeric, time and date inputs on a settings-like page: each reports
// what it was set to in the line at the bottom. The wheel over a control
// that does not have the focus scrolls the page.

#include "demoregistry.h"

#include "foundation/formatting.h"
#include "widgets/controls/rdatetimeedit.h"
#include "widgets/controls/rdoublespinbox.h"
#include "widgets/controls/rdoubletimeslider.h"
#include "widgets/controls/rduartionedit.h"
#include "widgets/controls/rfloatslider.h"
#include "widgets/controls/rmenu.h"
#include "widgets/controls/rslider.h"
#include "widgets/controls/rspinbox.h"
#include "widgets/controls/rtimeedit.h"
#include "widgets/controls/rvaluesliderbar.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Builds a scrolling form with one row for each input. Every input gets its start value before its
// signal is connected, so filling the page leaves "Change a value." in the line. The report label
// is the context of the connections, which therefore end with it.
QWidget* makeInputsTab()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* area = new QScrollArea;
    // The form takes the width of the view and grows downwards with its rows; without this it
    // would keep a size of its own.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // The page paints the theme's background; the view lets it through.
    area->viewport()->setAutoFillBackground(false);
    auto* form = new QWidget;
    auto* layout = new QFormLayout(form);
    layout->setVerticalSpacing(DPIScaled(14));
    // The form is handed over with its layout already set, as QScrollArea needs it for the form to
    // show; the rows may follow later. The area owns the form from here on.
    area->setWidget(form);
    outer->addWidget(area);
    auto* report = new QLabel(QStringLiteral("Change a value."));
    outer->addWidget(report);
    // Copied into each handler below. It holds only the label's pointer, so all copies write to
    // one line, for example "Volume: 80".
    const auto show = [report](const QString& what, const QString& value) {
        report->setText(what + QStringLiteral(": ") + value);
    };

    auto* frames = new RSpinBox;
    frames->setRange(1, 240);
    frames->setSuffix(QStringLiteral(" fps"));
    frames->setValue(30, false);
    frames->setFixedWidth(DPIScaled(140));
    // This signal carries text, which is shown as it comes; the handlers that get a number format
    // it themselves.
    QObject::connect(frames, &RSpinBox::signalValueChanged, report,
        [show](const QString& text) { show(QStringLiteral("Frame rate"), text); });
    layout->addRow(QStringLiteral("Frame rate"), frames);

    auto* duration = new RDoubleSpinBox(0.5, 60);
    duration->setSuffix(QStringLiteral(" s"));
    duration->setValue(2.5, false);
    duration->setFixedWidth(DPIScaled(140));
    // The number is written without the suffix and without trailing zeros: 2.5 gives "Duration:
    // 2.5".
    QObject::connect(duration, &RDoubleSpinBox::signalValueChanged, report,
        [show](double value) { show(QStringLiteral("Duration"), QString::number(value)); });
    layout->addRow(QStringLiteral("Transition duration"), duration);

    auto* volume = new RSlider(Qt::Horizontal);
    volume->setRange(0, 100);
    volume->setValueEx(80, false);
    volume->setFixedWidth(DPIScaled(260));
    QObject::connect(volume, &RSlider::valueChangedFinished, report,
        [show](int value) { show(QStringLiteral("Volume"), QString::number(value)); });
    layout->addRow(QStringLiteral("Volume (click the groove)"), volume);

    auto* speed = new RFloatSlider;
    speed->setOrientation(Qt::Horizontal);
    // The first two values are the ends that the row's caption names, so a change here needs one
    // there.
    speed->setDoubleConstraints(0.25, 4.0, 0.25, 1.0);
    speed->setFixedWidth(DPIScaled(260));
    // A whole value loses its decimals in the text: 1.0 reads "Speed: 1x".
    QObject::connect(speed, &RFloatSlider::doubleValChanged, report,
        [show](double value) { show(QStringLiteral("Speed"), QString::number(value) + 'x'); });
    layout->addRow(QStringLiteral("Speed, 0.25x to 4x"), speed);

    auto* brightness = new RValueSliderBar(nullptr, 10, QStringLiteral(" %"));
    brightness->setRange(0, 100);
    brightness->setDefault(50);
    brightness->setValue(50, true);
    brightness->setFixedWidth(DPIScaled(360));
    QObject::connect(brightness, &RValueSliderBar::signalValueChanged, report,
        [show](float value) { show(QStringLiteral("Brightness"), QString::number(value)); });
    layout->addRow(QStringLiteral("Brightness"), brightness);

    auto* opacity = new RValueSliderBar(nullptr, 100);
    opacity->setRange(0, 1);
    opacity->setDecimals(2);
    opacity->setSpinBoxStep(0.05f);
    opacity->setDefault(1);
    opacity->setValue(0.85f, true);
    opacity->setFixedWidth(DPIScaled(360));
    // The float is widened to double, where 0.85f is about 0.85000002; QString::number writes six
    // significant digits, so the line still reads "Opacity: 0.85".
    QObject::connect(opacity, &RValueSliderBar::signalValueChanged, report,
        [show](float value) { show(QStringLiteral("Opacity"), QString::number(value)); });
    layout->addRow(QStringLiteral("Overlay opacity"), opacity);

    // The arguments are hours, minutes and seconds: the chapter starts at one and a half minutes,
    // "00:01:30".
    auto* start = new RTimeEdit(QTime(0, 1, 30));
    start->setFixedWidth(DPIScaled(140));
    QObject::connect(start, &RTimeEdit::signalTimeChanged, report, [show](QTime time) {
        show(QStringLiteral("Chapter start"), time.toString(QStringLiteral("hh:mm:ss")));
    });
    layout->addRow(QStringLiteral("Chapter start"), start);

    auto* fade = new RDuartionEdit;
    // The fourth argument is milliseconds, so this is two and a half seconds; the report's format
    // has a place for them and shows "00:00:02.500".
    fade->setTime(QTime(0, 0, 2, 500));
    fade->setFixedWidth(DPIScaled(140));
    QObject::connect(fade, &QTimeEdit::timeChanged, report, [show](QTime time) {
        show(QStringLiteral("Fade"), time.toString(QStringLiteral("HH:mm:ss.zzz")));
    });
    layout->addRow(QStringLiteral("Fade duration"), fade);

    // One entry for each kind of date editor; the loop below makes a row from each, so a further
    // kind needs only a line here.
    const struct
    {
        RDateTimeEdit::DateType type;
        const char* title;
    } editors[] = {
        { RDateTimeEdit::DateType::DateTime, "Publish at" },
        { RDateTimeEdit::DateType::Date, "Recorded on" },
        { RDateTimeEdit::DateType::Time, "Daily backup at" },
    };
    for (const auto& e : editors) {
        auto* editor = new RDateTimeEdit(nullptr, e.type);
        editor->setFixedWidth(DPIScaled(220));
        // The handler outlives the table, so it captures this string and not the entry.
        const QString title = QString::fromLatin1(e.title);
        QObject::connect(editor, &RDateTimeEdit::signal_time_selected, report,
            [show, title](QDate date, QTime time) {
                // All three kinds are reported in the same full form, such as "2024-05-17
                // 14:30:05", so the editor for a time alone shows a date as well.
                show(title, QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            });
        layout->addRow(title + QStringLiteral(" (the button opens a calendar)"), editor);
    }

    auto* trim = new RDoubleTimeSlider;
    trim->setRange(0, 120000);
    // The handles are set after reset(), so that their places are the ones given here; both lie
    // within the range, the left below the right.
    trim->reset();
    trim->setLeftVal(20000);
    trim->setRightVal(95000);
    trim->setFixedWidth(DPIScaled(520));
    // The handles' images come from a host's bundle; this host draws them
    // with a rule of its own.
    trim->setStyleSheet(QStringLiteral(
        "QPushButton[type='slide'] { background-image: none; background-color: rgb(235, 235, "
        "235); border: 2px solid rgb(80, 177, 185); border-radius: 10px; }"
        "QPushButton[type='slide']:hover { background-color: white; }"));
    // The flag chooses the caption: the line begins with "Trimming" as long as it is false and
    // with "Trim" once it is true. Both ends go through the same formatter.
    QObject::connect(trim, &RDoubleTimeSlider::signalValueChange, report,
        [show](qlonglong low, qlonglong high, bool finished) {
            show(finished ? QStringLiteral("Trim") : QStringLiteral("Trimming"),
                durationToStrExt(low, true) + QStringLiteral(" - ") + durationToStrExt(high, true));
        });
    layout->addRow(QStringLiteral("Trim"), trim);

    // Room to scroll, so the wheel's way over the page shows.
    layout->addRow(new QLabel(QStringLiteral("The wheel turns only a focused spin box or slider;"
                                             " over the others it scrolls this page.")));
    auto* spacer = new QWidget;
    // Taller than the rows need, so that the form is likely to exceed the view and there is
    // something to scroll.
    spacer->setFixedHeight(DPIScaled(600));
    layout->addRow(spacer);
    return page;
}

// The date editor's pop-up, as its button opens it.
QWidget* makeDatePopup()
{
    // Has no parent and is never shown; it is here only because it makes the menu.
    auto* editor = new RDateTimeEdit;
    // A fixed moment instead of the current one, so the pop-up does not open on another date with
    // each run.
    editor->setCurrentDatetime(QDateTime(QDate(2024, 5, 17), QTime(14, 30, 5)));
    // Finds the first RMenu at any depth below the editor, so the editor must already have made it
    // in its constructor, and a second menu there could change which one is found.
    auto* menu = editor->findChild<RMenu*>();
    // The caller deletes the menu it is given; the editor goes with it.
    QObject::connect(menu, &QObject::destroyed, editor, &QObject::deleteLater);
    // The menu is still the editor's descendant, hence deleteLater above: deleting the editor
    // directly from the menu's destroyed signal would delete the same menu a second time.
    return menu;
}

DEMO_TAB({ 30, QStringLiteral("Inputs"), QStringLiteral("inputs"), makeInputsTab, {} });
// Registers the pop-up by a name of its own, since it is a window apart and not on the tab's page.
DEMO_SHOT({ QStringLiteral("date-popup"), makeDatePopup });

} // namespace
