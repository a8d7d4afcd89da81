// RPushButton and RThreeStateButton, read back from what they paint.

#include "eventcounter.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/controls/rthreestatebutton.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"
#include "widgettest.h"

#include <QFontMetrics>
#include <QImage>
#include <QVector>

namespace {

using widgettest::hover;
using widgettest::near;
using widgettest::pixelAt;
using widgettest::unhover;

// The values serve as indices: centrePixel_data() counts them 0 to 3 into stateNames, expected and
// outline, and centrePixel() casts the number back. A new or moved value needs the same change in
// those arrays.
enum State
{
    Normal,
    Hover,
    Pressed,
    Disabled
};

// Gives the middle pixel (45, 16). The fixed sample points in the cases below are chosen for this
// size.
const QSize kSize(90, 32);

// Acts on the one shared theme object, so it reaches every live button and lasts into the next
// test until cleanup() puts the dark theme back.
void setTheme(ThemeType theme)
{
    RAppTheme::instance()->setTheme(theme);
}

// Reads the theme as it stands at the moment of the call, so fetch the colours after setTheme().
// Kinds 0 to 3 are Important, Primary, Secondary and Danger; kind 2 also supplies the Link hover
// text, the themed Native background and the normal three-state background.
ButtonColors kindColors(int kind)
{
    return RAppTheme::instance()->buttonColors(kind);
}

// The button as grab() renders it in the given state (pressed: between
// press and release).
QImage grabIn(RPushButton& button, State state)
{
    // Hover and Disabled stay on the button after the call, so a caller that wants the normal look
    // again has to call unhover() first. Pressed is undone here.
    switch (state) {
    case Normal:
        break;
    case Hover:
        hover(&button);
        break;
    case Disabled:
        button.setEnabled(false);
        break;
    case Pressed: {
        // The image is a value taken while the button is down, so the release afterwards cannot
        // change it.
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, button.rect().center());
        const QImage image = button.grab().toImage();
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, button.rect().center());
        return image;
    }
    }
    return button.grab().toImage();
}

// Colours compared as their ARGB values, whatever colour model (HSV from lighter())
// they were made in.
QString argb(const QColor& colour)
{
    // QColor holds sixteen bits a channel and its == compares them all, while a grabbed pixel has
    // eight. The name cuts both sides to eight bits, so a computed colour can equal the pixel it
    // was painted as.
    return colour.name(QColor::HexArgb);
}

// Meant for buttons without a caption, since text would cover this pixel.
QColor centre(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// darker(120) divides the HSV value by 1.2 and keeps hue and saturation. #EF4444, which is (239,
// 68, 68), becomes about (199, 57, 57), then gets alpha 180, about 71 percent cover.
QColor disabledFill(const QColor& background)
{
    QColor fill = background.darker(120);
    fill.setAlpha(180);
    return fill;
}

// Looks for text colour, whose exact position depends on the font. It stops at the first match,
// and an empty image gives false.
bool hasPixelNear(const QImage& image, const QColor& colour, int tolerance)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), colour, tolerance))
                return true;
    return false;
}

} // namespace

Q_DECLARE_METATYPE(State)

class TestPushButton : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: one ending in _data fills the rows for its namesake, and
    // cleanup() runs after every row.
    void cleanup();
    void centrePixel_data();
    void centrePixel();
    void primaryInTheDarkTheme();
    void customBackgroundOutlivesThemeSwitches();
    void customColoursOnEveryState();
    void outlineInTheLightTheme();
    void outlineKeepsItsBorderOn();
    void disabledDanger();
    void linkUnderlinesOnlyWhileHovered();
    void sameStyleDoesNotReapplyTheme();
    void nativeFollowsThemeSwitches();
    void cornerRadiusFollowsTheScale();
    void borderOnlyWhenSwitchedOn();
    void propertiesRoundTrip();
    void qssPropertySetWithoutRepolish();
    void noRepolishUnderTheLibrarySheet();
    void threeStateButton_data();
    void threeStateButton();
    void threeStateTopCorners();
};

// Also runs when a check has failed and left its test early, so a light theme or an application
// sheet set there does not leak into the next case.
void TestPushButton::cleanup()
{
    qApp->setStyleSheet(QString());
    widgettest::restoreDarkTheme();
}

