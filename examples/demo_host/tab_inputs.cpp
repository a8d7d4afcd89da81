// The numeric inputs on a settings-like page: each reports what it was set
// to in the line at the bottom. The wheel over a control that does not have
// the focus scrolls the page.

#include "demoregistry.h"

#include "widgets/controls/rdoublespinbox.h"
#include "widgets/controls/rfloatslider.h"
#include "widgets/controls/rslider.h"
#include "widgets/controls/rspinbox.h"
#include "widgets/controls/rvaluesliderbar.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace {

int scaled(int pixels)
{
    return int(pixels * DPIRatio());
}

// The page paints its own window colours, so its labels read in both
// themes whatever the tab pane around it draws.
void followTheme(QWidget* page)
{
    const WindowColors colors = RAppTheme::instance()->mainWindowColors();
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, colors.background);
    palette.setColor(QPalette::WindowText, colors.text);
    page->setPalette(palette);
}

QWidget* makeInputsTab()
{
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    followTheme(page);
    QObject::connect(
        RAppTheme::instance(), &RAppTheme::themeChanged, page, [page] { followTheme(page); });
    auto* outer = new QVBoxLayout(page);
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* form = new QWidget;
    auto* layout = new QFormLayout(form);
    layout->setVerticalSpacing(scaled(14));
    area->setWidget(form);
    outer->addWidget(area);
    auto* report = new QLabel(QStringLiteral("Change a value."));
    outer->addWidget(report);
    const auto show = [report](const QString& what, const QString& value) {
        report->setText(what + QStringLiteral(": ") + value);
    };

    auto* frames = new RSpinBox;
    frames->setRange(1, 240);
    frames->setSuffix(QStringLiteral(" fps"));
    frames->setValue(30, false);
    frames->setFixedWidth(scaled(140));
    QObject::connect(frames, &RSpinBox::signalValueChanged, report,
        [show](const QString& text) { show(QStringLiteral("Frame rate"), text); });
    layout->addRow(QStringLiteral("Frame rate"), frames);

    auto* duration = new RDoubleSpinBox(0.5, 60);
    duration->setSuffix(QStringLiteral(" s"));
    duration->setValue(2.5, false);
    duration->setFixedWidth(scaled(140));
    QObject::connect(duration, &RDoubleSpinBox::signalValueChanged, report,
        [show](double value) { show(QStringLiteral("Duration"), QString::number(value)); });
    layout->addRow(QStringLiteral("Transition duration"), duration);

    auto* volume = new RSlider(Qt::Horizontal);
    volume->setRange(0, 100);
    volume->setValueEx(80, false);
    volume->setFixedWidth(scaled(260));
    QObject::connect(volume, &RSlider::valueChangedFinished, report,
        [show](int value) { show(QStringLiteral("Volume"), QString::number(value)); });
    layout->addRow(QStringLiteral("Volume (click the groove)"), volume);

    auto* speed = new RFloatSlider;
    speed->setOrientation(Qt::Horizontal);
    speed->setDoubleConstraints(0.25, 4.0, 0.25, 1.0);
    speed->setFixedWidth(scaled(260));
    QObject::connect(speed, &RFloatSlider::doubleValChanged, report,
        [show](double value) { show(QStringLiteral("Speed"), QString::number(value) + 'x'); });
    layout->addRow(QStringLiteral("Speed, 0.25x to 4x"), speed);

    auto* brightness = new RValueSliderBar(nullptr, 10, QStringLiteral(" %"));
    brightness->setRange(0, 100);
    brightness->setDefault(50);
    brightness->setValue(50, true);
    brightness->setFixedWidth(scaled(360));
    QObject::connect(brightness, &RValueSliderBar::signalValueChanged, report,
        [show](float value) { show(QStringLiteral("Brightness"), QString::number(value)); });
    layout->addRow(QStringLiteral("Brightness"), brightness);

    auto* opacity = new RValueSliderBar(nullptr, 100);
    opacity->setRange(0, 1);
    opacity->setDecimals(2);
    opacity->setSpinBoxStep(0.05f);
    opacity->setDefault(1);
    opacity->setValue(0.85f, true);
    opacity->setFixedWidth(scaled(360));
    QObject::connect(opacity, &RValueSliderBar::signalValueChanged, report,
        [show](float value) { show(QStringLiteral("Opacity"), QString::number(value)); });
    layout->addRow(QStringLiteral("Overlay opacity"), opacity);

    // Room to scroll, so the wheel's way over the page shows.
    layout->addRow(new QLabel(QStringLiteral("The wheel turns only a focused spin box or slider;"
                                             " over the others it scrolls this page.")));
    auto* spacer = new QWidget;
    spacer->setFixedHeight(scaled(600));
    layout->addRow(spacer);
    return page;
}

DEMO_TAB({ 30, QStringLiteral("Inputs"), QStringLiteral("inputs"), makeInputsTab, {} });

} // namespace
