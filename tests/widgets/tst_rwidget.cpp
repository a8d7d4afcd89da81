/*
 * Exercises RWidget on live widgets: its numeric states, the colours, borders and images painted
 * for them, its style sheets, its layouts made on demand and its thread helpers. State is driven
 * through setState, setEnabled, setSelected or simulated mouse events, then read back as a number,
 * as the "state" property that style sheets match, or as pixels. Several expected colours belong
 * to the dark theme, so cleanup() restores that theme and clears the application style sheet
 * between tests. Functions ending in _data supply the rows for the test of the same name.
 */
#include "widgets/rapptheme.h"
#include "widgets/roundedpath_p.h"
#include "widgets/rwidget.h"

#include "eventcounter.h"
#include "widgettest.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QtConcurrent>

#include <atomic>

namespace {

// Opens up what the tests check directly.
class Probe : public RWidget
{
public:
    using RWidget::createLayout;
    using RWidget::RWidget;
    // These accessors index the colour arrays directly, without a range check; the tests pass 0 to
    // 4.
    QColor background(int state) const { return m_backgroundColors[state]; }
    QColor border(int state) const { return m_borderColors[state]; }
    QColor text(int state) const { return m_textColors[state]; }
    // The outermost layout, which createLayout() can wrap around the one it returns.
    QLayout* root() const { return m_rootLayout; }
};

} // namespace

// QtTest finds the tests as private slots through the meta-object, which is why the .moc file is
// included at the end.
class TestRWidget : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void newWidgetUntilFirstShow();
    void reEnabledReadsNormal();
    void stateNames_data();
    void stateNames();
    void stateSignals();
    void mouseFollowsThreeState();
    void secondShowChangesNothing();
    void neverShownReportsVisible();
    void backgroundFillIn_data();
    void backgroundFillIn();
    void threeColourBackground();
    void borderAndTextColours();
    void paintedColourPerState_data();
    void paintedColourPerState();
    void outOfRangeStates();
    void translucentSheetPaintedOnce();
    void appSheetFollowsHover();
    void sheetSetOnceAcrossRepaintsAndHover();
    void snippetsIgnoreCase();
    void borderDrawnAndInset();
    void borderOverlayAboveChildren();
    void roundedPaths();
    void stateImageScaledAndCentred();
    void createLayoutKinds_data();
    void createLayoutKinds();
    void createLayoutCentring();
    void boxLayoutOnlyForBoxes();
    void horizontalSpacingFollowsRealLayout();
    void marginsNeedALayout();
    void crossThreadSetState();
    void crossThreadSetStateAfterDeath();
    void concurrentRunThreads();
    void concurrentRunAfterWidgetDied();
    void delayRunNeedsTheWidget();
    void deleteAndHide();
    void clickSignals();
};

// QtTest calls this after each test function and each data row, even when a failed check returned
// early, so one test's application sheet cannot colour the next.
void TestRWidget::cleanup()
{
    widgettest::restoreDarkTheme();
    qApp->setStyleSheet(QString());
}

void TestRWidget::newWidgetUntilFirstShow()
{
    RWidget widget;
    // A new widget starts at 10, outside the 0 to 5 used by the painting tests; the show() below
    // moves it to 0.
    QCOMPARE(widget.getState(), 10);
    QVERIFY(widget.id().startsWith(QLatin1String("rwidget:")));
    // The prefix "rwidget:" has 8 characters, followed by 32 more.
    QCOMPARE(widget.id().size(), 8 + 32);
    QCOMPARE(widget.currentTheme(), RAppTheme::instance());
    QVERIFY(widget.testAttribute(Qt::WA_StyledBackground));
    QCOMPARE(widget.focusPolicy(), Qt::NoFocus);
    QSignalSpy shown(&widget, &RWidget::signalShow);
    widget.resize(30, 20);
    widget.show();
    QCOMPARE(widget.getState(), 0);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toInt(), 30);
    QCOMPARE(widget.property("state").toString(), QStringLiteral("normal"));
}

void TestRWidget::reEnabledReadsNormal()
{
    RWidget widget;
    QSignalSpy disabled(&widget, &RWidget::signalDisabled);
    widget.setEnabled(false);
    QCOMPARE(widget.getState(), 3);
    QCOMPARE(widget.property("state").toString(), QStringLiteral("disabled"));
    widget.setEnabled(true);
    // Enabling again leads to 5, not back to 0, although the sheet property reads "normal" for
    // both. Code that looks for state 0 alone would miss a re-enabled widget.
    QCOMPARE(widget.getState(), 5);
    QCOMPARE(widget.property("state").toString(), QStringLiteral("normal"));
    // The signal is sent in both directions; its argument tells them apart.
    QCOMPARE(disabled.count(), 2);
    QCOMPARE(disabled.at(0).at(0).toBool(), true);
    QCOMPARE(disabled.at(1).at(0).toBool(), false);
    // Still disabled through QWidget, but the widget's own flag says enabled.
    widget.QWidget::setEnabled(false);
    QVERIFY(widget.isEnabled());
}

