#pragma once

#include "reelkit_export.h"

#include <QColor>
#include <QMetaType>
#include <QPushButton>

// The eight looks of an RPushButton. Scoped, since Text, Link and Native
// would clash as global names.
enum class ButtonStyle : int
{
    Important = 0,
    Primary = 1,
    Secondary = 2,
    Danger = 3,
    Link = 4,
    Text = 5,
    Outline = 6,
    Native = 7,
};
Q_DECLARE_METATYPE(ButtonStyle)

// The kit's themed push button. It paints itself in one of the eight styles
// with five colours from the theme's button records (background, text,
// border, hover and pressed background) and re-themes on every theme switch
// until a colour setter gives it colours of its own. ButtonStyle::Native
// leaves the painting to QPushButton.
//
// The button carries the fixed sheet "RPushButton { background: transparent;
// border: none; }", so an application sheet draws nothing under it (a
// widget's own sheet wins whatever the application sheet's specificity).
// The sheet is set only when the button's sheet differs from it: setting it
// again would re-polish the button for nothing.
class REELKIT_EXPORT RPushButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(ButtonStyle buttonStyle READ buttonStyle WRITE setButtonStyle)
    Q_PROPERTY(bool showBorder READ showBorder WRITE setShowBorder)
    Q_PROPERTY(int cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)

public:
    explicit RPushButton(ButtonStyle style, QWidget* parent = nullptr);
    RPushButton(const QString& text, ButtonStyle style, QWidget* parent = nullptr);
    explicit RPushButton(const QString& text, QWidget* parent = nullptr);
    explicit RPushButton(QWidget* parent = nullptr);

    // Nothing when unchanged; else stores the style and re-applies the theme.
    void setButtonStyle(ButtonStyle style);
    void setImportant();
    void setPrimary();
    void setSecondary();
    void setDanger();
    void setLink();
    void setTextStyle();
    void setOutline();

    ButtonStyle buttonStyle() const;
    bool showBorder() const;
    int cornerRadius() const;
    QColor backgroundColor() const;
    QColor textColor() const;
    QColor borderColor() const;

    // The colour setters mark the colours as the caller's own: from then on
    // applyTheme leaves them alone. The background setters also derive the
    // hover (lighter by 115) and pressed (lighter by 130) backgrounds.
    void setBackgroundColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setBorderColor(const QColor& color);
    void setCustomColors(const QColor& background, const QColor& text, const QColor& border);

    void setCornerRadius(int radius);
    void setShowBorder(bool show);
    void set_show_border(bool show);

    // Sets a dynamic property for style sheets to select on and repaints,
    // when it does not already read as the value. There is no re-polish, so a
    // sheet rule on the property only takes effect at the button's next polish.
    void set_qss_property(const QString& name, const QString& value);

    // Takes the colours of the style's theme button kind (unless the colours
    // are the caller's own); ButtonStyle::Outline uses fixed greys instead
    // and turns the border on.
    void applyTheme();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void init(ButtonStyle style);
    void updateStyleSheet();
    void applyFixedStyleSheet();

    ButtonStyle m_style = ButtonStyle::Primary;
    bool m_showBorder = false;
    int m_cornerRadius = 0;
    bool m_hovered = false;
    bool m_pressed = false;
    QColor m_background;
    QColor m_text;
    QColor m_border;
    QColor m_hoverBackground;
    QColor m_pressedBackground;
    bool m_customColors = false;
    int m_borderWidth = 1;
};