// Builds 2 themes x 8 styles x 4 states = 64 rows. The expected colours are copied while their
// theme is active, so each row stays right whatever theme is set when it runs.
void TestPushButton::centrePixel_data()
{
    QTest::addColumn<ButtonStyle>("style");
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("expected");

    const char* stateNames[] = { "normal", "hover", "pressed", "disabled" };
    // Stands for an unpainted centre. centrePixel() then checks the alpha alone.
    const QColor none(0, 0, 0, 0);
    for (ThemeType theme : { DarkTheme, LightTheme }) {
        setTheme(theme);
        const bool light = theme == LightTheme;
        struct Filled
        {
            ButtonStyle style;
            const char* name;
            // The number handed to kindColors(), kept apart from the style value.
            int kind;
        };
        for (const Filled& f : { Filled { ButtonStyle::Important, "important", 0 },
                 Filled { ButtonStyle::Primary, "primary", 1 },
                 Filled { ButtonStyle::Secondary, "secondary", 2 },
                 Filled { ButtonStyle::Danger, "danger", 3 } }) {
            const ButtonColors c = kindColors(f.kind);
            // Same order as State. The theme supplies the first three colours, and the disabled
            // one is worked out from the normal background.
            const QColor expected[] = { c.background, c.hoverBackground, c.pressedBackground,
                disabledFill(c.background) };
            for (int s = 0; s < 4; ++s)
                QTest::addRow("%s %s %s", f.name, light ? "light" : "dark", stateNames[s])
                    << f.style << int(theme) << s << expected[s];
        }
        // Outline: filled only while hovered or pressed, in fixed greys.
        const QColor outline[] = { none, QColor::fromRgb(light ? 0xF0F0F0 : 0x282828),
            QColor::fromRgb(light ? 0xDCDCDC : 0x3C3C3C), none };
        // fromRgb() makes opaque colours, so light hover is (240, 240, 240) and light pressed
        // (220, 220, 220). Normal and disabled hold the transparent entry.
        for (int s = 0; s < 4; ++s)
            QTest::addRow("outline %s %s", light ? "light" : "dark", stateNames[s])
                << ButtonStyle::Outline << int(theme) << s << outline[s];
        // Link, Text and Native paint no background at all.
        for (auto style : { ButtonStyle::Link, ButtonStyle::Text, ButtonStyle::Native })
            for (int s = 0; s < 4; ++s)
                QTest::addRow("style %d %s %s", int(style), light ? "light" : "dark", stateNames[s])
                    << style << int(theme) << s << none;
    }
    // cleanup() follows test rows, not this data function, so the loop's last theme, the light
    // one, has to be undone here.
    setTheme(DarkTheme);
}

void TestPushButton::centrePixel()
{
    QFETCH(ButtonStyle, style);
    QFETCH(int, theme);
    QFETCH(int, state);
    QFETCH(QColor, expected);
    // Set before the button is made, so the button starts out in the row's theme and no switch is
    // involved.
    setTheme(ThemeType(theme));
    RPushButton button(style);
    button.resize(kSize);
    const QColor actual = centre(grabIn(button, State(state)));
    // Colours with alpha come back through premultiplied pixels.
    const int tolerance = expected.alpha() == 255 ? 0 : 1;
    // A fully transparent pixel has no meaningful RGB, so only its alpha counts. For the disabled
    // fills premultiplying loses up to a step: 199 at alpha 180 is stored as 140 and comes back as
    // 198, which the tolerance of 1 lets through.
    if (expected.alpha() == 0)
        QCOMPARE(actual.alpha(), 0);
    else
        QVERIFY2(near(actual, expected, tolerance),
            qPrintable(actual.name(QColor::HexArgb) + " vs " + expected.name(QColor::HexArgb)));
}

void TestPushButton::primaryInTheDarkTheme()
{
    RPushButton button(QStringLiteral("OK"));
    // A caption without a style gives Primary.
    QCOMPARE(button.buttonStyle(), ButtonStyle::Primary);
    QCOMPARE(button.backgroundColor(), QColor(0, 60, 230));
    QCOMPARE(button.textColor(), QColor(QStringLiteral("#E0E0E0")));
    button.resize(kSize);
    hover(&button);
    // The point (4, 4) lies clear of the centred caption. lighter(110) multiplies the HSV value by
    // 1.1, so 230 becomes 253 and the colour about (0, 66, 253).
    QCOMPARE(argb(pixelAt(&button, QPoint(4, 4))), argb(QColor(0, 60, 230).lighter(110)));
}

