/*
 * Draws a push button in one of eight styles from stored colours and mouse state. The colours come
 * from applyTheme, run at construction for styles other than Native and again on theme switches,
 * or from the colour setters, which set m_customColors and so stop applyTheme from overwriting
 * them. The mouse handlers keep m_hovered and m_pressed, and paintEvent combines these with the
 * enabled state to choose fill, text and border. A Native button hands its painting to
 * QPushButton.
 */
#include "widgets/controls/rpushbutton.h"

#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace {

const QString kFixedStyleSheet
    = QStringLiteral("RPushButton { background: transparent; border: none; }");

// The theme button kind that colours a style.
int buttonKind(ButtonStyle style)
{
    // Important, Primary, Secondary and Danger map to their own enum values, 0 to 3. Outline
    // borrows Primary's kind 1, while Link, Text and Native leave the switch and share Secondary's
    // kind 2.
    switch (style) {
    case ButtonStyle::Important:
        return 0;
    case ButtonStyle::Primary:
    case ButtonStyle::Outline:
        return 1;
    case ButtonStyle::Danger:
        return 3;
    case ButtonStyle::Secondary:
    case ButtonStyle::Link:
    case ButtonStyle::Text:
    case ButtonStyle::Native:
        break;
    }
    return 2;
}

QColor grey(int n)
{
    return QColor(n, n, n);
}

bool isLightTheme()
{
    return RAppTheme::instance()->currentTheme() == LightTheme;
}

} // namespace

RPushButton::RPushButton(ButtonStyle style, QWidget* parent)
    : QPushButton(parent)
{
    init(style);
}

RPushButton::RPushButton(const QString& text, ButtonStyle style, QWidget* parent)
    : QPushButton(parent)
{
    init(style);
    setText(text);
}

RPushButton::RPushButton(const QString& text, QWidget* parent)
    : RPushButton(text, ButtonStyle::Primary, parent)
{ }

RPushButton::RPushButton(QWidget* parent)
    : RPushButton(ButtonStyle::Primary, parent)
{ }

