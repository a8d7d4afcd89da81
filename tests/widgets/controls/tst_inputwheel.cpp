// The numeric inputs and the mouse wheel: a settings page scrolls when the
// wheel turns over a control that does not have the focus, and over a value
// slider bar always. Offscreen with wheel events Qt takes as the window
// system's; with a real X wheel under Xvfb (inputwheel_xvfb).

#include "waitfor.h"
#include "widgets/controls/rdoublespinbox.h"
#include "widgets/controls/rslider.h"
#include "widgets/controls/rspinbox.h"
#include "widgets/controls/rvaluesliderbar.h"
#include "widgettest.h"
#include "xdotool.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace {

enum Kind
{
    IntBox,
    DoubleBox,
    Slider,
    BarBox,
    BarSlider
};

// A scroll area much taller than its view, with a line edit that takes the
// focus away from the control under test, and the control.
struct Page
{
    explicit Page(Kind kind)
    {
        area.resize(320, 200);
        auto* content = new QWidget;
        content->resize(300, 2000);
        sink = new QLineEdit(content);
        sink->setGeometry(10, 10, 100, 24);
        switch (kind) {
        case IntBox: {
            auto* box = new RSpinBox(content);
            box->setRange(0, 100);
            box->setValue(50);
            control = box;
            target = box;
            break;
        }
        case DoubleBox: {
            auto* box = new RDoubleSpinBox(0, 100, content);
            box->setValue(50);
            control = box;
            target = box;
            break;
        }
        case Slider: {
            auto* slider = new RSlider(Qt::Horizontal, content);
            slider->setRange(0, 100);
            slider->setValue(50);
            control = slider;
            target = slider;
            break;
        }
        case BarBox:
        case BarSlider: {
            bar = new RValueSliderBar(content);
            bar->setValue(50, true);
            control = bar;
            if (kind == BarBox)
                target = bar->findChild<RDoubleSpinBox*>();
            else
                target = bar->findChild<RSlider*>();
            break;
        }
        }
        control->setGeometry(10, 60, 260, control->sizeHint().height());
        area.setWidget(content);
    }

    double value() const
    {
        if (bar)
            return bar->getValue();
        if (auto* box = qobject_cast<QSpinBox*>(control))
            return box->value();
        if (auto* box = qobject_cast<QDoubleSpinBox*>(control))
            return box->value();
        return static_cast<QSlider*>(control)->value();
    }

    void setIgnoreWheel(bool on)
    {
        if (auto* box = qobject_cast<RSpinBox*>(control))
            box->ignoreWheel = on;
        else if (auto* box = qobject_cast<RDoubleSpinBox*>(control))
            box->ignoreWheel = on;
        else if (auto* slider = qobject_cast<RSlider*>(control))
            slider->ignoreWheel = on;
    }

    // The widget a pointer over the target's centre is over.
    QWidget* under() const
    {
        const QPoint centre = target->rect().center();
        QWidget* child = target->childAt(centre);
        return child ? child : target;
    }

    int scrolled() const { return area.verticalScrollBar()->value(); }

    QScrollArea area;
    QLineEdit* sink = nullptr;
    QWidget* control = nullptr;
    QWidget* target = nullptr;
    RValueSliderBar* bar = nullptr;
};

bool show(Page& page, bool focusTarget)
{
    page.area.move(0, 0);
    page.area.show();
    if (!QTest::qWaitForWindowExposed(&page.area))
        return false;
    page.area.activateWindow();
    if (!QTest::qWaitForWindowActive(&page.area))
        return false;
    // A shown window focuses its first focusable child; put the focus where
    // the case wants it.
    QWidget* focus = focusTarget ? page.target : page.sink;
    focus->setFocus();
    return waitFor([&] { return focus->hasFocus(); });
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestInputWheel : public QObject
{
    Q_OBJECT

private slots:
    void wheel_data();
    void wheel();
    void realWheel_data();
    void realWheel();
};

void TestInputWheel::wheel_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("ignoreWheel");
    QTest::addColumn<bool>("turns");

    const struct
    {
        Kind kind;
        const char* name;
    } kinds[] = { { IntBox, "RSpinBox" }, { DoubleBox, "RDoubleSpinBox" }, { Slider, "RSlider" } };
    for (const auto& k : kinds) {
        QTest::addRow("%s unfocused", k.name) << k.kind << false << true << false;
        QTest::addRow("%s focused", k.name) << k.kind << true << true << true;
        QTest::addRow("%s unfocused, switch off", k.name) << k.kind << false << false << true;
    }
    // The bar never turns, focused or not.
    QTest::newRow("bar box unfocused") << BarBox << false << true << false;
    QTest::newRow("bar box focused") << BarBox << true << true << false;
    QTest::newRow("bar slider unfocused") << BarSlider << false << true << false;
    QTest::newRow("bar slider focused") << BarSlider << true << true << false;
}

// A control that turns with the wheel keeps it; one that does not leaves it
// to the scroll area, which scrolls.
void TestInputWheel::wheel()
{
    QFETCH(Kind, kind);
    QFETCH(bool, focused);
    QFETCH(bool, ignoreWheel);
    QFETCH(bool, turns);

    Page page(kind);
    page.setIgnoreWheel(ignoreWheel);
    QVERIFY(show(page, focused));
    const double before = page.value();
    QWidget* under = page.under();
    widgettest::spontaneousWheel(under, under->rect().center(), -120);
    QCoreApplication::processEvents();
    if (turns) {
        QVERIFY(page.value() != before);
        QCOMPARE(page.scrolled(), 0);
    } else {
        QCOMPARE(page.value(), before);
        QVERIFY(page.scrolled() > 0);
    }
}

void TestInputWheel::realWheel_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("focused");

    QTest::newRow("unfocused RSpinBox") << IntBox << false;
    QTest::newRow("focused value slider bar box") << BarBox << true;
    QTest::newRow("focused value slider bar slider") << BarSlider << true;
}

// Three clicks of a real X wheel over the control: its value stays and the
// page scrolls.
void TestInputWheel::realWheel()
{
    REQUIRE_X11();
    QFETCH(Kind, kind);
    QFETCH(bool, focused);

    Page page(kind);
    QVERIFY(show(page, focused));
    const double before = page.value();
    const QPoint global = page.target->mapToGlobal(page.target->rect().center());
    QVERIFY(xdotool(
        { QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()) }));
    QVERIFY(waitFor([&] { return page.target->underMouse(); }));
    QVERIFY(xdotool({ QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("3"),
        QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("5") }));
    QVERIFY(waitFor([&] { return page.scrolled() > 0; }));
    QTest::qWait(100);
    QCOMPARE(page.value(), before);
    QCOMPARE(page.target->hasFocus(), focused);
}

WIDGET_TEST_MAIN(TestInputWheel)
#include "tst_inputwheel.moc"