void TestPushButton::customBackgroundOutlivesThemeSwitches()
{
    RPushButton button(ButtonStyle::Secondary);
    button.resize(kSize);
    button.setBackgroundColor(Qt::red);
    // The button already exists, so this is a live switch, and it must leave a background set by
    // hand alone.
    setTheme(LightTheme);
    QCOMPARE(button.backgroundColor(), QColor(Qt::red));
    QCOMPARE(centre(button.grab().toImage()), QColor(Qt::red));
    setTheme(DarkTheme);
    QCOMPARE(button.backgroundColor(), QColor(Qt::red));
    // Hover and pressed come from the custom colour, lighter by 115 and 130.
    QCOMPARE(argb(centre(grabIn(button, Pressed))), argb(QColor(Qt::red).lighter(130)));
    // Red already has full HSV value, so lighter() takes the excess off the saturation: 115 gives
    // about (255, 38, 38) and 130 about (255, 77, 77). Both therefore differ from plain red. Hover
    // comes last because grabIn() leaves it on.
    QCOMPARE(argb(centre(grabIn(button, Hover))), argb(QColor(Qt::red).lighter(115)));
}

void TestPushButton::customColoursOnEveryState()
{
    RPushButton button(QStringLiteral("x"), ButtonStyle::Important);
    // Three colours far apart, so that arguments swapped inside setCustomColors() would show in
    // the getters.
    const QColor background(20, 120, 60), text(250, 240, 10), border(200, 30, 30);
    button.setCustomColors(background, text, border);
    QCOMPARE(button.backgroundColor(), background);
    QCOMPARE(button.textColor(), text);
    QCOMPARE(button.borderColor(), border);
    button.setShowBorder(true);
    button.resize(kSize);
    const QImage image = button.grab().toImage();
    // At mid-height the rounded corners play no part: column 0 is the border, and column 8 is past
    // it but still left of the caption.
    QCOMPARE(image.pixelColor(0, kSize.height() / 2), border);
    QCOMPARE(image.pixelColor(8, kSize.height() / 2), background);
    setTheme(LightTheme);
    QCOMPARE(button.textColor(), text);
}

void TestPushButton::outlineInTheLightTheme()
{
    setTheme(LightTheme);
    RPushButton button(ButtonStyle::Outline);
    button.resize(kSize);
    const int midY = kSize.height() / 2;
    QImage image = button.grab().toImage();
    QCOMPARE(centre(image).alpha(), 0);
    // The outline is painted even in the normal state, where the centre is empty. Hovering changes
    // both: the border goes from 128 to 10 and the centre gets its fill.
    QCOMPARE(image.pixelColor(0, midY), QColor(128, 128, 128));
    image = grabIn(button, Hover);
    QCOMPARE(centre(image), QColor(240, 240, 240));
    QCOMPARE(image.pixelColor(0, midY), QColor(10, 10, 10));
    // The hover from grabIn() is still on. Once it ends, the fill has to vanish again.
    unhover(&button);
    QCOMPARE(centre(button.grab().toImage()).alpha(), 0);
}

// Outline turns the border switch on and nothing turns it off again.
void TestPushButton::outlineKeepsItsBorderOn()
{
    RPushButton button(ButtonStyle::Primary);
    QVERIFY(!button.showBorder());
    button.setOutline();
    QVERIFY(button.showBorder());
    button.setPrimary();
    QVERIFY(button.showBorder());
    button.resize(kSize);
    // Only the switch survives the change of style. The colour painted at the edge is Primary's
    // own border.
    QCOMPARE(argb(pixelAt(&button, QPoint(0, kSize.height() / 2))), argb(kindColors(1).border));
}