void RPushButton::init(ButtonStyle style)
{
    setFlat(true);
    setAttribute(Qt::WA_StyledBackground, false);
    setAttribute(Qt::WA_Hover, true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    applyFixedStyleSheet();
    m_style = style;
    // Scaled once here and truncated to whole pixels: a ratio of 1.5 gives a radius of 6. A later
    // setCornerRadius takes its value unscaled.
    m_cornerRadius = int(4 * DPIRatio());
    m_showBorder = false;
    // A Native button starts with its colour fields unset, since QPushButton paints it without
    // them. Switching it to another style fills them through setButtonStyle.
    if (m_style != ButtonStyle::Native)
        applyTheme();
    // Every switch re-themes, a Native button's too.
    connect(RAppTheme::instance(), &RAppTheme::themeChanged, this, [this] { applyTheme(); });
}

void RPushButton::applyFixedStyleSheet()
{
    if (styleSheet() != kFixedStyleSheet)
        setStyleSheet(kFixedStyleSheet);
}

void RPushButton::updateStyleSheet()
{
    applyFixedStyleSheet();
    // The sheet is normally in place already, so the call above does nothing and this is what
    // makes changed colours, radius or border visible.
    update();
}

void RPushButton::setButtonStyle(ButtonStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    applyTheme();
}

void RPushButton::setImportant()
{
    setButtonStyle(ButtonStyle::Important);
}

void RPushButton::setPrimary()
{
    setButtonStyle(ButtonStyle::Primary);
}

void RPushButton::setSecondary()
{
    setButtonStyle(ButtonStyle::Secondary);
}

void RPushButton::setDanger()
{
    setButtonStyle(ButtonStyle::Danger);
}

void RPushButton::setLink()
{
    setButtonStyle(ButtonStyle::Link);
}

void RPushButton::setTextStyle()
{
    setButtonStyle(ButtonStyle::Text);
}

void RPushButton::setOutline()
{
    setButtonStyle(ButtonStyle::Outline);
}

ButtonStyle RPushButton::buttonStyle() const
{
    return m_style;
}

bool RPushButton::showBorder() const
{
    return m_showBorder;
}

int RPushButton::cornerRadius() const
{
    return m_cornerRadius;
}

QColor RPushButton::backgroundColor() const
{
    return m_background;
}

QColor RPushButton::textColor() const
{
    return m_text;
}

QColor RPushButton::borderColor() const
{
    return m_border;
}

void RPushButton::setBackgroundColor(const QColor& color)
{
    if (color == m_background)
        return;
    const RAppTheme* theme = RAppTheme::instance();
    m_background = color;
    // The hover and pressed shades are stored together with the background because paintEvent just
    // picks a field. Changing m_background alone would leave the old shades showing under the
    // pointer.
    m_hoverBackground = theme->hoverColor(color, true);
    m_pressedBackground = theme->pressedColor(color, true);
    m_customColors = true;
    updateStyleSheet();
}

void RPushButton::setTextColor(const QColor& color)
{
    if (color == m_text)
        return;
    m_text = color;
    // One flag covers all five colours: after setting just the text colour, a theme switch leaves
    // the background and border as they are too.
    m_customColors = true;
    updateStyleSheet();
}

void RPushButton::setBorderColor(const QColor& color)
{
    if (color == m_border)
        return;
    m_border = color;
    m_customColors = true;
    updateStyleSheet();
}

void RPushButton::setCustomColors(
    const QColor& background, const QColor& text, const QColor& border)
{
    const RAppTheme* theme = RAppTheme::instance();
    m_background = background;
    m_hoverBackground = theme->hoverColor(background, true);
    m_pressedBackground = theme->pressedColor(background, true);
    m_text = text;
    m_border = border;
    m_customColors = true;
    updateStyleSheet();
}

void RPushButton::setCornerRadius(int radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    updateStyleSheet();
}

void RPushButton::setShowBorder(bool show)
{
    if (show == m_showBorder)
        return;
    m_showBorder = show;
    updateStyleSheet();
}

void RPushButton::set_show_border(bool show)
{
    setShowBorder(show);
}

void RPushButton::set_qss_property(const QString& name, const QString& value)
{
    // Kept in a local because property() and setProperty() take a raw pointer, which must stay
    // valid through both calls.
    const QByteArray key = name.toUtf8();
    // A property that was never set reads as an empty string, so giving it an empty value returns
    // here without creating it.
    if (property(key.constData()).toString() == value)
        return;
    setProperty(key.constData(), value);
    update();
}

void RPushButton::applyTheme()
{
    if (m_customColors)
        return;
    const ButtonColors colors = RAppTheme::instance()->buttonColors(buttonKind(m_style));
    m_background = colors.background;
    m_text = colors.text;
    m_border = colors.border;
    m_hoverBackground = colors.hoverBackground;
    m_pressedBackground = colors.pressedBackground;
    if (m_style == ButtonStyle::Outline) {
        const bool light = isLightTheme();
        // Outline replaces all five colours just taken from the theme. At rest paintEvent draws no
        // fill for this style, so whatever lies behind the button shows through inside the border.
        m_background = Qt::transparent;
        m_border = grey(light ? 128 : 160);
        m_text = grey(light ? 64 : 220);
        m_hoverBackground = grey(light ? 240 : 40);
        m_pressedBackground = grey(light ? 220 : 60);
        m_showBorder = true;
    }
    updateStyleSheet();
}

void RPushButton::paintEvent(QPaintEvent* event)
{
    if (m_style == ButtonStyle::Native) {
        QPushButton::paintEvent(event);
        return;
    }

    const bool link = m_style == ButtonStyle::Link;
    QColor fill = m_background;
    QColor text = m_text;
    QColor border = m_border;
    // The states are tested in order of precedence: disabled beats pressed, and pressed beats
    // hovered. The overrides go to local copies, so the stored colours are intact when the state
    // ends.
    if (!isEnabled()) {
        fill = m_background.darker(120);
        fill.setAlpha(180);
        text = QColor(136, 136, 136);
        border = QColor(170, 170, 170);
    } else if (m_pressed) {
        fill = m_pressedBackground;
        // Link gets no filled shape below, so the state colour goes to its text; otherwise a press
        // would not show.
        if (link)
            text = m_pressedBackground;
    } else if (m_hovered) {
        fill = m_hoverBackground;
        if (link)
            text = m_hoverBackground;
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF whole(rect());
    // A pen is centred on its path, so a one pixel border needs the path half a pixel inside the
    // edge. On a button 100 wide the path runs from 0.5 to 99.5 and the stroke covers 0 to 1 and
    // 99 to 100, whole pixels that stay inside the widget.
    const QRectF inset = whole.adjusted(0.5, 0.5, -0.5, -0.5);
    auto fillShape = [&](const QColor& color) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(whole, m_cornerRadius, m_cornerRadius);
    };
    auto strokeShape = [&](const QColor& color) {
        painter.setPen(QPen(color, m_borderWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inset, m_cornerRadius, m_cornerRadius);
    };

    switch (m_style) {
    case ButtonStyle::Important:
    case ButtonStyle::Primary:
    case ButtonStyle::Secondary:
    case ButtonStyle::Danger:
        fillShape(fill);
        if (m_showBorder)
            strokeShape(border);
        break;
    case ButtonStyle::Outline:
        if (m_pressed || m_hovered)
            fillShape(fill);
        // Hover is tested on its own here, so a button pressed under the pointer keeps the strong
        // hover outline while its fill changes to the pressed shade.
        if (m_hovered)
            strokeShape(isLightTheme() ? QColor(10, 10, 10) : QColor(Qt::white));
        else
            strokeShape(border);
        break;
    case ButtonStyle::Link:
    case ButtonStyle::Text:
    case ButtonStyle::Native:
        break;
    }

    const QString label = this->text();
    if (label.isEmpty())
        return;
    const bool plain = link || m_style == ButtonStyle::Text;
    painter.setPen(text);
    painter.drawText(plain ? rect() : rect().adjusted(5, 5, -5, -5), Qt::AlignCenter, label);

    if (link && m_hovered) {
        // The underline is placed from the measured text because the label is drawn centred. In a
        // button of 100 by 30 with text 60 by 16, it starts at x 20, is 60 wide and lies at y 23,
        // just under the text's box, which spans 7 to 23.
        const QRect bounds = QFontMetrics(font()).boundingRect(label);
        painter.fillRect(QRect((width() - bounds.width()) / 2, (bounds.height() + height()) / 2,
                             bounds.width(), 1),
            text);
    }
}

void RPushButton::enterEvent(QEvent* event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void RPushButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void RPushButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    QPushButton::mousePressEvent(event);
}

void RPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        update();
    }
    // The base class emits clicked() from here, so connected slots run inside this call. The
    // pressed flag is already cleared by then, and no member is touched afterwards.
    QPushButton::mouseReleaseEvent(event);
}

void RPushButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QPushButton::changeEvent(event);
}

void RPushButton::resizeEvent(QResizeEvent* event)
{
    update();
    QPushButton::resizeEvent(event);
}
