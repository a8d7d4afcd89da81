/*
 * Keeps the kit's colours in one shared theme object. setTheme() chooses the base colours,
 * deriveElementColors() fills the window, toolbar, dialog, button and menu sets, and themeChanged
 * then tells listeners. The setters for window, dialog, menu and toolbar colours replace a set
 * until the next change of theme fills it anew; they emit no signal, so their caller must refresh
 * what is already drawn.
 */
#include "widgets/rapptheme.h"

namespace {

QColor grey(int n)
{
    return QColor(n, n, n, 255);
}

} // namespace

// Qt's factors are percentages of the HSV value: lighter(115) turns grey 100 into 115, darker(115)
// divides and gives about 87. Black stays black, and white stays white when lightened.
QColor hoverColor(const QColor& color, bool lighter)
{
    return lighter ? color.lighter(115) : color.darker(115);
}

QColor pressedColor(const QColor& color, bool lighter)
{
    return lighter ? color.lighter(130) : color.darker(130);
}

RAppTheme* RAppTheme::m_instance = nullptr;

RAppTheme* RAppTheme::instance()
{
    if (!m_instance) {
        m_instance = new RAppTheme;
        m_instance->setTheme(DarkTheme);
    }
    return m_instance;
}

RAppTheme::RAppTheme()
{
    // Lets a ThemeType travel through queued signal connections, which look the type up by name.
    qRegisterMetaType<ThemeType>("ThemeType");
}

void RAppTheme::setTheme(ThemeType type)
{
    // Choosing the current theme again changes nothing: colours put in by the setters stay and no
    // signal is sent.
    if (int(type) == m_theme)
        return;
    m_theme = int(type);
    if (type == DarkTheme) {
        m_primary = QColor(46, 46, 56);
        m_secondary = QColor(QStringLiteral("#2D3748"));
        m_text = QColor(QStringLiteral("#E0E0E0"));
        m_accent = QColor(0, 60, 230);
        m_border = QColor(80, 80, 80);
        m_shadow = QColor(0, 0, 0, 80);
        m_success = QColor(QStringLiteral("#38A169"));
    } else if (type == LightTheme) {
        m_primary = QColor(245, 245, 245);
        m_secondary = QColor(255, 255, 255);
        m_text = QColor(50, 50, 50);
        m_accent = QColor(0, 60, 230);
        m_border = QColor(200, 200, 200);
        m_shadow = QColor(0, 0, 0, 50);
        m_success = QColor(QStringLiteral("#48BB78"));
    }
    // Another type keeps the base colours already set, and deriveElementColors() then treats it as
    // dark.
    if (type == DarkTheme || type == LightTheme) {
        // 80 becomes 88 in the dark theme, 200 becomes 220 in the light one.
        m_borderHover = m_border.lighter(110);
        m_borderSelected = QColor(QStringLiteral("#E241E0"));
    }
    // Must come after the base colours and before the signal, or listeners would read the old
    // sets.
    deriveElementColors();
    emit themeChanged(type);
}

void RAppTheme::deriveElementColors()
{
    const bool dark = m_theme != LightTheme;
    m_windowColors = { m_primary, m_border, dark ? m_primary.darker(110) : m_secondary, m_text };
    m_toolbarBackground = dark ? m_primary.darker(105) : m_secondary;
    m_dialogColors
        = { m_secondary, m_border, dark ? m_secondary.darker(110) : m_secondary, m_text, m_shadow };

    const QColor disabledBackground = grey(dark ? 80 : 200);
    const QColor disabledText = grey(dark ? 120 : 150);
    // Captures the two disabled colours, so the records built below start with the same ones.
    auto record = [&](const QColor& background, const QColor& text, const QColor& border,
                      const QColor& hover, const QColor& pressed) {
        return ButtonColors { background, text, border, hover, pressed, disabledBackground,
            disabledText };
    };
    const QColor success = m_success;
    // Indexing overwrites what setButtonColors() stored for types 0 to 4; entries under other keys
    // stay.
    m_buttons[0] = record(success, QColor(QStringLiteral("#FEFEFE")), success.darker(110),
        success.lighter(110), success.darker(110));
    m_buttons[1] = record(
        m_accent, m_text, m_accent.darker(110), m_accent.lighter(110), m_accent.darker(110));
    // Here hovering darkens and pressing lightens: in the light theme 240 goes to 218 and 255.
    const QColor plain = dark ? QColor(QStringLiteral("#CE76FF")) : grey(240);
    m_buttons[2] = record(plain, m_text, m_border, plain.darker(110), plain.lighter(110));
    const QColor danger(QStringLiteral("#EF4444"));
    m_buttons[3] = record(
        danger, QColor(QStringLiteral("#FFFFFF")), danger, danger.lighter(110), danger.darker(110));
    const QColor muted(QStringLiteral("#718096"));
    m_buttons[4] = record(
        muted, QColor(QStringLiteral("#CBD5E0")), muted, muted.lighter(110), muted.darker(110));
    // Changes the stored copy, so the other records keep their opaque disabled background.
    m_buttons[4].disabledBackground.setAlpha(0);

    // Menu colours are fixed for dark and light and do not follow the base colours.
    if (dark)
        m_menuColors = { QColor(30, 30, 30), QColor(70, 70, 70), QColor(30, 30, 30),
            QColor(240, 240, 240), QColor(128, 128, 128), QColor(60, 60, 60), QColor(80, 80, 80) };
    else
        m_menuColors = { QColor(240, 245, 255), QColor(230, 240, 255), QColor(245, 248, 252),
            QColor(51, 51, 51), QColor(180, 180, 180), QColor(220, 230, 240),
            QColor(200, 210, 230) };
}

