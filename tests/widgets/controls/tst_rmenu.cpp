// RMenu: its window, the width it fits to, its style-sheet setters, the
// property search and a widget living inside it.

#include "logcapture.h"
#include "widgets/controls/rmenu.h"
#include "widgets/uiscale.h"
#include "widgettest.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QSignalSpy>
#include <QWidgetAction>

namespace {

using widgettest::pixelAt;

// A shown menu, exposed, so that its actions have their places.
void popUp(QMenu& menu)
{
    // popup() returns at once, unlike exec(), so the test goes on running and has to wait for the
    // window itself. A QVERIFY that fails here returns from this helper alone: the failure is
    // recorded, but the calling test runs on.
    menu.popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
}

} // namespace

// Checks what a menu reports about itself and how it behaves once shown. Qt Test runs the private
// slots in turn, and a slot with a _data() partner once for each row added there, with QFETCH
// taking the columns by name. Each test builds its own menu, so actions and style sheets do not
// carry over. Flags, sheet texts and the property search are read from a menu that is not shown,
// while places, pixels and clicks need popUp() first. Tests that compare two layouts hide the
// menu, change it and pop it up again.
class TestRMenu : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void windowFlags_data();
    void windowFlags();
    void adjustWidth_data();
    void adjustWidth();
    void paddingRule_data();
    void paddingRule();
    void paddingMovesTheEntries();
    void backgroundReplacesPadding();
    void actionById_data();
    void actionById();
    void embeddedWidgetTakesTheClick();
    void hiddenAndDisabledWidgetEntries();
    void nullWidgetIsRefused();
};

// Qt Test calls this after each test function, and after each data row, also when the test has
// failed. An application-wide sheet would otherwise reach the next test's menu and shift its font,
// places and colours.
void TestRMenu::cleanup()
{
    qApp->setStyleSheet(QString());
}

void TestRMenu::windowFlags_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("untitled") << QString();
    QTest::newRow("titled") << QStringLiteral("File");
}

void TestRMenu::windowFlags()
{
    QFETCH(QString, title);
    QWidget parent;
    // The menu is declared after its parent and so is destroyed first; it then leaves the parent's
    // child list, and the parent does not delete it a second time.
    QScopedPointer<RMenu> menu(title.isEmpty() ? new RMenu(&parent) : new RMenu(title, &parent));
    QCOMPARE(menu->title(), title);
    QCOMPARE(menu->parentWidget(), &parent);
    // The whole set is compared, not single bits, so one flag too many fails as well as one
    // missing.
    QCOMPARE(menu->windowFlags(),
        Qt::WindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint));
    // Both attributes matter to backgroundReplacesPadding(): the first lets a window keep an alpha
    // channel, the second lets a style sheet paint the widget's background.
    QVERIFY(menu->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(menu->testAttribute(Qt::WA_StyledBackground));
    QVERIFY(menu->styleSheet().isEmpty());
}

void TestRMenu::adjustWidth_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("widest");
    // With nothing to measure the text width is 0 and the expected minimum is the bare margin, 25
    // times DPIRatio().
    QTest::newRow("no actions") << QStringList() << QString();
    // The "&" is measured as written; separators and widget entries count
    // with their empty text.
    QTest::newRow("long and short") << QStringList { QStringLiteral("&Open"), QStringLiteral("-"),
        QStringLiteral("Export the whole project as a video file"), QStringLiteral("[widget]"),
        QStringLiteral("Cut") } << QStringLiteral("Export the whole project as a video file");
    // A menu draws each pair "&&" as a single "&", so the text on screen is half as long as the
    // string. The expected width is that of the full string.
    QTest::newRow("mnemonic is measured") << QStringList { QStringLiteral("&&&&&&&&&&&&&&&&&&&&") }
                                          << QStringLiteral("&&&&&&&&&&&&&&&&&&&&");
}

void TestRMenu::adjustWidth()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, widest);
    RMenu menu;
    // "-" and "[widget]" are markers of this test, not captions: they choose a separator or an
    // embedded button.
    for (const QString& text : texts) {
        if (text == QLatin1String("-"))
            menu.addSeparator();
        else if (text == QLatin1String("[widget]"))
            menu.addWidget(new QPushButton(QStringLiteral("a widget with a long caption")));
        else
            menu.addAction(text);
    }
    // Called after the last entry is in, so that the measurement covers the complete list.
    menu.adjust_width();
    // The sum is cut to an int, not its parts: a text of 200 px at a ratio of 1.25 gives 200 +
    // 31.25, so 231.
    const int expected = int(QFontMetrics(menu.font()).horizontalAdvance(widest) + 25 * DPIRatio());
    QCOMPARE(menu.minimumWidth(), expected);
    // The minimum is exact, but the shown width may be larger, since style and entries can ask for
    // more; hence >= below.
    if (!texts.isEmpty()) {
        popUp(menu);
        QVERIFY(menu.width() >= expected);
    }
}