void TestRWidget::stateNames_data()
{
    QTest::addColumn<bool>("threeState");
    QTest::addColumn<QString>("step"); // what the widget goes through
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("name"); // its "state" property for sheets
    for (bool three : { false, true }) {
        const char* mode = three ? "three-state" : "plain";
        // "hover" and "selected" are named only in three-state mode.
        QTest::addRow("%s hover", mode) << three << "hover" << 1 << (three ? "hover" : "normal");
        // The property holds exactly this text for state 4, so a sheet selector has to match it
        // letter for letter.
        QTest::addRow("%s focus", mode) << three << "focus" << 4 << "forcus";
        // Selecting means something only in three-state mode.
        QTest::addRow("%s selected", mode)
            << three << "select" << (three ? 2 : 4) << (three ? "selected" : "forcus");
        // Unselecting goes to 0 in three-state mode, not back to the 4 set before selecting. In
        // plain mode setSelected() leaves the 4 untouched in both directions.
        QTest::addRow("%s unselected", mode)
            << three << "unselect" << (three ? 0 : 4) << (three ? "normal" : "forcus");
    }
}

void TestRWidget::stateNames()
{
    QFETCH(bool, threeState);
    QFETCH(QString, step);
    QFETCH(int, state);
    QFETCH(QString, name);
    RWidget widget;
    widget.set_three_state(threeState);
    // Three-state mode also switches mouse tracking on.
    QCOMPARE(widget.hasMouseTracking(), threeState);
    if (step == QLatin1String("hover")) {
        widget.setState(StateHover);
    } else {
        // Starting from focus makes an ignored setSelected() visible: the state then stays 4,
        // which neither selecting (2) nor unselecting (0) would produce.
        widget.setState(StateFocus);
        if (step != QLatin1String("focus"))
            widget.setSelected(true);
        if (step == QLatin1String("unselect"))
            widget.setSelected(false);
    }
    QCOMPARE(widget.getState(), state);
    QCOMPARE(widget.property("state").toString(), name);
}

// A state change is announced once; the sheet property only when its text
// changes, or when asked to refresh.
void TestRWidget::stateSignals()
{
    RWidget plain;
    QSignalSpy changed(&plain, &RWidget::signalStateChanged);
    plain.setState(StateHover);
    plain.setState(StateFocus);
    plain.setState(StateFocus);
    // Three calls but two changes: 10 to 1, then 1 to 4; setting 4 again is not announced.
    QCOMPARE(changed.count(), 2);

    RWidget widget;
    widget.set_three_state(true);
    QSignalSpy property(&widget, &RWidget::signal_property_changed);
    widget.setState(StateHover);
    widget.setSelected(true);
    widget.setSelected(false);
    // The texts run "hover", "selected", "normal", so each step differs from the one before and
    // gives one signal.
    QCOMPARE(property.count(), 3);
    QCOMPARE(property.at(0).at(0).toString(), QStringLiteral("state"));
    QCOMPARE(property.at(0).at(1).toString(), QStringLiteral("hover"));
    widget.set_qss_property(QStringLiteral("state"), QStringLiteral("normal")); // unchanged
    QCOMPARE(property.count(), 3);
    // Announces the property again although its text is still "normal", so listeners must cope
    // with a repeated value.
    widget.refresh_state();
    QCOMPARE(property.count(), 4);
    QCOMPARE(property.last().at(1).toString(), QStringLiteral("normal"));
}

void TestRWidget::mouseFollowsThreeState()
{
    RWidget plain;
    plain.show();
    widgettest::hover(&plain);
    // Without three-state mode the pointer does not change the state.
    QCOMPARE(plain.getState(), 0);

    RWidget widget;
    widget.set_three_state(true);
    widget.show();
    QSignalSpy entered(&widget, &RWidget::signalEnter);
    widgettest::hover(&widget);
    QCOMPARE(widget.getState(), 1);
    widgettest::unhover(&widget);
    QCOMPARE(widget.getState(), 0);
    // Selection outlives the pointer: entering and leaving ends at 2, where an unselected widget
    // would return to 0. signalEnter is still sent for this second visit.
    widget.setSelected(true);
    widgettest::hover(&widget);
    widgettest::unhover(&widget);
    QCOMPARE(widget.getState(), 2);
    QCOMPARE(entered.count(), 2);
}

void TestRWidget::secondShowChangesNothing()
{
    RWidget widget;
    widget.show();
    // A state other than normal, so that a second show() resetting it to 0 would be noticed.
    widget.setState(StateFocus);
    QSignalSpy shown(&widget, &RWidget::signalShow);
    widget.hide();
    widget.show();
    QCOMPARE(shown.count(), 0);
    QCOMPARE(widget.getState(), 4);
}

void TestRWidget::neverShownReportsVisible()
{
    // RWidget::isVisible reads its own flag first, so a widget that was never
    // shown counts as visible; QWidget's answer differs.
    RWidget widget;
    QVERIFY(widget.isVisible());
    QVERIFY(!widget.QWidget::isVisible());
    // Clears the widget's own flag even though QWidget already considers it hidden, so from here
    // both answers agree.
    widget.setVisible(false);
    QVERIFY(!widget.isVisible());
}