void TestPushButton::disabledDanger()
{
    // The button needs a parent here, because the last check looks at what shows through its
    // translucent fill. The extra 20 pixels leave a margin of 10 on each side.
    QWidget window;
    window.resize(kSize + QSize(20, 20));
    auto* button = new RPushButton(QStringLiteral("MMMM"), ButtonStyle::Danger, &window);
    button->setGeometry(QRect(QPoint(10, 10), kSize));
    button->setEnabled(false);

    const QColor fill = disabledFill(QColor(QStringLiteral("#EF4444")));
    QVERIFY(near(pixelAt(button, QPoint(3, kSize.height() / 2)), fill, 1));
    // Wide capitals give strokes thick enough to hold fully covered pixels, and searching avoids
    // depending on where the font puts them.
    QVERIFY(hasPixelNear(button->grab().toImage(), QColor(136, 136, 136), 2));
    // Over the parent the fill blends with the window colour.
    const QColor blended = widgettest::composed(window.palette().color(QPalette::Window), fill);
    // Window column 13 is the button's left edge at 10 plus 3, the same pixel as in the first
    // check. Blending weighs the fill by 180/255: a red of 199 over a window red of 40 would give
    // (199 x 180 + 40 x 75) / 255, about 152.
    QVERIFY(near(pixelAt(&window, QPoint(13, 10 + kSize.height() / 2)), blended, 1));
}

void TestPushButton::linkUnderlinesOnlyWhileHovered()
{
    const QString text = QStringLiteral("HOME");
    RPushButton button(text, ButtonStyle::Link);
    button.resize(kSize);
    const QRect bounds = QFontMetrics(button.font()).boundingRect(text);
    // The row just under the vertically centred text. With bounds 16 high the text covers rows 8
    // to 23 of 32 and this gives (16 + 32) / 2 = 24. HOME has no descenders, so nothing but an
    // underline can colour that row.
    const int row = (bounds.height() + kSize.height()) / 2;
    const int left = (kSize.width() - bounds.width()) / 2;
    auto rowPixels = [&](const QImage& image) {
        QVector<QColor> pixels;
        // Skips one pixel at either end, where the line may be only partly covered. Bounds 40 wide
        // give left = 25 and columns 26 to 63.
        for (int x = left + 1; x < left + bounds.width() - 1; ++x)
            pixels << image.pixelColor(x, row);
        return pixels;
    };
    for (const QColor& c : rowPixels(button.grab().toImage()))
        QCOMPARE(c.alpha(), 0);
    // A hovered link takes its text colour, and so its underline, from the Secondary kind's hover
    // background.
    const QColor hoverText = kindColors(2).hoverBackground;
    for (const QColor& c : rowPixels(grabIn(button, Hover)))
        QCOMPARE(argb(c), argb(hoverText));
    unhover(&button);
    for (const QColor& c : rowPixels(button.grab().toImage()))
        QCOMPARE(c.alpha(), 0);
}

void TestPushButton::sameStyleDoesNotReapplyTheme()
{
    RAppTheme* theme = RAppTheme::instance();
    // The theme object outlives this test, so the original colours are kept to be put back at the
    // end.
    const ButtonColors saved = theme->buttonColors(1);
    RPushButton button(ButtonStyle::Primary);
    ButtonColors changed = saved;
    changed.background = QColor(1, 2, 3);
    theme->setButtonColors(1, changed); // emits nothing
    // Setting the style the button already has must change nothing, so it keeps the colours it
    // took at construction.
    button.setButtonStyle(ButtonStyle::Primary);
    QCOMPARE(button.backgroundColor(), saved.background);
    // Going through another style makes setPrimary() a real change, and that reads the altered
    // theme colours.
    button.setSecondary();
    button.setPrimary();
    QCOMPARE(button.backgroundColor(), QColor(1, 2, 3));
    theme->setButtonColors(1, saved);
}

// Native paints like a QPushButton, yet a theme switch still themes it.
void TestPushButton::nativeFollowsThemeSwitches()
{
    RPushButton button(ButtonStyle::Native);
    // At construction Native takes no background from the theme, so the colour is still invalid.
    // The switch below fills it in from kind 2.
    QVERIFY(!button.backgroundColor().isValid());
    setTheme(LightTheme);
    QCOMPARE(button.backgroundColor(), kindColors(2).background);
}

