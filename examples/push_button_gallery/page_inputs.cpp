// The numeric, time and date inputs (spin boxes, sliders, the value slider
// bar, the time, duration and date fields, the time-range slider) normal,
// focused and disabled, and the date editor's pop-up as it opens, under the
// library style sheet.

#include "gallerypage.h"

#include "widgets/controls/rdatetimeedit.h"
#include "widgets/controls/rdoublespinbox.h"
#include "widgets/controls/rdoubletimeslider.h"
#include "widgets/controls/rduartionedit.h"
#include "widgets/controls/rfloatslider.h"
#include "widgets/controls/riconbutton.h"
#include "widgets/controls/riconeditor.h"
#include "widgets/controls/rmenu.h"
#include "widgets/controls/rslider.h"
#include "widgets/controls/rspinbox.h"
#include "widgets/controls/rtimeedit.h"
#include "widgets/controls/rvaluesliderbar.h"
#include "widgets/rapptheme.h"
#include "widgets/rpanel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QThread>

#include <functional>

namespace {

enum Column
{
    Normal = 1,
    Focused,
    Disabled
};

struct Row
{
    const char* name;
    std::function<QWidget*()> make;
};

QWidget* spinBox()
{
    auto* box = new RSpinBox;
    box->setRange(0, 240);
    box->setSuffix(QStringLiteral(" fps"));
    box->setValue(24);
    box->setFixedWidth(140);
    return box;
}

QWidget* doubleSpinBox()
{
    auto* box = new RDoubleSpinBox(0, 60);
    box->setSuffix(QStringLiteral(" s"));
    box->setValue(2.5);
    box->setFixedWidth(140);
    return box;
}

QWidget* slider()
{
    auto* s = new RSlider(Qt::Horizontal);
    s->setRange(0, 100);
    s->setValue(40);
    s->setFixedWidth(180);
    return s;
}

QWidget* floatSlider()
{
    auto* s = new RFloatSlider;
    s->setOrientation(Qt::Horizontal);
    s->setDoubleConstraints(0.25, 4.0, 0.25, 1.5);
    s->setFixedWidth(180);
    return s;
}

QWidget* valueSliderBar()
{
    auto* bar = new RValueSliderBar(nullptr, 10, QStringLiteral(" x"));
    bar->setRange(0, 5);
    bar->setDefault(1);
    bar->setValue(2.3f, true);
    bar->setFixedWidth(260);
    return bar;
}

QWidget* timeEdit()
{
    auto* edit = new RTimeEdit(QTime(1, 23, 45));
    edit->setFixedWidth(140);
    return edit;
}

QWidget* duartionEdit()
{
    auto* edit = new RDuartionEdit;
    edit->setTime(QTime(0, 2, 30, 500));
    edit->setFixedWidth(140);
    return edit;
}

RDateTimeEdit* dateEditor(RDateTimeEdit::DateType type)
{
    auto* editor = new RDateTimeEdit(nullptr, type);
    editor->setCurrentDatetime(QDateTime(QDate(2024, 5, 17), QTime(14, 30, 5)));
    editor->setFixedWidth(200);
    return editor;
}

QWidget* dateTimeEdit()
{
    return dateEditor(RDateTimeEdit::DateType::DateTime);
}

QWidget* timeOnlyEdit()
{
    return dateEditor(RDateTimeEdit::DateType::Time);
}

QWidget* timeSlider()
{
    auto* s = new RDoubleTimeSlider;
    s->setRange(0, 90000);
    s->setLeftVal(15000);
    s->setRightVal(62500);
    s->setFixedWidth(480);
    return s;
}

const Row kRows[] = {
    { "RSpinBox", spinBox },
    { "RDoubleSpinBox", doubleSpinBox },
    { "RSlider", slider },
    { "RFloatSlider", floatSlider },
    { "RValueSliderBar", valueSliderBar },
    { "RTimeEdit", timeEdit },
    { "RDuartionEdit", duartionEdit },
    { "RDateTimeEdit", dateTimeEdit },
    { "RDateTimeEdit (Time)", timeOnlyEdit },
};

// Where the keyboard focus of a cell's control goes.
QWidget* focusTarget(QWidget* control)
{
    if (auto* bar = qobject_cast<RValueSliderBar*>(control))
        return bar->findChild<RDoubleSpinBox*>();
    if (auto* editor = qobject_cast<RDateTimeEdit*>(control))
        return editor->findChild<QLineEdit*>(QStringLiteral("IconEditorLineEdit"));
    if (auto* range = qobject_cast<RDoubleTimeSlider*>(control))
        return range->findChild<RTimeEdit*>();
    return control;
}

// Disabled through the control's own setEnabled where it hides QWidget's.
void disable(QWidget* control)
{
    if (auto* bar = qobject_cast<RValueSliderBar*>(control))
        bar->setEnabled(false);
    else if (auto* editor = qobject_cast<RDateTimeEdit*>(control))
        editor->setEnabled(false);
    else if (auto* range = qobject_cast<RDoubleTimeSlider*>(control))
        range->setEnabled(false);
    else
        control->setEnabled(false);
}

// A focused cell: the control while it has the focus, then its picture.
QStackedWidget* focusedCell(QWidget* focused)
{
    auto* stack = new QStackedWidget;
    stack->addWidget(focused);
    stack->addWidget(new QLabel);
    // Every control has a fixed width.
    stack->setFixedSize(
        focused->maximumWidth(), qMax(focused->sizeHint().height(), focused->minimumHeight()));
    return stack;
}

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

class InputsPage : public RPanel
{
public:
    InputsPage()
        : RPanel(Grid)
    {
        setWindowTitle(QStringLiteral("Numeric inputs"));
        const RAppTheme* theme = RAppTheme::instance();
        setBackgroundColor(theme->mainWindowColors().background);
        const char* heads[] = { "normal", "focused", "disabled" };
        for (int c = Normal; c <= Disabled; ++c)
            addGridWidget(label(QString::fromLatin1(heads[c - 1])), 0, c, Qt::AlignCenter);
        int row = 1;
        for (const Row& r : kRows) {
            addGridWidget(label(QString::fromLatin1(r.name)), row, 0);
            addGridWidget(r.make(), row, Normal, Qt::AlignLeft | Qt::AlignVCenter);
            // A window focuses one widget at a time: the focused cell shows
            // its control as grabbed while it had the focus.
            QStackedWidget* stack = focusedCell(r.make());
            m_focused << stack;
            addGridWidget(stack, row, Focused, Qt::AlignLeft | Qt::AlignVCenter);
            QWidget* disabled = r.make();
            disable(disabled);
            addGridWidget(disabled, row, Disabled, Qt::AlignLeft | Qt::AlignVCenter);
            ++row;
        }
        // The time-range slider is too wide for a cell: one row a state,
        // over two columns; the date editor's open pop-up beside them.
        const int sliderRow = row;
        const char* states[] = { "normal", "focused", "disabled" };
        for (int state = 0; state < 3; ++state) {
            addGridWidget(label(QStringLiteral("RDoubleTimeSlider, %1")
                                    .arg(QString::fromLatin1(states[state]))),
                row, 0);
            QWidget* range = timeSlider();
            if (state == 1) {
                QStackedWidget* stack = focusedCell(range);
                m_focused << stack;
                range = stack;
            } else if (state == 2) {
                disable(range);
            }
            addGridWidget(range, row, Normal, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
            ++row;
        }
        addGridWidget(label(QStringLiteral("RDateTimeEdit pop-up")), sliderRow, Disabled,
            Qt::AlignLeft | Qt::AlignBottom);
        m_popupShot = new QLabel;
        addGridWidget(m_popupShot, sliderRow + 1, Disabled, 3, 1, Qt::AlignLeft | Qt::AlignTop);
        // Opened from a hidden editor of its own, so no cell shows it
        // pressed; the pop-up opens below wherever the editor is.
        m_popupSource = dateEditor(RDateTimeEdit::DateType::DateTime);
        m_popupSource->setParent(this);
        m_popupSource->setGeometry(0, 0, 200, 30);
        m_popupSource->hide();
        setMarginAndSpaceing(16, 12);
    }

    // Focuses each focused cell's control in turn and keeps its picture.
    // Only a shown, active window gives the focus.
    void showStates()
    {
        if (!isVisible())
            return;
        activateWindow();
        QElapsedTimer timer;
        timer.start();
        while (!isActiveWindow() && timer.elapsed() < 3000)
            settle(20);
        for (QStackedWidget* stack : qAsConst(m_focused)) {
            QWidget* control = stack->widget(0);
            focusTarget(control)->setFocus(Qt::TabFocusReason);
            settle(60);
            if (!focusTarget(control)->hasFocus())
                continue;
            // Grabbed from the page, so the page's background shows around
            // the control's transparent parts.
            const QRect area(control->mapTo(this, QPoint(0, 0)), control->size());
            static_cast<QLabel*>(stack->widget(1))->setPixmap(grab(area));
            stack->setCurrentIndex(1);
        }
        shootPopup();
        settle(30);
    }

private:
    // Opens the date editor's pop-up with its field's button and keeps the
    // menu's own picture.
    void shootPopup()
    {
        auto* field = m_popupSource->findChild<RIconEditor*>();
        auto* button = field ? field->findChild<RIconButton*>() : nullptr;
        auto* menu = m_popupSource->findChild<RMenu*>();
        if (!button || !menu)
            return;
        button->click();
        settle(120);
        if (!menu->isVisible())
            return;
        m_popupShot->setPixmap(menu->grab());
        menu->hide();
        settle(30);
    }

    QLabel* label(const QString& text)
    {
        auto* l = new QLabel(text);
        l->setMinimumHeight(30);
        // The library sheet colours labels for a dark page.
        l->setStyleSheet(
            QStringLiteral("color: %1;").arg(RAppTheme::instance()->textColor().name()));
        return l;
    }

    QList<QStackedWidget*> m_focused;
    RDateTimeEdit* m_popupSource = nullptr;
    QLabel* m_popupShot = nullptr;
};

GALLERY_PAGE({ QStringLiteral("inputs"), [] { return static_cast<QWidget*>(new InputsPage); },
    [](QWidget* page) { static_cast<InputsPage*>(page)->showStates(); }, true });

} // namespace