void TestRWidget::backgroundFillIn_data()
{
    QTest::addColumn<bool>("threeState");
    QTest::newRow("three-state") << true;
    QTest::newRow("plain") << false;
}

void TestRWidget::backgroundFillIn()
{
    QFETCH(bool, threeState);
    Probe widget;
    widget.set_three_state(threeState);
    const QColor c(10, 100, 200);
    // One colour for the normal state fills the unset states as well. In three-state mode hover
    // becomes green 100 * 1.15 = 115 and blue 200 * 1.15 = 230, with red 11.5 rounded to 12; in
    // plain mode hover and selected copy the colour unchanged.
    widget.setBackgroundColor(c, StateNormal, false);
    QCOMPARE(widget.background(0), c);
    // Hover: lighter by 15 %; selected: the dark theme's selection colour.
    QCOMPARE(widget.background(1).rgba(), (threeState ? QColor(12, 115, 230) : c).rgba());
    QCOMPARE(widget.background(2), threeState ? QColor(0xE2, 0x41, 0xE0) : c);
    QCOMPARE(widget.background(3), QColor(128, 128, 128));
    QCOMPARE(widget.background(4), c);
    // Filled-in colours are kept when the normal one changes.
    widget.setBackgroundColor(Qt::black, StateNormal, false);
    QCOMPARE(widget.background(3), QColor(128, 128, 128));
    QCOMPARE(widget.background(4), c);
}

void TestRWidget::threeColourBackground()
{
    Probe widget;
    widget.set_three_state(true);
    widget.setBackgroundColor(Qt::red, QColor(), Qt::blue, false);
    QCOMPARE(widget.background(0), QColor(Qt::red));
    // An invalid colour given in the three-colour call stays invalid for hover, whereas the
    // single-colour call would have filled it in. Disabled and focus are still filled, with grey
    // and the normal colour.
    QVERIFY(!widget.background(1).isValid());
    QCOMPARE(widget.background(2), QColor(Qt::blue));
    QCOMPARE(widget.background(3), QColor(128, 128, 128));
    QCOMPARE(widget.background(4), QColor(Qt::red));
    // Empties all five entries. Since filled-in colours are otherwise kept, a reset is needed
    // before a new normal colour can spread to the other states again.
    widget.cleanBkgColor(false);
    for (int s = 0; s < 5; ++s)
        QVERIFY(!widget.background(s).isValid());
    // The dark theme's dialog and window backgrounds.
    widget.setDialogBkg(false);
    // Checked at 2, and at 3 below, because filling in from a normal colour would leave the
    // selection colour and grey there; the theme calls write those entries themselves.
    QCOMPARE(widget.background(2), QColor(0x2D, 0x37, 0x48));
    widget.setWindowBkg(false);
    QCOMPARE(widget.background(3), QColor(46, 46, 56));
    // The number becomes the alpha of black on the 0 to 255 scale, not a percentage: 100 gives
    // QColor(0, 0, 0, 100). Zero also turns the translucent attribute on, and 100 turns it off
    // again.
    widget.setBackgroundOpacity(0, false);
    QVERIFY(widget.testAttribute(Qt::WA_TranslucentBackground));
    widget.setBackgroundOpacity(100, false);
    QVERIFY(!widget.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(widget.background(0), QColor(0, 0, 0, 100));
}

void TestRWidget::borderAndTextColours()
{
    Probe widget;
    widget.set_three_state(true);
    // Unlike the three-colour background call, invalid hover and selected colours are filled in
    // here.
    widget.setBorderEx(2, 0, QColor(Qt::green), QColor(), QColor(), false);
    QCOMPARE(widget.border(0), QColor(Qt::green));
    // Green is already at full value 255, so the extra 15 % (255 * 0.15, about 38) appears in red
    // and blue. Comparing rgba() drops to 8 bits per channel, because a computed colour may differ
    // from the literal in QColor's 16-bit components.
    QCOMPARE(widget.border(1).rgba(), QColor(38, 255, 38).rgba()); // lighter by 15 %
    QCOMPARE(widget.border(2), QColor(0xE2, 0x41, 0xE0));
    QCOMPARE(widget.border(3), QColor(128, 128, 128));
    QCOMPARE(widget.border(4), QColor(Qt::green));

    Probe single;
    single.set_three_state(true);
    single.setBorderEx(1, 0, QColor(Qt::red), StateNormal, false);
    // Setting just the normal border takes hover from the theme; the three-colour form above
    // derives it from the normal colour.
    QCOMPARE(single.border(1), QColor(88, 88, 88)); // the dark theme's border hover

    Probe text;
    text.setTextColor(Qt::white, QColor(), Qt::yellow);
    QCOMPARE(text.text(1).rgba(), QColor(Qt::white).rgba()); // no lighter than white
    QCOMPARE(text.text(2), QColor(Qt::yellow));
    QCOMPARE(text.text(3), QColor(128, 128, 128));
    QCOMPARE(text.text(4), QColor(Qt::white));
    text.setTextColor(Qt::black);
    QCOMPARE(text.text(4), QColor(Qt::white)); // already set: kept
    QCOMPARE(text.text(2), QColor(Qt::yellow));

    // Painting hands the state's text colour to the direct children.
    auto* label = new QLabel(QStringLiteral("t"), &text);
    text.resize(30, 20);
    text.show();
    // grab() paints at once, and the palettes are updated during painting. Without it the checks
    // below would read the old palette.
    text.grab();
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(text.palette().color(QPalette::ButtonText), QColor(Qt::black));
    text.setState(StateDisabled);
    // Changing the state alone is not enough for the children; the grey reaches the label with
    // this next paint.
    text.grab();
    QCOMPARE(label->palette().color(QPalette::Text), QColor(128, 128, 128));
}

void TestRWidget::paintedColourPerState_data()
{
    QTest::addColumn<bool>("threeState");
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("expected");
    for (bool three : { false, true }) {
        const char* mode = three ? "three-state" : "plain";
        // The test hands over red, green and blue explicitly, so hover and selected paint their
        // own colours in plain mode too. Focus shows red because it is filled from the normal
        // colour, and state 5 paints as normal.
        QTest::addRow("%s normal", mode) << three << 0 << QColor(Qt::red);
        QTest::addRow("%s hover", mode) << three << 1 << QColor(Qt::green);
        QTest::addRow("%s selected", mode) << three << 2 << QColor(Qt::blue);
        QTest::addRow("%s disabled", mode) << three << 3 << QColor(128, 128, 128);
        QTest::addRow("%s focus", mode) << three << 4 << QColor(Qt::red);
        QTest::addRow("%s re-enabled", mode) << three << 5 << QColor(Qt::red);
    }
}

void TestRWidget::paintedColourPerState()
{
    QFETCH(bool, threeState);
    QFETCH(int, state);
    QFETCH(QColor, expected);
    RWidget widget;
    widget.set_three_state(threeState);
    widget.resize(40, 30);
    widget.setBackgroundColor(Qt::red, Qt::green, Qt::blue, false);
    widget.show();
    // Comes after show(), because the first show puts a new widget into state 0 and the row's
    // state would not be the one painted.
    widget.setState(WidgetState(state));
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(20, 15)), expected);
}

