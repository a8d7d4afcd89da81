/*
 * Exercises the free helper functions for widgets: size parsing, cleaned and elided text, scaling
 * and placement, layout deletion, check boxes, combo boxes and line edit events. A test with a
 * table takes its rows from the slot of the same name ending in _data. The screen and desktop
 * tests work out their expected values from the running platform instead of fixed numbers. Where a
 * function takes a pointer, several tests also pass null and expect a harmless return.
 */
#include "widgets/comboboxvalue.h"
#include "widgets/uiscale.h"
#include "widgets/uiutils.h"

#include "widgettest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>

class TestUiUtils : public QObject
{
    Q_OBJECT

private slots:
    void resolutionToSize_data();
    void resolutionToSize();
    void safeElided_data();
    void safeElided();
    void safeElidedLongText();
    void scaleAndCenter_data();
    void scaleAndCenter();
    void centerFromFixedScale();
    void screens();
    void desktopCenter();
    void pixelSize();
    void deleteNestedLayout();
    void checkBoxWithoutSignals();
    void comboByData_data();
    void comboByData();
    void comboValue();
    void keyTests_data();
    void keyTests();
};

void TestUiUtils::resolutionToSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("x") << "1920x1080" << QSize(1920, 1080);
    QTest::newRow("star") << "1920*1080" << QSize(1920, 1080);
    // Only the lower-case x and the star separate the numbers, so this text stays in one part and
    // gives the fallback of 1280 by 720.
    QTest::newRow("capital X") << "1920X1080" << QSize(1280, 720);
    // Two parts are enough to skip the fallback; the one that is no number becomes 0.
    QTest::newRow("not a number") << "abcx1080" << QSize(0, 1080);
    QTest::newRow("empty parts dropped") << "x1920xx1080x" << QSize(1920, 1080);
    // The part count must be exactly two, so a third part leads to the fallback as well.
    QTest::newRow("three parts") << "1x2x3" << QSize(1280, 720);
    QTest::newRow("empty") << "" << QSize(1280, 720);
}

void TestUiUtils::resolutionToSize()
{
    QFETCH(QString, text);
    QFETCH(QSize, expected);
    QCOMPARE(resolution_to_size(text), expected);
}

void TestUiUtils::safeElided_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // When cleaning leaves nothing of a text, the result is the literal word "empty". A text that
    // was empty from the start stays empty, as a later row shows.
    QTest::newRow("emoji and spaces")
        << (QStringLiteral("  ") + emoji + QStringLiteral(" ")) << 500 << "empty";
    QTest::newRow("heart with selector") << QString::fromUtf16(u"A\u2764\uFE0F") << 500 << "A";
    // The letter and its combining accent become one character, so the accent is not lost when
    // leftover marks are dropped.
    QTest::newRow("NFC composes") << QString::fromUtf16(u"e\u0301") << 500
                                  << QString::fromUtf16(u"\u00E9");
    // No single character exists for x with this accent, so composing leaves the mark alone and it
    // is removed.
    QTest::newRow("lone combining mark dropped")
        << QString::fromUtf16(u"x\u0302\u20DD") << 500 << "x";
    QTest::newRow("zero width joiner kept")
        << QString::fromUtf16(u"a\u200Db") << 500 << QString::fromUtf16(u"a\u200Db");
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    QTest::newRow("controls and NUL")
        << (withNul + QString::fromUtf16(u"\u0007c\uFFFD")) << 500 << "abc";
    QTest::newRow("stray selector") << QString::fromUtf16(u"ok\uFE0F") << 500 << "ok";
    QTest::newRow("non-character") << QString::fromUtf16(u"n\uFDD0") << 500 << "n";
    // The symbol stands between two spaces, so trimming must come after its removal; trimming
    // first would leave a space before the name.
    QTest::newRow("trimmed") << QString::fromUtf16(u" \u2600 name \t") << 500 << "name";
    QTest::newRow("empty") << QString() << 500 << QString();
    // With no width the text comes back before any cleaning, its NUL included.
    QTest::newRow("width 0 unchanged") << withNul << 0 << withNul;
}

