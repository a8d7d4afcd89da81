#pragma once

#include "reelkit_export.h"

#include <QColor>
#include <QMap>
#include <QMetaType>
#include <QObject>

// The application-wide theme: 0 light, 1 dark. Other values are stored as
// given and derive the dark element colours.
enum ThemeType : int
{
    LightTheme = 0,
    DarkTheme = 1,
};

// Kinds of buttons in the theme's button table; the theme fills 0-4, hosts
// may add further keys with setButtonColors.
using ButtonTypeEx = int;

// 0 normal, 1 hover, 2 pressed, 3 disabled.
using ButtonState = int;

struct WindowColors
{
    QColor background;
    QColor border;
    QColor panelBackground;
    QColor text;
};

struct DialogColors
{
    QColor background;
    QColor border;
    QColor panelBackground;
    QColor text;
    QColor shadow;
};

// The title bar uses the first, second and fourth; the rest are the host's.
struct MenuColors
{
    QColor background;
    QColor selectedBackground;
    QColor third;
    QColor text;
    QColor fifth;
    QColor sixth;
    QColor seventh;
};

struct ButtonColors
{
    QColor background;
    QColor text;
    QColor border;
    QColor hoverBackground;
    QColor pressedBackground;
    QColor disabledBackground;
    QColor disabledText;
};

// The colour lighter (flag true) or darker by 115.
REELKIT_EXPORT QColor hoverColor(const QColor& color, bool lighter);
// The colour lighter (flag true) or darker by 130.
REELKIT_EXPORT QColor pressedColor(const QColor& color, bool lighter);

// The light/dark colour theme singleton. It derives the colour records of
// windows, dialogs, menus and buttons from a few base colours each time the
// theme switches and announces the switch with themeChanged. The single
// setters change one record silently; the next switch derives it again.
class REELKIT_EXPORT RAppTheme : public QObject
{
    Q_OBJECT

public:
    // Made on the first call, dark, never deleted by the library.
    static RAppTheme* instance();

    void setTheme(ThemeType type);
    void setDarkTheme();
    void setLightTheme();
    ThemeType currentTheme() const;

    QColor primaryColor() const;
    QColor forgroundColor() const;
    QColor secondaryColor() const;
    QColor textColor() const;
    QColor accentColor() const;
    QColor borderColor() const;
    QColor shadowColor() const;
    QColor borderHoverColor() const;
    QColor borderSelectedColor() const;
    QColor selecedColor() const;
    QColor toolbarBackgroundColor() const;
    WindowColors mainWindowColors() const;
    DialogColors dialogColors() const;
    MenuColors menuColors() const;

    // A kind never set gives seven invalid colours.
    ButtonColors buttonColors(ButtonTypeEx type) const;
    QColor buttonBackgroundColor(ButtonTypeEx type, ButtonState state) const;
    QColor buttonTextColor(ButtonTypeEx type, ButtonState state) const;

    void setMainWindowColors(const WindowColors& colors);
    void setDialogColors(const DialogColors& colors);
    void setMenuColors(const MenuColors& colors);
    void setButtonColors(ButtonTypeEx type, const ButtonColors& colors);
    void setToolbarBackgroundColor(const QColor& color);

    QColor hoverColor(const QColor& color, bool lighter) const;
    QColor pressedColor(const QColor& color, bool lighter) const;

signals:
    void themeChanged(ThemeType type);

private:
    RAppTheme();
    void deriveElementColors();

    // Neither light nor dark, so the first setTheme always applies.
    int m_theme = -1;
    QColor m_primary;
    QColor m_secondary;
    QColor m_text;
    QColor m_accent;
    QColor m_border;
    QColor m_shadow;
    QColor m_borderHover;
    QColor m_borderSelected;
    QColor m_success;
    QColor m_toolbarBackground;
    WindowColors m_windowColors;
    DialogColors m_dialogColors;
    QMap<ButtonTypeEx, ButtonColors> m_buttons;
    MenuColors m_menuColors;

    static RAppTheme* m_instance;
};

Q_DECLARE_METATYPE(ThemeType)