void TestRWidget::outOfRangeStates()
{
    RWidget widget;
    widget.resize(20, 20);
    widget.setBackgroundColor(Qt::red, false);
    // An expected message has to be registered before the call that prints it, and QtTest fails
    // the test if it does not arrive. The rejected colour is dropped: the red pixel at the end
    // would otherwise be at risk from either call.
    QTest::ignoreMessage(QtWarningMsg, "RWidget::setBackgroundColor state out of range: 7");
    widget.setBackgroundColor(Qt::green, WidgetState(7), false);
    QTest::ignoreMessage(QtWarningMsg, "RWidget::setBorderEx state out of range: -1");
    widget.setBorderEx(2, 0, Qt::green, WidgetState(-1), false);
    widget.show();
    // Stored as given, painted as normal.
    widget.setState(WidgetState(-3));
    QCOMPARE(widget.getState(), -3);
    QCOMPARE(widget.property("state").toString(), QStringLiteral("normal"));
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(10, 10)), QColor(Qt::red));
}

void TestRWidget::translucentSheetPaintedOnce()
{
    RWidget widget;
    widget.resize(40, 30);
    widget.set_trans_event_to_parent(false);
    // A half-transparent colour exposes double painting: one pass leaves about half of the window
    // colour, a second pass would leave about a quarter.
    widget.setStyleSheet(QStringLiteral("background: rgba(255,0,0,128);"));
    widget.show();
    const QColor base = widget.palette().color(QPalette::Window);
    const QColor once = widgettest::composed(base, QColor(255, 0, 0, 128));
    const QColor got = widgettest::pixelAt(&widget, QPoint(20, 15));
    QVERIFY2(widgettest::near(got, once), qPrintable(got.name(QColor::HexArgb)));
}

void TestRWidget::appSheetFollowsHover()
{
    // Set on the application before the widget exists, so the rule has to reach it through the
    // "state" property and not through a sheet of its own.
    qApp->setStyleSheet(QStringLiteral("RWidget[state=\"hover\"]{background: rgb(0,255,0)}"));
    RWidget widget;
    widget.set_three_state(true);
    widget.resize(40, 30);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QVERIFY(widgettest::pixelAt(&widget, QPoint(20, 15)) != QColor(0, 255, 0));
    // Qt does not re-evaluate a sheet when a dynamic property changes, so the widget has to
    // restyle itself on hover for the pixel to turn green, and again when the pointer leaves.
    widgettest::hover(&widget);
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(20, 15)), QColor(0, 255, 0));
    widgettest::unhover(&widget);
    QVERIFY(widgettest::pixelAt(&widget, QPoint(20, 15)) != QColor(0, 255, 0));
}