void TestUiUtils::safeElided()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    const QFontMetrics metrics(QApplication::font());
    // 500 pixels leave ample room for these short texts, so a difference comes from the cleaning
    // and not from eliding.
    QCOMPARE(safeElidedText(metrics, text, Qt::ElideRight, width, 0), expected);
}

void TestUiUtils::safeElidedLongText()
{
    const QFontMetrics metrics(QApplication::font());
    const QString text = QString(200, QLatin1Char('w'));
    const QString elided = safeElidedText(metrics, text, Qt::ElideRight, 80, 0);
    // Text with nothing to clean must be elided just as QFontMetrics does it. The size check after
    // this makes sure that something was really cut.
    QCOMPARE(elided, metrics.elidedText(text, Qt::ElideRight, 80, 0));
    QVERIFY(elided.size() < text.size());
}

void TestUiUtils::scaleAndCenter_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<float>("scale");
    // The smaller of 100/200 and 100/100 is the scale, 0.5. The height becomes 50, which leaves
    // (100 - 50) / 2 = 25 above.
    QTest::newRow("wide into square")
        << QSize(200, 100) << QSize(100, 100) << QPoint(0, 25) << 0.5f;
    // The scale is the smaller of 4 and 0.5. The scaled width of 50 leaves (400 - 50) / 2 = 175 at
    // the left.
    QTest::newRow("tall into wide") << QSize(100, 200) << QSize(400, 100) << QPoint(175, 0) << 0.5f;
    // Sizes are enlarged too: of 3 and 2 the smaller fits, and the 20 wide result leaves 5 on each
    // side.
    QTest::newRow("upscaled") << QSize(10, 10) << QSize(30, 20) << QPoint(5, 0) << 2.0f;
    // A size that is zero or negative in one direction gives scale 0 and the middle of the area,
    // without a division by zero.
    QTest::newRow("zero width") << QSize(0, 100) << QSize(300, 200) << QPoint(150, 100) << 0.0f;
    QTest::newRow("negative height")
        << QSize(50, -1) << QSize(300, 200) << QPoint(150, 100) << 0.0f;
}

void TestUiUtils::scaleAndCenter()
{
    QFETCH(QSize, size);
    QFETCH(QSize, area);
    QFETCH(QPoint, position);
    QFETCH(float, scale);
    // None of the rows expects -1, so an output the function left unset would be noticed.
    int x = -1;
    int y = -1;
    float s = -1;
    GetScaleAndCenterPos(size.width(), size.height(), area.width(), area.height(), x, y, s);
    QCOMPARE(QPoint(x, y), position);
    QCOMPARE(s, scale);
}

void TestUiUtils::centerFromFixedScale()
{
    int x = 0;
    int y = 0;
    GetCenterPosFromFixedScale(100, 50, 301, 200, x, y, 1.5f);
    QCOMPARE(x, 75); // (301 - 150) / 2 = 75.5, truncated
    QCOMPARE(y, 62); // (200 - 75) / 2 = 62.5, truncated
}

void TestUiUtils::screens()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(get_resolution(), screen->size());
    const QRect geometry = screen->geometry();
    QCOMPARE(GetScreenIndexByRect(QRect(10, 10, 100, 100)), 0);
    // Index 0 is also the answer for a rectangle on no screen, so the index alone can't tell
    // whether a window is visible; WindowPositionValid makes that difference.
    QCOMPARE(GetScreenIndexByRect(QRect(geometry.right() + 100, 0, 50, 50)), 0);
    QVERIFY(WindowPositionValid(QRect(10, 10, 100, 100)));
    QVERIFY(!WindowPositionValid(QRect(geometry.right() + 100, 0, 50, 50)));
}