void TestPushButton::cornerRadiusFollowsTheScale()
{
    RPushButton button(ButtonStyle::Important);
    // The cast cuts off the fraction: a ratio of 1.25 gives 5, and 1.1 gives 4.4 and so 4.
    const int radius = int(4 * DPIRatio());
    QCOMPARE(button.cornerRadius(), radius);
    button.resize(kSize);
    // With a radius of 0 the corner would be square, and the next check would have nothing to
    // find.
    QVERIFY(radius > 0);
    QVERIFY(pixelAt(&button, QPoint(0, 0)).alpha() < 255);
    // The point (radius, radius) is the centre of the corner's arc, so the fill covers it
    // completely.
    QCOMPARE(pixelAt(&button, QPoint(radius, radius)).alpha(), 255);
    button.setCornerRadius(0);
    QCOMPARE(pixelAt(&button, QPoint(0, 0)).alpha(), 255);
}

void TestPushButton::borderOnlyWhenSwitchedOn()
{
    RPushButton button(ButtonStyle::Secondary);
    button.resize(kSize);
    const ButtonColors c = kindColors(2);
    const QPoint edge(0, kSize.height() / 2);
    // Without the border the fill reaches the outermost column, so this one pixel tells both cases
    // apart.
    QCOMPARE(pixelAt(&button, edge), c.background);
    button.set_show_border(true);
    QVERIFY(button.showBorder());
    QCOMPARE(pixelAt(&button, edge), c.border);
    // pixelAt() is asked again after each setter, so the new colour must show without any further
    // call.
    button.setBorderColor(Qt::green);
    QCOMPARE(pixelAt(&button, edge), QColor(Qt::green));
}

void TestPushButton::propertiesRoundTrip()
{
    RPushButton button;
    // setProperty() returns true only for a property declared on the class. An unknown name would
    // become a dynamic property and return false, so these checks also cover the declarations.
    QVERIFY(button.setProperty("buttonStyle", QVariant::fromValue(ButtonStyle::Danger)));
    QCOMPARE(button.buttonStyle(), ButtonStyle::Danger);
    QCOMPARE(button.property("buttonStyle").value<ButtonStyle>(), ButtonStyle::Danger);
    // The property write must run the real setter: the colours follow the style, not just the
    // stored value.
    QCOMPARE(button.backgroundColor(), QColor(QStringLiteral("#EF4444")));
    QVERIFY(button.setProperty("cornerRadius", 7));
    QCOMPARE(button.property("cornerRadius").toInt(), 7);
    QVERIFY(button.setProperty("showBorder", true));
    QCOMPARE(button.property("showBorder").toBool(), true);
    QVERIFY(button.setProperty("textColor", QColor(Qt::yellow)));
    QCOMPARE(button.property("textColor").value<QColor>(), QColor(Qt::yellow));
}

void TestPushButton::qssPropertySetWithoutRepolish()
{
    RPushButton button;
    // The first polish happens here, before the counter is installed, so it cannot be counted.
    button.ensurePolished();
    StyleChangeCounter counter;
    button.installEventFilter(&counter);
    button.set_qss_property(QStringLiteral("has_border"), QStringLiteral("yes"));
    QCOMPARE(button.property("has_border").toString(), QStringLiteral("yes"));
    // Covers the repeated value as well as the new one: the count must still be 0 after both
    // calls.
    button.set_qss_property(QStringLiteral("has_border"), QStringLiteral("yes"));
    QCOMPARE(counter.count, 0);
}