void TestRWidget::sheetSetOnceAcrossRepaintsAndHover()
{
    RWidget widget;
    widget.set_three_state(true);
    widget.resize(40, 30);
    EventCounter styleChanges(QEvent::StyleChange);
    EventCounter paints(QEvent::Paint);
    widget.installEventFilter(&styleChanges);
    widget.installEventFilter(&paints);
    // Passing false just collects the snippet: the count of 0 below shows that no sheet has been
    // set yet.
    widget.addCustomizedQss(
        QStringLiteral("RWidget[state=\"hover\"]{background: #00ff00;}"), false);
    widget.addCustomizedQss(QStringLiteral("RWidget{border: none;}"), false);
    QCOMPARE(styleChanges.count, 0);
    widget.setTextColor(Qt::white, QColor(), QColor(), true);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Two snippets and the text colours arrive as a single style change by the time the window is
    // exposed.
    QCOMPARE(styleChanges.count, 1);
    for (int i = 0; i < 100; ++i)
        widget.grab();
    // Hovering changes the "state" property that the first snippet matches, which must restyle the
    // widget without setting its sheet again.
    for (int i = 0; i < 50; ++i) {
        widgettest::hover(&widget);
        widget.grab();
        widgettest::unhover(&widget);
    }
    widget.updateStyle();
    // 100 plain grabs and 50 hovered ones make at least 150 paints; exposure and hovering may add
    // more, hence the lower bound. It proves that painting took place, so the unchanged style
    // count is not an empty result.
    QVERIFY2(paints.count >= 150, qPrintable(QString::number(paints.count)));
    QCOMPARE(styleChanges.count, 1);
    QVERIFY(widget.objectName().startsWith(QLatin1String("RW_")));
    // Three characters of "RW_" and five more. This widget has no style id and so receives an
    // object name; snippetsIgnoreCase() covers the other case.
    QCOMPARE(widget.objectName().size(), 8);
}

void TestRWidget::snippetsIgnoreCase()
{
    RWidget widget;
    widget.set_qss_xid(QStringLiteral("x1"));
    QCOMPARE(widget.property("xid").toString(), QStringLiteral("x1"));
    widget.addCustomizedQss(QStringLiteral("RWidget{color:red;}"));
    // With the second argument left out the snippet enters the sheet immediately, before any show,
    // and ends with a newline that separates it from the next.
    QCOMPARE(widget.styleSheet(), QStringLiteral("RWidget{color:red;}\n"));
    QVERIFY(widget.objectName().isEmpty()); // it has a style id
    // Differs from the first snippet in letter case alone, so it counts as a duplicate and the
    // earlier spelling stays.
    widget.addCustomizedQss(QStringLiteral("rwidget{COLOR:RED;}"));
    QCOMPARE(widget.styleSheet(), QStringLiteral("RWidget{color:red;}\n"));
    widget.addCustomizedQss(QStringLiteral("QLabel{color:blue;}"));
    QCOMPARE(widget.styleSheet(), QStringLiteral("RWidget{color:red;}\nQLabel{color:blue;}\n"));
}

void TestRWidget::borderDrawnAndInset()
{
    RWidget widget;
    widget.resize(40, 30);
    widget.setBackgroundColor(Qt::white, false);
    widget.setBorderEx(4, 0, QColor(Qt::blue), false);
    widget.show();
    // A border 4 wide covers pixels 0 to 3, so a point at distance 1 from the edge lies inside it,
    // while the centre shows the background.
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(20, 1)), QColor(Qt::blue));
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(1, 15)), QColor(Qt::blue));
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(20, 15)), QColor(Qt::white));
    // Disabled: grey border.
    widget.setEnabled(false);
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(20, 1)), QColor(128, 128, 128));
}

void TestRWidget::borderOverlayAboveChildren()
{
    RWidget widget;
    widget.resize(40, 30);
    auto* layout = widget.getLayout(Horizontal);
    auto* child = new QWidget;
    child->setAutoFillBackground(true);
    QPalette palette = child->palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    child->setPalette(palette);
    widget.addWidget(child);
    widget.setBorderEx(2, 0, QColor(Qt::blue), false);
    // Must follow setBorderEx(), which insets the inner layout by the border width, as
    // marginsNeedALayout() shows. Removing the margins lets the child cover the border, which is
    // the situation the overlay is for.
    layout->setContentsMargins(0, 0, 0, 0);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Children are painted over their parent, so yellow hides the blue line.
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(20, 0)), QColor(Qt::yellow));

    widget.createBoderWidget();
    // The second call must not stack up another overlay: the two direct children counted below are
    // the yellow child and one overlay.
    widget.createBoderWidget();
    const auto overlays = widget.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(overlays.size(), 2);
    // Qt lists children in the order they were added, so the overlay comes last.
    QWidget* overlay = overlays.last();
    // The overlay covers the whole widget; without this attribute it would take the clicks meant
    // for the child.
    QVERIFY(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(overlay->geometry(), widget.rect());
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(20, 0)), QColor(Qt::blue));
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(20, 15)), QColor(Qt::yellow));
}

