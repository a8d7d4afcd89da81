/*
 * Checks the shared theme object: which colours follow from each theme, when a change is
 * signalled, and how long colours set by hand last. Every test works on the same instance, so
 * changes would carry over if cleanup did not restore the dark theme after each one. Expected
 * values are partly literals and partly the theme's own base colours, which ties the window,
 * dialog, button and menu records to the base they derive from. The last test covers passing the
 * theme value through a queued signal.
 */
#include "widgets/rapptheme.h"

#include "widgettest.h"

#include <QSignalSpy>

class TestRAppTheme : public QObject
{
    Q_OBJECT

private slots:
    // Must stay the first slot: QtTest runs slots in declaration order, and this one reads the
    // singleton before the other tests have switched it.
    void freshSingletonIsDark();
    void cleanup();
    void switchEmitsOnlyOnChange();
    void lightButtonRecord();
    void derivedRecords_data();
    void derivedRecords();
    void unknownButtonKind();
    void extraButtonKind();
    void hoverAndPressed();
    void silentSettersAndRederive();
    void outOfRangeThemeDerivesDark();
    void themeTypeIsAMetaType();
};

void TestRAppTheme::freshSingletonIsDark()
{
    RAppTheme* theme = RAppTheme::instance();
    QCOMPARE(theme, RAppTheme::instance());
    // 1 is the dark theme's value and 0 the light one's. The enum is cast because QCOMPARE needs
    // both sides to have the same type.
    QCOMPARE(int(theme->currentTheme()), 1);
    QCOMPARE(theme->buttonColors(0).background, QColor(QStringLiteral("#38A169")));
    QVERIFY(theme->primaryColor().isValid());
    QVERIFY(theme->mainWindowColors().panelBackground.isValid());
}

// Runs after each test function and data row. switchEmitsOnlyOnChange() depends on it: its first
// setTheme(DarkTheme) stays silent only if dark is already current.
void TestRAppTheme::cleanup()
{
    widgettest::restoreDarkTheme();
}

void TestRAppTheme::switchEmitsOnlyOnChange()
{
    RAppTheme* theme = RAppTheme::instance();
    QSignalSpy spy(theme, &RAppTheme::themeChanged);
    theme->setTheme(DarkTheme);
    QCOMPARE(spy.count(), 0);
    theme->setLightTheme();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<ThemeType>(), LightTheme);
    QCOMPARE(theme->borderColor(), QColor(200, 200, 200));
    // lighter(110) raises the brightness by a tenth, so the grey of 200 becomes 220.
    QCOMPARE(theme->borderHoverColor(), QColor(200, 200, 200).lighter(110));
}

void TestRAppTheme::lightButtonRecord()
{
    RAppTheme* theme = RAppTheme::instance();
    theme->setLightTheme();
    const ButtonColors colors = theme->buttonColors(2);
    QCOMPARE(colors.background, QColor(240, 240, 240));
    // For this kind, hover goes darker and pressed goes lighter. Pressed reaches the limit: 240
    // raised by a tenth would be 264, so the colour becomes plain white.
    QCOMPARE(colors.hoverBackground, QColor(240, 240, 240).darker(110));
    QCOMPARE(colors.pressedBackground, QColor(240, 240, 240).lighter(110));
    QCOMPARE(colors.border, QColor(200, 200, 200));
    QCOMPARE(colors.disabledBackground, QColor(200, 200, 200));
    QCOMPARE(colors.disabledText, QColor(150, 150, 150));
    // The second argument is the state: 0 normal, 1 hover, 2 pressed, 3 disabled. Text has a
    // colour of its own in the disabled state, while hover keeps the theme's text colour.
    QCOMPARE(theme->buttonBackgroundColor(2, 1), colors.hoverBackground);
    QCOMPARE(theme->buttonBackgroundColor(2, 2), colors.pressedBackground);
    QCOMPARE(theme->buttonBackgroundColor(2, 3), colors.disabledBackground);
    QCOMPARE(theme->buttonBackgroundColor(2, 0), colors.background);
    QCOMPARE(theme->buttonTextColor(2, 3), colors.disabledText);
    QCOMPARE(theme->buttonTextColor(2, 1), theme->textColor());
}