// With the library sheet applied, 200 buttons go through a theme switch and
// back, colour and shape changes and 100 repaints without one re-polish,
// and the application sheet still draws nothing under them.
void TestPushButton::noRepolishUnderTheLibrarySheet()
{
    const QString sheet = widgettest::librarySheet();
    // With an empty sheet the rest would pass without testing anything.
    QVERIFY(!sheet.isEmpty());
    qApp->setStyleSheet(sheet);

    QWidget window;
    QList<RPushButton*> buttons;
    for (int i = 0; i < 200; ++i) {
        // i % 8 goes through the eight styles in turn, so button 1 has style value 1, the Primary
        // colours checked at the end.
        auto* button = new RPushButton(QStringLiteral("B%1").arg(i), ButtonStyle(i % 8), &window);
        // Twenty columns of 50 by 30 cells: button 199 sits at (950, 270) and ends inside the 1000
        // by 300 window.
        button->setGeometry((i % 20) * 50, (i / 20) * 30, 48, 28);
        buttons << button;
    }
    window.resize(1000, 300);
    window.show();
    // Showing the window polishes the buttons. That has to be over before the counter goes in, or
    // it would be counted.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    StyleChangeCounter counter;
    for (RPushButton* button : qAsConst(buttons))
        button->installEventFilter(&counter);
    RAppTheme::instance()->setLightTheme();
    RAppTheme::instance()->setDarkTheme();
    // repaint() paints at once, whereas update() would merge requests into a later paint event.
    for (int i = 0; i < 100; ++i)
        buttons.at(i)->repaint();
    buttons.at(0)->setCornerRadius(9);
    buttons.at(1)->setShowBorder(true);
    buttons.at(2)->setBackgroundColor(Qt::blue);
    // Delivers whatever the calls above have posted, so that a late style change still reaches the
    // counter before it is read.
    QCoreApplication::processEvents();
    QCOMPARE(counter.count, 0);

    // Button 1 has its border on, and (4, 4) lies inside it, so the fill must be the button's own
    // colour in spite of the application sheet.
    QCOMPARE(pixelAt(buttons.at(1), QPoint(4, 4)), kindColors(1).background);
    // Compares the whole string: the theme switches and setters must not have rewritten the
    // button's own sheet.
    QCOMPARE(buttons.at(1)->styleSheet(),
        QStringLiteral("RPushButton { background: transparent; border: none; }"));
}

void TestPushButton::threeStateButton_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("expected");
    for (ThemeType theme : { DarkTheme, LightTheme }) {
        setTheme(theme);
        // Read after setTheme(), so each theme contributes its own colours to the three rows.
        const QColor normal = kindColors(2).background;
        const char* name = theme == DarkTheme ? "dark" : "light";
        QTest::addRow("%s normal", name) << int(theme) << int(StateNormal) << normal;
        QTest::addRow("%s hover", name) << int(theme) << int(StateHover) << normal.lighter(115);
        QTest::addRow("%s selected", name)
            << int(theme) << int(StateSelected) << kindColors(1).background;
    }
    // The rows above take their colours from the theme and would follow any change to it. The two
    // fixed rows below pin the dark values themselves.
    setTheme(DarkTheme);
    QTest::newRow("dark normal is #CE76FF")
        << int(DarkTheme) << int(StateNormal) << QColor(QStringLiteral("#CE76FF"));
    QTest::newRow("dark selected is (0,60,230)")
        << int(DarkTheme) << int(StateSelected) << QColor(0, 60, 230);
}

void TestPushButton::threeStateButton()
{
    QFETCH(int, theme);
    QFETCH(int, state);
    QFETCH(QColor, expected);
    setTheme(ThemeType(theme));
    RThreeStateButton button(QStringLiteral("Tab"));
    button.resize(kSize);
    if (state == StateHover)
        hover(&button);
    else if (state == StateSelected)
        button.setSelected(true);
    // The point (6, 4) is above and left of the centred caption. The names are compared because
    // the hover colour comes from lighter().
    QCOMPARE(argb(pixelAt(&button, QPoint(6, 4))), argb(expected));
    QCOMPARE(button.focusPolicy(), Qt::StrongFocus);
}

void TestPushButton::threeStateTopCorners()
{
    RThreeStateButton button(QStringLiteral("Tab"));
    button.resize(kSize);
    button.setTopCornerRadius(8);
    // grab() lays the window colour under a top-level widget: the rounded
    // corners show it, the square ones the button's own background.
    const QString background = argb(kindColors(2).background);
    QCOMPARE(argb(pixelAt(&button, QPoint(0, kSize.height() - 1))), background);
    QCOMPARE(argb(pixelAt(&button, QPoint(kSize.width() - 1, kSize.height() - 1))), background);
    // The corner shows the palette's window colour, which varies by platform, so the check only
    // asks that it is not the button's background.
    QVERIFY(argb(pixelAt(&button, QPoint(0, 0))) != background);
    QVERIFY(argb(pixelAt(&button, QPoint(kSize.width() - 1, 0))) != background);
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this source
// file. Without it the class's meta-object code would be missing at link time.
WIDGET_TEST_MAIN(TestPushButton)
#include "tst_pushbutton.moc"