void TestRWidget::roundedPaths()
{
    const QRectF rect(0, 0, 100, 40);
    QPainterPath plain = reelkit::roundedPath(rect, 0, -1, 0, 0);
    QVERIFY(plain.contains(QPointF(0.5, 0.5)));

    QPainterPath equal = reelkit::roundedPath(rect, 10, 10, 10, 10);
    QPainterPath expected;
    expected.addRoundedRect(rect, 10, 10, Qt::AbsoluteSize);
    QCOMPARE(equal, expected);
    // Worked out for radius 10: the corner centre is (10, 10), and (1, 1) lies about 12.7 away
    // from it, hence outside. (50, 1) sits under the straight part of the top edge.
    QVERIFY(!equal.contains(QPointF(1, 1)));
    QVERIFY(equal.contains(QPointF(50, 1)));

    // Differing radii above half the short side are cut to 20.
    QPainterPath mixed = reelkit::roundedPath(rect, 0, 60, 60, 0);
    QVERIFY(mixed.contains(QPointF(0.5, 0.5)));
    QVERIFY(!mixed.contains(QPointF(99, 1)));
    // The short side is 40, so 60 is cut to 20 and the top right curve begins at x = 80, leaving
    // (79, 1) inside. An uncut radius of 60 would exclude it: the centre would be (40, 60), about
    // 71 away.
    QVERIFY(mixed.contains(QPointF(79, 1)));
    QCOMPARE(mixed.boundingRect(), rect);
}

void TestRWidget::stateImageScaledAndCentred()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("red.png"));
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path));

    RWidget widget;
    widget.resize(40, 40);
    widget.setBackgroundColor(Qt::white, false);
    // The last path names a file that is not written; the selected state further down must still
    // show the red image.
    widget.set_background_images(path, QString(), folder.filePath(QStringLiteral("none.png")));
    widget.show();
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(20, 20)), QColor(Qt::red));
    // The 20 x 10 image keeps its proportions and is doubled to 40 x 20, which centred in a height
    // of 40 covers rows 10 to 29. Row 5 therefore shows the white background.
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(20, 5)), QColor(Qt::white));
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(2, 20)), QColor(Qt::red)); // scaled to 40 x 20
    widget.setState(StateSelected); // takes the normal image
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(20, 20)), QColor(Qt::red));
    widget.clearImageCache();
    // With the file gone, the picture at the new size of 80 x 80 has to come from memory.
    // clearImageCache() must therefore leave the image stored under its path.
    QFile::remove(path);
    widget.set_background_images(path); // still cached by path
    widget.resize(80, 80);
    QCOMPARE(widgettest::pixelAt(&widget, QPoint(40, 40)), QColor(Qt::red));
}

void TestRWidget::createLayoutKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("root");
    // The requested layout is nested in a root layout even when both are of the same class. Box
    // and grid kinds get a horizontal root, form and stacked a vertical one.
    QTest::newRow("horizontal") << 1 << "RHBoxLayout"
                                << "RHBoxLayout";
    QTest::newRow("vertical") << 2 << "RVBoxLayout"
                              << "RHBoxLayout";
    QTest::newRow("grid") << 3 << "RGridLayout"
                          << "RHBoxLayout";
    QTest::newRow("form") << 4 << "RFormLayout"
                          << "RVBoxLayout";
    QTest::newRow("stacked") << 5 << "RStackedLayout"
                             << "RVBoxLayout";
}

void TestRWidget::createLayoutKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, inner);
    QFETCH(QString, root);
    Probe widget;
    QLayout* layout = widget.getLayout(PanelOrientation(kind));
    QVERIFY(layout);
    QCOMPARE(QString::fromLatin1(layout->metaObject()->className()), inner);
    QCOMPARE(QString::fromLatin1(widget.layout()->metaObject()->className()), root);
    QCOMPARE(widget.layout()->count(), 1);
    // A later request for another kind returns the existing layout and does not convert it.
    QCOMPARE(widget.getLayout(Grid), layout); // made once
}

void TestRWidget::createLayoutCentring()
{
    Probe both;
    QLayout* inner = both.createLayout(Horizontal, true, true);
    QCOMPARE(
        QString::fromLatin1(both.root()->metaObject()->className()), QStringLiteral("RVBoxLayout"));
    // Centring in both directions wraps twice. The vertical root holds three items with a layout
    // in the middle, at index 1, and that layout again has the requested one at index 1.
    QCOMPARE(both.root()->count(), 3);
    QCOMPARE(both.root()->itemAt(1)->layout()->itemAt(1)->layout(), inner);

    Probe vertical;
    // The first flag centres vertically and gives a vertical root; the second, used on its own
    // below, centres horizontally and gives a horizontal one.
    inner = vertical.createLayout(Grid, true, false);
    QCOMPARE(QString::fromLatin1(vertical.root()->metaObject()->className()),
        QStringLiteral("RVBoxLayout"));
    QCOMPARE(vertical.root()->itemAt(1)->layout(), inner);

    Probe horizontal;
    horizontal.createLayout(Form, false, true);
    QCOMPARE(QString::fromLatin1(horizontal.root()->metaObject()->className()),
        QStringLiteral("RHBoxLayout"));
    QCOMPARE(horizontal.root()->count(), 3);

    Probe none;
    QTest::ignoreMessage(QtInfoMsg, "No Layout...");
    // An unknown kind yields null and leaves the widget without any layout, so callers have to
    // check the result.
    QCOMPARE(none.createLayout(PanelOrientation(9)), nullptr);
    QCOMPARE(none.layout(), nullptr);
}