void TestRMenu::paddingRule_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("right");
    QTest::addColumn<float>("bottom");
    QTest::addColumn<QString>("sheet");
    // setPadding() takes left, top, right, bottom, while a style sheet lists top, right, bottom,
    // left. Four different numbers make a mix-up visible: 1 2 3 4 has to come out as 2 3 4 1.
    QTest::newRow("1 2 3 4") << 1.f << 2.f << 3.f << 4.f
                             << QStringLiteral("RMenu{padding: 2px 3px 4px 1px;}");
    // 1.5 and 0.25 are exact in binary, so a float turned into text gains no stray digits.
    QTest::newRow("fractions") << 1.5f << 0.f << 0.f << 0.25f
                               << QStringLiteral("RMenu{padding: 0px 0px 0.25px 1.5px;}");
}

void TestRMenu::paddingRule()
{
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(float, right);
    QFETCH(float, bottom);
    QFETCH(QString, sheet);
    RMenu menu;
    menu.setPadding(left, top, right, bottom);
    QCOMPARE(menu.styleSheet(), sheet);
}

// Qt takes the rule: the entries move in by the padding.
void TestRMenu::paddingMovesTheEntries()
{
    RMenu menu;
    QAction* first = menu.addAction(QStringLiteral("First"));
    // Zero padding is set explicitly, so that both measurements are made with a style sheet rule
    // in force and differ in the padding alone.
    menu.setPadding(0, 0, 0, 0);
    popUp(menu);
    const QRect plain = menu.actionGeometry(first);
    menu.hide();
    // Left and top differ, so swapped arguments would show up as 20 and 7. Comparing differences
    // cancels whatever margins the style itself adds.
    menu.setPadding(7, 20, 0, 0);
    popUp(menu);
    const QRect padded = menu.actionGeometry(first);
    QCOMPARE(padded.top() - plain.top(), 20);
    QCOMPARE(padded.left() - plain.left(), 7);
}

void TestRMenu::backgroundReplacesPadding()
{
    RMenu menu;
    QAction* first = menu.addAction(QStringLiteral("First"));
    menu.setPadding(0, 0, 0, 0);
    popUp(menu);
    const QRect plain = menu.actionGeometry(first);
    menu.hide();

    // The padding is there to be lost: the setter that follows writes a whole new sheet, so the
    // entry must return to the corner measured with zero padding.
    menu.setPadding(7, 20, 0, 0);
    menu.setBackgroundColor(QStringLiteral("#123456"));
    QCOMPARE(menu.styleSheet(), QStringLiteral("RMenu{ background-color:#123456; }"));
    popUp(menu);
    QCOMPARE(menu.actionGeometry(first).topLeft(), plain.topLeft());
    // Two pixels in from the right edge and halfway down, away from the entry's text, which starts
    // at the left.
    QCOMPARE(pixelAt(&menu, QPoint(menu.width() - 2, menu.height() / 2)), QColor(0x12, 0x34, 0x56));

    // Set while the menu is visible, so the new sheet has to take effect without another popup.
    // 50% of 255 is 127.5, cut to 127.
    menu.setBackgroundColor(QStringLiteral("rgba(200, 10, 10, 50%)"));
    const QColor half = pixelAt(&menu, QPoint(menu.width() - 2, menu.height() / 2));
    QCOMPARE(half.alpha(), 127);
    // At alpha 127 a premultiplied pixel holds a red of 200 as about 100, which comes back as 201;
    // hence the tolerance of 2.
    QVERIFY(
        widgettest::near(QColor(half.red(), half.green(), half.blue()), QColor(200, 10, 10), 2));
}

void TestRMenu::actionById_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("found");
    // B and D both carry this id; B was added earlier and wins.
    QTest::newRow("first of two") << "id"
                                  << "two"
                                  << "B";
    QTest::newRow("exact") << "id"
                           << "one"
                           << "A";
    QTest::newRow("not trimmed") << "id"
                                 << "One"
                                 << "";
    QTest::newRow("blanks kept") << "id"
                                 << " One "
                                 << "E";
    QTest::newRow("case-sensitive") << "id"
                                    << "ONE"
                                    << "";
    QTest::newRow("empty: first without it") << "id"
                                             << ""
                                             << "C";
    QTest::newRow("other property, empty") << "name"
                                           << ""
                                           << "A";
    // D's rank is stored as the int 3, so the search has to compare the property's text, not its
    // type.
    QTest::newRow("number as text") << "rank"
                                    << "3"
                                    << "D";
    QTest::newRow("top level only") << "id"
                                    << "inner"
                                    << "";
    QTest::newRow("none") << "id"
                          << "three"
                          << "";
}

