// RSwitcherButton: its geometry and colours read back from what it paints,
// and the toggled signals its setters and a click give.

#include "logcapture.h"
#include "waitfor.h"
#include "widgets/controls/rswitcherbutton.h"
#include "widgettest.h"

#include <QImage>
#include <QSignalSpy>

namespace {

using widgettest::near;

const QColor kTrackOn(175, 95, 255);
const QColor kTrackOff(65, 64, 72);

// A 40 x 20 switch in a window, shown (its geometry is set at the first show).
struct Shown
{
    Shown()
    {
        window.resize(80, 40);
        button = new RSwitcherButton(&window);
        button->setGeometry(10, 10, 40, 20);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }

    // The switch over the window's background.
    QImage picture() const { return button->grab().toImage(); }

    QWidget window;
    RSwitcherButton* button = nullptr;
    bool exposed = false;
};

// The first and last column of the centre row painted (nearly) white.
QPair<int, int> knobSpan(const QImage& image)
{
    int first = -1;
    int last = -1;
    const int y = image.height() / 2;
    for (int x = 0; x < image.width(); ++x) {
        if (near(image.pixelColor(x, y), Qt::white, 24)) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return qMakePair(first, last);
}

} // namespace

class TestSwitcherButton : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void toggledSignals_data();
    void toggledSignals();
    void clickAnimatesWithoutWarnings();
    void disabledColours();
};

void TestSwitcherButton::geometry_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("knobFirst");
    QTest::addColumn<int>("knobLast");
    QTest::addColumn<QColor>("track");
    // Knob radius 8 and margin 1: it spans x 23 to 39 when on, 1 to 17 when off.
    QTest::newRow("on") << true << 23 << 38 << kTrackOn;
    QTest::newRow("off") << false << 1 << 16 << kTrackOff;
}

void TestSwitcherButton::geometry()
{
    QFETCH(bool, checked);
    QFETCH(int, knobFirst);
    QFETCH(int, knobLast);
    QFETCH(QColor, track);
    Shown shown;
    QVERIFY(shown.exposed);
    shown.button->setChecked(checked);
    const QImage image = shown.picture();
    QCOMPARE(knobSpan(image), qMakePair(knobFirst, knobLast));
    // The track: its ends are half circles of radius 10 over the whole height.
    const int free = checked ? 10 : 30;
    QCOMPARE(image.pixelColor(free, 10), track);
    QCOMPARE(image.pixelColor(20, 0), track);
    // Outside the rounded ends the window shows, as in the very corner.
    const QColor background = image.pixelColor(0, 0);
    QVERIFY(background != track);
    QCOMPARE(image.pixelColor(1, 1), background);
    QCOMPARE(image.pixelColor(38, 18), background);
    QVERIFY(image.pixelColor(0, 10) != background);
}

void TestSwitcherButton::toggledSignals_data()
{
    QTest::addColumn<bool>("initially");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<bool>("after");
    QTest::newRow("setChecked, same") << true << "setChecked(true)" << 1 << true;
    QTest::newRow("setChecked, other") << true << "setChecked(false)" << 1 << false;
    QTest::newRow("setTurnOn, silent") << false << "setTurnOn(true, false)" << 0 << true;
    QTest::newRow("setTurnOn, loud") << false << "setTurnOn(true, true)" << 1 << true;
    QTest::newRow("setTurnOn, silent, same") << true << "setTurnOn(true, false)" << 0 << true;
    QTest::newRow("click") << false << "click" << 1 << true;
}

void TestSwitcherButton::toggledSignals()
{
    QFETCH(bool, initially);
    QFETCH(QString, call);
    QFETCH(int, emitted);
    QFETCH(bool, after);
    Shown shown;
    QVERIFY(shown.exposed);
    RSwitcherButton* button = shown.button;
    button->setTurnOn(initially, false);
    QSignalSpy toggled(button, &QAbstractButton::toggled);
    if (call == QLatin1String("setChecked(true)"))
        button->setChecked(true);
    else if (call == QLatin1String("setChecked(false)"))
        button->setChecked(false);
    else if (call == QLatin1String("setTurnOn(true, false)"))
        button->setTurnOn(true, false);
    else if (call == QLatin1String("setTurnOn(true, true)"))
        button->setTurnOn(true, true);
    else
        QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(toggled.count(), emitted);
    for (const QList<QVariant>& arguments : qAsConst(toggled))
        QCOMPARE(arguments.at(0).toBool(), after);
    QCOMPARE(button->isTurnOn(), after);
    QVERIFY(!button->signalsBlocked());
}

void TestSwitcherButton::clickAnimatesWithoutWarnings()
{
    Shown shown;
    QVERIFY(shown.exposed);
    LogCapture log;
    QTest::mouseClick(shown.button, Qt::LeftButton);
    // Switched on, the animation runs on the dynamic property from the right
    // (width - 2 x margin) to the left (2 x margin).
    QVERIFY(shown.button->isChecked());
    QVERIFY(waitFor([&] { return shown.button->property("mOffset").toDouble() == 2.0; }));
    QVERIFY2(log.messages().isEmpty(), qPrintable(log.messages().join(" | ")));
}

// Disabled, the track takes the palette's shadow at 0.8 opacity and the knob
// its mid colour.
void TestSwitcherButton::disabledColours()
{
    Shown shown;
    QVERIFY(shown.exposed);
    shown.button->setEnabled(false);
    const QPalette palette = shown.button->palette();
    QColor shadow = palette.color(QPalette::Disabled, QPalette::Shadow);
    shadow.setAlpha(qRound(255 * 0.8));
    const QImage image = shown.picture();
    const QColor expected = widgettest::composed(image.pixelColor(0, 0), shadow);
    QVERIFY2(near(image.pixelColor(30, 10), expected),
        qPrintable(image.pixelColor(30, 10).name(QColor::HexArgb) + " vs "
            + expected.name(QColor::HexArgb)));
    QCOMPARE(
        image.pixelColor(9, 10).rgba(), palette.color(QPalette::Disabled, QPalette::Mid).rgba());
}

WIDGET_TEST_MAIN(TestSwitcherButton)
#include "tst_switcherbutton.moc"