void TestRWidget::boxLayoutOnlyForBoxes()
{
    RWidget widget;
    // Qt::Horizontal is 1 and Qt::Vertical is 2, so 3 is both at once and no single box direction
    // fits. The refusal leaves no layout behind, and the next call can still create a vertical
    // box.
    QTest::ignoreMessage(
        QtWarningMsg, "RWidget::getBoxLayout can not support this PanelOrientation 3");
    QCOMPARE(widget.getBoxLayout(Qt::Orientation(3)), nullptr);
    QBoxLayout* box = widget.getBoxLayout(Qt::Vertical);
    QVERIFY(box);
    QCOMPARE(box->direction(), QBoxLayout::TopToBottom);
    auto* label = new QLabel;
    widget.addWidget(label);
    // Adding to the box also makes the widget the label's parent, and thereby its owner.
    QCOMPARE(label->parentWidget(), &widget);
    QCOMPARE(box->indexOf(label), 0);
    // Null is tolerated; getting past this call is the whole check.
    widget.addWidget(nullptr);

    RWidget grid;
    grid.getLayout(Grid);
    QLabel orphan;
    // A grid does not take a widget without a cell here: the label is neither placed nor given a
    // parent, so it stays with the caller.
    grid.addWidget(&orphan);
    QCOMPARE(orphan.parentWidget(), nullptr);
}

void TestRWidget::horizontalSpacingFollowsRealLayout()
{
    RWidget box;
    QLayout* layout = box.getLayout(Horizontal);
    QCOMPARE(box.getLayout(Form), layout); // kind recorded, layout kept
    // The recorded kind is now 4 while the real layout is a box. The call warns with the recorded
    // number and the spacing stays 0.
    QTest::ignoreMessage(QtWarningMsg, "RPanel::setHorizontalSpacing,not supported by: 4");
    box.setHorizontalSpacing(7);
    QCOMPARE(layout->spacing(), 0);

    RWidget form;
    auto* formLayout = qobject_cast<QFormLayout*>(form.getLayout(Form));
    form.setHorizontalSpacing(9);
    QCOMPARE(formLayout->horizontalSpacing(), 9);
    form.getLayout(Horizontal);
    form.setHorizontalSpacing(11); // recorded box, real form
    QCOMPARE(formLayout->horizontalSpacing(), 11);

    RWidget grid;
    auto* gridLayout = qobject_cast<QGridLayout*>(grid.getLayout(Grid));
    grid.setHorizontalSpacing(6);
    QCOMPARE(gridLayout->horizontalSpacing(), 6);
    // The first number goes to all four margins, the second to the spacing between cells.
    grid.setMarginAndSpaceing(3, 2);
    QCOMPARE(gridLayout->contentsMargins(), QMargins(3, 3, 3, 3));
    QCOMPARE(gridLayout->verticalSpacing(), 2);

    RWidget none;
    none.setHorizontalSpacing(5); // nothing, no message
    none.setSpacing(5);
}

void TestRWidget::marginsNeedALayout()
{
    RWidget widget;
    // The overload taking QMargins and the ones taking numbers print different prefixes, and
    // ignoreMessage() compares the full text. None of these calls is remembered for a layout made
    // later.
    QTest::ignoreMessage(QtInfoMsg, "RWidget::setContentsMargins layout is null");
    widget.setContentsMargins(QMargins(1, 2, 3, 4));
    QTest::ignoreMessage(QtInfoMsg, "RPanel::setContentsMargins layout is null");
    widget.setContentsMargins(5, 6);
    QTest::ignoreMessage(QtInfoMsg, "RPanel::setContentsMargins layout is null");
    widget.setContentsMargins(1, 2, 3, 4);

    widget.getLayout(Vertical);
    widget.setContentsMargins(5, 6);
    // Two numbers mean 5 for left and right and 6 for top and bottom.
    QCOMPARE(widget.layout()->contentsMargins(), QMargins(5, 6, 5, 6));
    widget.setContentsMargins(QMargins(1, 2, 3, 4));
    QCOMPARE(widget.layout()->contentsMargins(), QMargins(1, 2, 3, 4));
    widget.setBorderEx(3, 0, QColor(Qt::red), StateNormal, false);
    QLayout* inner = widget.layout()->itemAt(0)->layout();
    // The border width insets the inner layout, whereas setContentsMargins() works on the root.
    // The two therefore do not overwrite each other.
    QCOMPARE(inner->contentsMargins(), QMargins(3, 3, 3, 3));
}