void TestUiUtils::desktopCenter()
{
    QWidget widget;
    widget.resize(201, 101);
    ShowInDesktopCenter(&widget);
    const QRect desktop = QApplication::desktop()->geometry();
    // Halves are truncated (201 / 2 = 100), and 45 scaled pixels of the height are left out. On a
    // 600 high desktop at ratio 0.96 that is 600 - 43.2 = 556.8, cut to 556, halved to 278, less
    // 50: y is 228.
    QCOMPARE(widget.pos(),
        QPoint(desktop.width() / 2 - 100, int(desktop.height() - 45 * DPIRatio()) / 2 - 50));
    ShowInDesktopCenter(nullptr);
}

void TestUiUtils::pixelSize()
{
    QWidget widget;
    widget.resize(33, 17);
    const qreal ratio = widget.devicePixelRatioF();
    // Rounded per direction: at a ratio of 1.5, 33 by 17 becomes 50 by 26.
    QCOMPARE(GetPixelSize(&widget), QSize(qRound(33 * ratio), qRound(17 * ratio)));
    QCOMPARE(GetPixelSize(nullptr), QSize());
}

void TestUiUtils::deleteNestedLayout()
{
    QWidget host;
    auto* outer = new QVBoxLayout(&host);
    auto* inner = new QHBoxLayout;
    auto* innermost = new QVBoxLayout;
    // The guards turn null when their object is deleted. Adding the labels makes them children of
    // host, so deleting the layouts alone would leave them alive.
    QPointer<QLabel> a = new QLabel(QStringLiteral("a"));
    QPointer<QLabel> b = new QLabel(QStringLiteral("b"));
    QPointer<QLabel> c = new QLabel(QStringLiteral("c"));
    outer->addWidget(a);
    outer->addLayout(inner);
    inner->addWidget(b);
    inner->addLayout(innermost);
    innermost->addWidget(c);
    outer->addStretch();
    QPointer<QLayout> innerGuard = inner;

    DeleteLayout(outer);
    // No event loop runs between the call and these checks, so the deletion must be immediate;
    // deleteLater() would leave the guards set.
    QVERIFY(a.isNull());
    QVERIFY(b.isNull());
    QVERIFY(c.isNull());
    QVERIFY(innerGuard.isNull());
    // The widget must have lost its layout too, otherwise it would not take a new one.
    QCOMPARE(host.layout(), nullptr);
    DeleteLayout(nullptr);
}

void TestUiUtils::checkBoxWithoutSignals()
{
    QCheckBox box;
    QSignalSpy spy(&box, &QCheckBox::toggled);
    // Blocked beforehand to pin down that the function ends with signals unblocked instead of
    // restoring the earlier state.
    box.blockSignals(true);
    SetCheckBoxValue(&box, true, false);
    QVERIFY(box.isChecked());
    QVERIFY(!box.signalsBlocked());
    QCOMPARE(spy.count(), 0);
    SetCheckBoxValue(&box, false, true);
    QVERIFY(!box.isChecked());
    QCOMPARE(spy.count(), 1);
    SetCheckBoxValue(nullptr, true, true);
}

void TestUiUtils::comboByData_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<bool>("emitSignal");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("emitted");
    QTest::newRow("match") << QVariant(QStringLiteral("b")) << 0 << false << 1 << 0;
    QTest::newRow("match, emitting") << QVariant(QStringLiteral("c")) << 0 << true << 2 << 1;
    // Text data is compared with case, so B misses the item b and the fallback index 2 is chosen.
    QTest::newRow("case differs") << QVariant(QStringLiteral("B")) << 2 << false << 2 << 0;
    QTest::newRow("number") << QVariant(7) << 0 << false << 3 << 0;
    // The fallback follows the same signal rule as a match: here it moves from 0 to 1 and emits
    // once.
    QTest::newRow("none, fallback") << QVariant(QStringLiteral("zz")) << 1 << true << 1 << 1;
}