void TestRAppTheme::derivedRecords_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QColor>("windowPanel");
    QTest::addColumn<QColor>("toolbar");
    QTest::addColumn<QColor>("dialogPanel");
    QTest::addColumn<QColor>("kind4Disabled");
    QTest::addColumn<QColor>("menuText");

    const QColor darkPrimary(46, 46, 56);
    const QColor darkSecondary(QStringLiteral("#2D3748"));
    // QColor equality compares red, green and blue even at alpha 0. The expected values therefore
    // keep the theme's disabled grey, 80 or 200, and Qt::transparent would not match them.
    QColor transparentDark(80, 80, 80, 0);
    QColor transparentLight(200, 200, 200, 0);
    // Dark panels are shades of the base colours, and a larger factor is darker, so the window
    // panel at 110 is darker than the toolbar at 105. In the light row all three are plain white.
    QTest::newRow("dark") << 1 << darkPrimary.darker(110) << darkPrimary.darker(105)
                          << darkSecondary.darker(110) << transparentDark << QColor(240, 240, 240);
    QTest::newRow("light") << 0 << QColor(255, 255, 255) << QColor(255, 255, 255)
                           << QColor(255, 255, 255) << transparentLight << QColor(51, 51, 51);
}

void TestRAppTheme::derivedRecords()
{
    QFETCH(int, type);
    QFETCH(QColor, windowPanel);
    QFETCH(QColor, toolbar);
    QFETCH(QColor, dialogPanel);
    QFETCH(QColor, kind4Disabled);
    QFETCH(QColor, menuText);
    RAppTheme* theme = RAppTheme::instance();
    // For the dark row this changes nothing, since dark is already current, so that row checks the
    // records as the previous cleanup left them.
    theme->setTheme(ThemeType(type));
    QCOMPARE(theme->mainWindowColors().background, theme->primaryColor());
    QCOMPARE(theme->mainWindowColors().panelBackground, windowPanel);
    QCOMPARE(theme->toolbarBackgroundColor(), toolbar);
    QCOMPARE(theme->dialogColors().background, theme->secondaryColor());
    QCOMPARE(theme->dialogColors().panelBackground, dialogPanel);
    QCOMPARE(theme->dialogColors().shadow, theme->shadowColor());
    QCOMPARE(theme->buttonColors(4).disabledBackground, kind4Disabled);
    // Counterpart to kind 4 above: kind 3 keeps an opaque disabled background in both themes.
    QCOMPARE(theme->buttonColors(3).disabledBackground.alpha(), 255);
    QCOMPARE(theme->menuColors().text, menuText);
    QCOMPARE(theme->forgroundColor(), theme->secondaryColor());
    // The same literal is expected in both data rows, so this colour does not depend on the theme.
    QCOMPARE(theme->selecedColor(), QColor(QStringLiteral("#E241E0")));
}

void TestRAppTheme::unknownButtonKind()
{
    RAppTheme* theme = RAppTheme::instance();
    // A kind that was not registered yields a record of invalid colours instead of a fallback
    // kind's colours. The loop over states 0 to 3 checks that the lookup by state agrees.
    const ButtonColors colors = theme->buttonColors(42);
    for (const QColor& color :
        { colors.background, colors.text, colors.border, colors.hoverBackground,
            colors.pressedBackground, colors.disabledBackground, colors.disabledText })
        QVERIFY(!color.isValid());
    for (int state = 0; state < 4; ++state)
        QVERIFY(!theme->buttonBackgroundColor(42, state).isValid());
}

void TestRAppTheme::extraButtonKind()
{
    RAppTheme* theme = RAppTheme::instance();
    ButtonColors colors;
    colors.background = Qt::red;
    colors.hoverBackground = Qt::green;
    // A kind outside the theme's own set can be added, and its states then resolve like those of a
    // built-in kind.
    theme->setButtonColors(9, colors);
    QCOMPARE(theme->buttonBackgroundColor(9, 0), QColor(Qt::red));
    QCOMPARE(theme->buttonBackgroundColor(9, 1), QColor(Qt::green));
    // Replacing a kind the theme fills.
    theme->setButtonColors(0, colors);
    QCOMPARE(theme->buttonColors(0).background, QColor(Qt::red));
    // A switch derives the built-in kinds again, so the red set by hand for kind 0 gives way to
    // the light theme's colour.
    theme->setLightTheme();
    QCOMPARE(theme->buttonColors(0).background, QColor(QStringLiteral("#48BB78")));
}