void TestRWidget::crossThreadSetState()
{
    RWidget widget;
    QSignalSpy changed(&widget, &RWidget::signalStateChanged);
    std::atomic<int> seenInThread { -1 };
    QThread* thread = QThread::create([&] {
        widget.setState(StateFocus);
        // Called from a foreign thread, setState() is passed on to the widget's own thread, so
        // reading the state straight after still gives the old value, 10.
        seenInThread = widget.getState();
    });
    thread->start();
    // Blocks this thread without running its event loop, so the change cannot be applied before
    // the worker has read the state. It also keeps the captured locals alive until the worker is
    // done.
    QVERIFY(thread->wait(5000));
    delete thread;
    QCOMPARE(seenInThread.load(), 10);
    // Spins the event loop, which delivers the waiting call.
    QTRY_COMPARE(widget.getState(), 4);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<WidgetState>(), StateFocus);
}

void TestRWidget::crossThreadSetStateAfterDeath()
{
    auto* widget = new RWidget;
    QThread* thread = QThread::create([widget] { widget->setState(StateSelected); });
    thread->start();
    QVERIFY(thread->wait(5000));
    delete thread;
    delete widget; // drops the pending call
    // Nothing is compared: the test passes when the loop runs without a call reaching the deleted
    // widget.
    QCoreApplication::processEvents();
}

void TestRWidget::concurrentRunThreads()
{
    RWidget widget;
    QThread* poolThread = nullptr;
    // With false the function stays on a pool thread. Waiting here is required, as the lambda
    // writes to a local variable by reference.
    widget.ConcurrentRun([&] { poolThread = QThread::currentThread(); }, false).waitForFinished();
    QVERIFY(poolThread && poolThread != QThread::currentThread());

    QThread* handedBack = nullptr;
    QFuture<void> job = widget.ConcurrentRun(
        [&] { handedBack = QThread::currentThread(); }, true, Qt::QueuedConnection);
    job.waitForFinished();
    // The finished future covers the pool's part alone. The function itself was queued to this
    // thread and runs when QTRY_COMPARE spins the event loop.
    QTRY_COMPARE(handedBack, QThread::currentThread());
}

void TestRWidget::concurrentRunAfterWidgetDied()
{
    auto* widget = new RWidget;
    std::atomic<bool> release { false };
    bool ran = false;
    QFuture<void> job = widget->ConcurrentRun([&] { ran = true; }, true, Qt::QueuedConnection);
    // A second job keeps the pool busy until the widget is gone.
    QFuture<void> gate = QtConcurrent::run([&] {
        while (!release)
            QThread::msleep(1);
    });
    // This thread has not returned to its event loop since the job was started, so a queued call
    // cannot have run yet, whichever thread was faster.
    delete widget;
    release = true;
    gate.waitForFinished();
    job.waitForFinished();
    // A call still queued for this thread would be delivered now, so ran staying false means that
    // it was dropped together with the widget.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!ran);
}

void TestRWidget::delayRunNeedsTheWidget()
{
    auto* widget = new RWidget;
    bool ran = false;
    widget->delayRun(5, [&] { ran = true; });
    delete widget;
    // Waits well beyond the 5 ms delay, so a call that survived the widget would have fired.
    QTest::qWait(30);
    QVERIFY(!ran);

    RWidget alive;
    alive.delayRun(5, [&] { ran = true; });
    QTRY_VERIFY(ran);
}

void TestRWidget::deleteAndHide()
{
    // QPointer turns null when the widget is destroyed, which lets the last check detect the
    // deletion.
    QPointer<RWidget> widget = new RWidget;
    widget->show();
    QObject receiver;
    bool clicked = false;
    connect(widget.data(), &RWidget::clicked, &receiver, [&] { clicked = true; });
    // With both arguments false the widget is hidden and its outgoing connections are cut, but the
    // object lives on; the signal emitted below no longer reaches the receiver.
    widget->deleteAndHide(false, false);
    QVERIFY(!widget->isVisible());
    emit widget->clicked();
    QVERIFY(!clicked);
    widget->deleteAndHide(true, true);
    QVERIFY(widget);
    // The deletion is only posted, so the pointer is still valid one line earlier. Sending the
    // deferred delete by hand avoids depending on a pass of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(widget.isNull());
}

void TestRWidget::clickSignals()
{
    RWidget widget;
    widget.resize(40, 30);
    widget.show();
    QSignalSpy clicked(&widget, &RWidget::clicked);
    QSignalSpy position(&widget, &RWidget::signalMouseClick);
    // QSignalSpy stores signal arguments by their meta type, so this pointer type must be
    // registered before the spy is made.
    qRegisterMetaType<QDragLeaveEvent*>("QDragLeaveEvent*");
    QSignalSpy released(&widget, &RWidget::signalDragLeave);
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(position.count(), 1);
    // The position is in the widget's own coordinates, x first and then y.
    QCOMPARE(position.at(0).at(0).toInt(), 7);
    QCOMPARE(position.at(0).at(1).toInt(), 9);
    QCOMPARE(released.count(), 1);
    // A right click must not add to clicked, which stays at the 1 from the left button.
    QTest::mouseClick(&widget, Qt::RightButton, Qt::NoModifier, QPoint(7, 9));
    QCOMPARE(clicked.count(), 1);
}

WIDGET_TEST_MAIN(TestRWidget)
#include "tst_rwidget.moc"
