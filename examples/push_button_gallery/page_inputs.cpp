// The numeric inputs (spin boxes, sliders, the value slider bar) normal,
// focused and disabled, under the library style sheet.

#include "gallerypage.h"

#include "widgets/controls/rdoublespinbox.h"
#include "widgets/controls/rfloatslider.h"
#include "widgets/controls/rslider.h"
#include "widgets/controls/rspinbox.h"
#include "widgets/controls/rvaluesliderbar.h"
#include "widgets/rapptheme.h"
#include "widgets/rpanel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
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

const Row kRows[] = {
    { "RSpinBox", spinBox },
    { "RDoubleSpinBox", doubleSpinBox },
    { "RSlider", slider },
    { "RFloatSlider", floatSlider },
    { "RValueSliderBar", valueSliderBar },
};

// Where the keyboard focus of a cell's control goes.
QWidget* focusTarget(QWidget* control)
{
    if (auto* bar = qobject_cast<RValueSliderBar*>(control))
        return bar->findChild<RDoubleSpinBox*>();
    return control;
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
            auto* stack = new QStackedWidget;
            QWidget* focused = r.make();
            stack->addWidget(focused);
            stack->addWidget(new QLabel);
            // Every control has a fixed width.
            stack->setFixedSize(focused->maximumWidth(),
                qMax(focused->sizeHint().height(), focused->minimumHeight()));
            m_focused << stack;
            addGridWidget(stack, row, Focused, Qt::AlignLeft | Qt::AlignVCenter);
            QWidget* disabled = r.make();
            // RValueSliderBar's setEnabled hides QWidget's, and moves its state.
            if (auto* bar = qobject_cast<RValueSliderBar*>(disabled))
                bar->setEnabled(false);
            else
                disabled->setEnabled(false);
            addGridWidget(disabled, row, Disabled, Qt::AlignLeft | Qt::AlignVCenter);
            ++row;
        }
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
        settle(30);
    }

private:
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
};

GALLERY_PAGE({ QStringLiteral("inputs"), [] { return static_cast<QWidget*>(new InputsPage); },
    [](QWidget* page) { static_cast<InputsPage*>(page)->showStates(); }, true });

} // namespace