void TestRAppTheme::hoverAndPressed()
{
    RAppTheme* theme = RAppTheme::instance();
    // The flag picks the direction, true for lighter and false for darker; hover uses 115 and
    // pressed 130. The largest channel, 140, rises to 161 and 182, so nothing reaches 255 and the
    // two factors stay distinguishable.
    const QColor base(100, 120, 140);
    QCOMPARE(theme->hoverColor(base, false), base.darker(115));
    QCOMPARE(theme->hoverColor(base, true), base.lighter(115));
    QCOMPARE(theme->pressedColor(base, true), base.lighter(130));
    QCOMPARE(theme->pressedColor(base, false), base.darker(130));
    // The free functions must give the same result as the members of the same name.
    QCOMPARE(::hoverColor(base, false), base.darker(115));
    QCOMPARE(::pressedColor(base, true), base.lighter(130));
}

void TestRAppTheme::silentSettersAndRederive()
{
    RAppTheme* theme = RAppTheme::instance();
    QSignalSpy spy(theme, &RAppTheme::themeChanged);
    theme->setToolbarBackgroundColor(Qt::yellow);
    // The record is read, changed and written back whole, so its other fields keep their values.
    WindowColors window = theme->mainWindowColors();
    window.background = Qt::blue;
    theme->setMainWindowColors(window);
    MenuColors menu {};
    menu.text = Qt::cyan;
    theme->setMenuColors(menu);
    // None of the three setters emits themeChanged, so code that repaints on that signal does not
    // hear of these changes.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(theme->toolbarBackgroundColor(), QColor(Qt::yellow));
    QCOMPARE(theme->mainWindowColors().background, QColor(Qt::blue));
    QCOMPARE(theme->menuColors().text, QColor(Qt::cyan));

    // The switch derives the toolbar, window and menu colours again and drops all three manual
    // values.
    theme->setLightTheme();
    QCOMPARE(theme->toolbarBackgroundColor(), QColor(255, 255, 255));
    QCOMPARE(theme->mainWindowColors().background, QColor(245, 245, 245));
    QCOMPARE(theme->menuColors().text, QColor(51, 51, 51));
}

void TestRAppTheme::outOfRangeThemeDerivesDark()
{
    RAppTheme* theme = RAppTheme::instance();
    // Starting from light makes the two halves distinguishable: after the dark theme the base
    // colours would already be dark.
    theme->setLightTheme();
    QSignalSpy spy(theme, &RAppTheme::themeChanged);
    theme->setTheme(ThemeType(7));
    // 7 differs from the current value, so it counts as a change and is stored and signalled as
    // given.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(int(theme->currentTheme()), 7);
    // The base colours stay light; the element colours follow the dark rules.
    QCOMPARE(theme->borderColor(), QColor(200, 200, 200));
    QCOMPARE(theme->buttonColors(2).background, QColor(QStringLiteral("#CE76FF")));
    // 80 is the dark disabled grey; the light rule would give 200, the same value the border still
    // has.
    QCOMPARE(theme->buttonColors(0).disabledBackground, QColor(80, 80, 80));
}

void TestRAppTheme::themeTypeIsAMetaType()
{
    QVERIFY(QMetaType::type("ThemeType") != QMetaType::UnknownType);
    RAppTheme* theme = RAppTheme::instance();
    QSignalSpy spy(theme, &RAppTheme::themeChanged);
    QObject receiver;
    ThemeType received = DarkTheme;
    // A queued connection copies the argument into an event, which Qt can do only for a type known
    // to the meta-type system; otherwise it drops the call with a warning. The variable starts as
    // dark, so that arrival of light, 0, is visible.
    connect(
        theme, &RAppTheme::themeChanged, &receiver,
        [&received](ThemeType type) { received = type; }, Qt::QueuedConnection);
    theme->setLightTheme();
    // The slot runs only when events are processed, so the value is polled while the event loop
    // turns; a plain QCOMPARE here would still see dark.
    QTRY_COMPARE(int(received), 0);
}

WIDGET_TEST_MAIN(TestRAppTheme)
#include "tst_rapptheme.moc"