void RAppTheme::setDarkTheme()
{
    setTheme(DarkTheme);
}

void RAppTheme::setLightTheme()
{
    setTheme(LightTheme);
}

ThemeType RAppTheme::currentTheme() const
{
    return ThemeType(m_theme);
}

QColor RAppTheme::primaryColor() const
{
    return m_primary;
}

QColor RAppTheme::forgroundColor() const
{
    // The same colour as secondaryColor(); spinBoxStyleSheet() uses it as the field's background.
    return m_secondary;
}

QColor RAppTheme::secondaryColor() const
{
    return m_secondary;
}

QColor RAppTheme::textColor() const
{
    return m_text;
}

QColor RAppTheme::accentColor() const
{
    return m_accent;
}

QColor RAppTheme::borderColor() const
{
    return m_border;
}

QColor RAppTheme::shadowColor() const
{
    return m_shadow;
}

QColor RAppTheme::borderHoverColor() const
{
    return m_borderHover;
}

QColor RAppTheme::borderSelectedColor() const
{
    return m_borderSelected;
}

QColor RAppTheme::selecedColor() const
{
    return m_borderSelected;
}

QColor RAppTheme::toolbarBackgroundColor() const
{
    return m_toolbarBackground;
}

WindowColors RAppTheme::mainWindowColors() const
{
    return m_windowColors;
}

DialogColors RAppTheme::dialogColors() const
{
    return m_dialogColors;
}

MenuColors RAppTheme::menuColors() const
{
    return m_menuColors;
}

ButtonColors RAppTheme::buttonColors(ButtonTypeEx type) const
{
    // A type with no entry gives a default-constructed record.
    return m_buttons.value(type);
}

QColor RAppTheme::buttonBackgroundColor(ButtonTypeEx type, ButtonState state) const
{
    const ButtonColors colors = buttonColors(type);
    // State 1 is hover, 2 pressed and 3 disabled; other numbers get the normal background.
    switch (state) {
    case 1:
        return colors.hoverBackground;
    case 2:
        return colors.pressedBackground;
    case 3:
        return colors.disabledBackground;
    default:
        return colors.background;
    }
}

QColor RAppTheme::buttonTextColor(ButtonTypeEx type, ButtonState state) const
{
    const ButtonColors colors = buttonColors(type);
    // Hover and pressed have no text colour of their own and use the normal one.
    return state == 3 ? colors.disabledText : colors.text;
}

void RAppTheme::setMainWindowColors(const WindowColors& colors)
{
    m_windowColors = colors;
}

void RAppTheme::setDialogColors(const DialogColors& colors)
{
    m_dialogColors = colors;
}

void RAppTheme::setMenuColors(const MenuColors& colors)
{
    m_menuColors = colors;
}

void RAppTheme::setButtonColors(ButtonTypeEx type, const ButtonColors& colors)
{
    m_buttons.insert(type, colors);
}

void RAppTheme::setToolbarBackgroundColor(const QColor& color)
{
    if (m_toolbarBackground != color)
        m_toolbarBackground = color;
}

QColor RAppTheme::hoverColor(const QColor& color, bool lighter) const
{
    // The leading :: is needed: inside the class the plain name means this method, which would
    // then call itself without end.
    return ::hoverColor(color, lighter);
}

QColor RAppTheme::pressedColor(const QColor& color, bool lighter) const
{
    return ::pressedColor(color, lighter);
}