void TestUiUtils::comboByData()
{
    QFETCH(QVariant, data);
    QFETCH(int, fallback);
    QFETCH(bool, emitSignal);
    QFETCH(int, index);
    QFETCH(int, emitted);
    QComboBox box;
    box.addItem(QStringLiteral("A"), QStringLiteral("a"));
    box.addItem(QStringLiteral("B"), QStringLiteral("b"));
    box.addItem(QStringLiteral("C"), QStringLiteral("c"));
    box.addItem(QStringLiteral("Seven"), 7);
    // Set up after the items are added, since the first one becomes current and would emit a
    // signal that counts.
    QSignalSpy spy(&box, QOverload<int>::of(&QComboBox::currentIndexChanged));
    SetComboxByData(&box, data, fallback, emitSignal);
    QCOMPARE(box.currentIndex(), index);
    QCOMPARE(spy.count(), emitted);
    QVERIFY(!box.signalsBlocked());
}

void TestUiUtils::comboValue()
{
    QVERIFY(!getItemVal(nullptr).isValid());
    QComboBox box;
    QVERIFY(!getItemVal(&box).isValid());
    box.addItem("first", 42);
    box.addItem("second", QString("two"));
    box.addItem("no data");
    // The first item added to an empty box becomes current by itself, so no index was set.
    QCOMPARE(getItemVal(&box), QVariant(42));
    box.setCurrentIndex(1);
    QCOMPARE(getItemVal(&box), QVariant(QString("two")));
    box.setCurrentIndex(2);
    QVERIFY(!getItemVal(&box).isValid());
    box.setCurrentIndex(-1);
    QVERIFY(!getItemVal(&box).isValid());
}

void TestUiUtils::keyTests_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("canceled");
    QTest::addColumn<bool>("changed");
    QTest::newRow("escape") << int(QEvent::KeyPress) << int(Qt::Key_Escape) << true << false;
    // Only the press cancels; the release of the same key must not count a second time.
    QTest::newRow("escape released")
        << int(QEvent::KeyRelease) << int(Qt::Key_Escape) << false << false;
    QTest::newRow("tab") << int(QEvent::KeyPress) << int(Qt::Key_Tab) << false << true;
    QTest::newRow("backtab") << int(QEvent::KeyPress) << int(Qt::Key_Backtab) << false << true;
    QTest::newRow("return") << int(QEvent::KeyPress) << int(Qt::Key_Return) << false << true;
    QTest::newRow("enter") << int(QEvent::KeyPress) << int(Qt::Key_Enter) << false << true;
    QTest::newRow("letter") << int(QEvent::KeyPress) << int(Qt::Key_A) << false << false;
    // Leaving the field completes an edit just as Tab or Return does. Focus rows have no key, so
    // their 0 is never used.
    QTest::newRow("focus out") << int(QEvent::FocusOut) << 0 << false << true;
    QTest::newRow("focus in") << int(QEvent::FocusIn) << 0 << false << false;
}

void TestUiUtils::keyTests()
{
    QFETCH(int, type);
    QFETCH(int, key);
    QFETCH(bool, canceled);
    QFETCH(bool, changed);
    std::unique_ptr<QEvent> event;
    if (type == QEvent::FocusOut || type == QEvent::FocusIn)
        event.reset(new QFocusEvent(QEvent::Type(type)));
    else
        event.reset(new QKeyEvent(QEvent::Type(type), key, Qt::NoModifier));
    // Both functions get every kind of event, so each has to check the type before it reads a key.
    QCOMPARE(LineEditCanceled(event.get()), canceled);
    QCOMPARE(LineEditChanged(event.get()), changed);
    QVERIFY(!LineEditCanceled(nullptr));
    QVERIFY(!LineEditChanged(nullptr));
}

WIDGET_TEST_MAIN(TestUiUtils)
#include "tst_uiutils.moc"
