// RLabel: clicks, the text colour sheet and eliding.

#include "widgets/controls/rlabel.h"
#include "widgettest.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QSignalSpy>

namespace {

// A window that counts the presses it gets itself.
class PressCounter : public QWidget
{
public:
    // Includes presses that a child did not accept, since Qt then offers them to the parent.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        // The base handler ignores the event, so the window treats the press as a plain QWidget
        // would and only the count is added.
        QWidget::mousePressEvent(event);
    }
};

} // namespace

// The click tests put a label in a PressCounter window, send the mouse events to the window and
// compare two counts: clicks signalled by the label and presses that came through to the window.
// The colour and eliding tests need no window and read the label's own properties without showing
// it.
class TestLabel : public QObject
{
    Q_OBJECT

private slots:
    void pressOnLabel_data();
    void pressOnLabel();
    void labelWithoutTextLetsClicksThrough();
    void textColourIsOpaque();
    void eliding_data();
    void eliding();
};

void TestLabel::pressOnLabel_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left") << int(Qt::LeftButton) << true << 1;
    QTest::newRow("right") << int(Qt::RightButton) << true << 0;
    QTest::newRow("left, disabled") << int(Qt::LeftButton) << false << 0;
}

// Presses reach the label through the window, as the window system sends
// them; none is passed on to the window behind it.
void TestLabel::pressOnLabel()
{
    QFETCH(int, button);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);
    PressCounter window;
    window.resize(200, 100);
    auto* label = new RLabel(QStringLiteral("Click me"), &window);
    label->setGeometry(20, 20, 100, 30);
    label->setEnabled(enabled);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(label, &RLabel::clicked);
    // The label's geometry is in the coordinates of its parent, here the window itself, so its
    // centre (69, 34) can be used as the window position.
    QTest::mousePress(
        window.windowHandle(), Qt::MouseButton(button), Qt::NoModifier, label->geometry().center());
    QTest::mouseRelease(
        window.windowHandle(), Qt::MouseButton(button), Qt::NoModifier, label->geometry().center());
    QCOMPARE(clicked.count(), clicks);
    // A disabled child hands its press to the window; an enabled label keeps it.
    QCOMPARE(window.presses, enabled ? 0 : 1);
}

void TestLabel::labelWithoutTextLetsClicksThrough()
{
    PressCounter window;
    window.resize(200, 100);
    // Built with a parent only. Setting a text afterwards does not make the label take clicks,
    // unlike the label in pressOnLabel, which gets its text in the constructor.
    auto* label = new RLabel(&window);
    label->setText(QStringLiteral("Through"));
    label->setGeometry(20, 20, 100, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(label, &RLabel::clicked);
    QTest::mouseClick(
        window.windowHandle(), Qt::LeftButton, Qt::NoModifier, label->geometry().center());
    QCOMPARE(window.presses, 1);
    QCOMPARE(clicked.count(), 0);
}

void TestLabel::textColourIsOpaque()
{
    RLabel label(QStringLiteral("Colour"));
    label.setTextColor(QColor(1, 2, 3, 128));
    QCOMPARE(label.styleSheet(), QStringLiteral("color: #010203;"));
    // The label is never shown, so it has to be polished by hand before the sheet's colour reaches
    // its palette.
    label.ensurePolished();
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(1, 2, 3));
}

void TestLabel::eliding_data()
{
    QTest::addColumn<qreal>("share");
    QTest::addColumn<bool>("elided");
    // The two rows enclose the limit: eliding has to start somewhere above 90 and no later than 95
    // percent of the width.
    QTest::newRow("95 of 100") << 0.95 << true;
    QTest::newRow("90 of 100") << 0.90 << false;
}

// The label is sized so that its text takes the given share of its width.
void TestLabel::eliding()
{
    QFETCH(qreal, share);
    QFETCH(bool, elided);
    const QString text = QStringLiteral("A caption long enough to measure");
    RLabel label(text);
    const QFontMetrics metrics(label.font());
    const int textWidth = metrics.horizontalAdvance(text);
    // A text 190 pixels wide with a share of 0.95 gives a label of 200 pixels. Measuring the text
    // first keeps the test independent of the font installed.
    label.resize(qRound(textWidth / share), 30);
    label.setElidedText(Qt::ElideRight);
    if (!elided) {
        QCOMPARE(label.text(), text);
        QVERIFY(label.toolTip().isEmpty());
        return;
    }
    QVERIFY(label.text() != text);
    QVERIFY(label.text().endsWith(QChar(0x2026)));
    // The shortened text has to fit in 92 percent of the width, 184 of 200 pixels, and not merely
    // within the label.
    QVERIFY(metrics.horizontalAdvance(label.text()) <= int(label.width() * 0.92));
    // The full text stays available as the tooltip; a label that was not elided gets none.
    QCOMPARE(label.toolTip(), text);
}

WIDGET_TEST_MAIN(TestLabel)
#include "tst_label.moc"