void TestRMenu::actionById()
{
    QFETCH(QString, property);
    QFETCH(QString, value);
    QFETCH(QString, found);
    RMenu menu;
    // Returns the action so that a caller can add further properties, as for D. A null id leaves
    // the property unset, which reads back as an invalid QVariant.
    auto add = [&menu](const char* text, const char* id) {
        QAction* action = menu.addAction(QString::fromLatin1(text));
        if (id)
            action->setProperty("id", QString::fromLatin1(id));
        return action;
    };
    add("A", "one");
    add("B", "two");
    add("C", nullptr);
    add("D", "two")->setProperty("rank", 3);
    add("E", " One ");
    // The submenu's own entry is in the menu's action list, but Inner belongs to the submenu's
    // list, which the search does not enter.
    QMenu* sub = menu.addMenu(QStringLiteral("Sub"));
    sub->menuAction()->setProperty("id", QStringLiteral("sub"));
    sub->addAction(QStringLiteral("Inner"))->setProperty("id", QStringLiteral("inner"));

    QAction* action = menu.getActionById(property, value);
    // An empty expectation means no match. Otherwise "(null)" stands in for a missing action, so
    // the comparison fails with a readable message instead of a null dereference.
    if (found.isEmpty())
        QVERIFY(!action);
    else
        QCOMPARE(action ? action->text() : QStringLiteral("(null)"), found);
}

// A click on the menu's window at the widget's place reaches the widget.
void TestRMenu::embeddedWidgetTakesTheClick()
{
    RMenu menu;
    menu.addAction(QStringLiteral("Above"));
    auto* button = new QPushButton(QStringLiteral("Inside"));
    QAction* action = menu.addWidget(button);
    QVERIFY(qobject_cast<QWidgetAction*>(action));
    // Being the action's parent, the menu deletes it along with itself; the test frees neither
    // action nor button.
    QCOMPARE(action->parent(), &menu);
    QCOMPARE(menu.actions().last(), action);
    QSignalSpy clicks(button, &QPushButton::clicked);
    popUp(menu);
    QCOMPARE(button->parentWidget(), &menu);
    QVERIFY(button->isVisible());
    // The button is a direct child of the menu, so both rectangles are in the menu's coordinates.
    QVERIFY(menu.actionGeometry(action).contains(button->geometry()));
    const QPoint at = button->geometry().center();
    // The click goes to the window, not to the button, so the menu's own handling of the mouse is
    // part of the test. Sent to the button directly, it would arrive even if the menu kept clicks
    // for itself.
    QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(clicks.count(), 1);
}

void TestRMenu::hiddenAndDisabledWidgetEntries()
{
    RMenu menu;
    menu.addAction(QStringLiteral("Above"));
    auto* button = new QPushButton(QStringLiteral("Inside"));
    QAction* action = menu.addWidget(button);
    popUp(menu);
    const QRect place = menu.actionGeometry(action);
    // Without this check the later test for a null place could pass on an entry that never had
    // one.
    QVERIFY(!place.isNull());
    const int shown = menu.sizeHint().height();
    menu.hide();

    // Disabling the action must reach its widget: a button still enabled would take the click
    // below.
    action->setEnabled(false);
    QVERIFY(!button->isEnabled());
    QSignalSpy clicks(button, &QPushButton::clicked);
    popUp(menu);
    // Aims at the place measured while the entry was enabled; disabling it leaves it in the
    // layout.
    QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier, place.center());
    QCOMPARE(clicks.count(), 0);
    menu.hide();

    // A hidden entry leaves the menu's layout (the widget's own visibility
    // flag says nothing about it).
    action->setVisible(false);
    popUp(menu);
    QVERIFY(menu.actionGeometry(action).isNull());
    QVERIFY(menu.sizeHint().height() < shown);
}

void TestRMenu::nullWidgetIsRefused()
{
    RMenu menu;
    // Must exist before the call, or the message would be gone by the time it is looked for.
    LogCapture log;
    // The cast gives both sides of QCOMPARE the same pointer type, which a bare nullptr would not.
    QCOMPARE(menu.addWidget(nullptr), static_cast<QAction*>(nullptr));
    QVERIFY(menu.actions().isEmpty());
    QVERIFY(log.contains(QStringLiteral("RMenu::addWidget: no widget to add")));
}

WIDGET_TEST_MAIN(TestRMenu)
#include "tst_rmenu.moc"
