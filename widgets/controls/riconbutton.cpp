/*
 * Paints a state picture on top of a push button. setImage fills three pixmaps, the enter, leave
 * and show events choose one through m_pictureState, and paintEvent draws it.
 */
#include "widgets/controls/riconbutton.h"

#include "foundation/imageutils.h"

#include <QPainter>
#include <QStyle>

RIconButton::RIconButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setStyleSheet(QStringLiteral("RIconButton{border:none;}"));
    setFlat(true);
    setAttribute(Qt::WA_StyledBackground, true);
}

RIconButton::RIconButton(QWidget* parent)
    : RIconButton(QString(), parent)
{ }

void RIconButton::setImage(const QString& normal, const QString& hover, const QString& disabled,
    const QSize& size, double angle)
{
    m_pictureSize = size;
    const QString paths[3]
        = { normal, hover.isEmpty() ? normal : hover, disabled.isEmpty() ? normal : disabled };
    // The order of the paths must match the Picture values, which index m_pictures.
    for (int i = 0; i < 3; ++i) {
        m_pictures[i] = angle != 0 ? scale_and_rotate_image(paths[i], size, angle)
                                   : scale_image(paths[i], size);
    }
    // Without this the old picture would stay until something else caused a repaint.
    update();
}

void RIconButton::setImage(const QString& normal, const QString& hover, const QSize& size)
{
    setImage(normal, hover, QString(), size, 0);
}

void RIconButton::setImage(const QString& normal, const QSize& size)
{
    setImage(normal, QString(), QString(), size, 0);
}

void RIconButton::setPropertyQss(const char* name, const QVariant& value)
{
    setProperty(name, value);
    style()->unpolish(this);
    style()->polish(this);
}

void RIconButton::enterEvent(QEvent* event)
{
    if (isEnabled()) {
        m_pictureState = Hover;
        update();
        QPushButton::enterEvent(event);
    } else {
        m_pictureState = Disabled;
    }
}

void RIconButton::leaveEvent(QEvent* event)
{
    if (isEnabled()) {
        m_pictureState = Normal;
        update();
        QPushButton::leaveEvent(event);
    } else {
        m_pictureState = Disabled;
    }
}

void RIconButton::showEvent(QShowEvent* event)
{
    // Catches a button disabled before it was shown, which has had no pointer event to set the
    // state.
    if (!isEnabled())
        m_pictureState = Disabled;
    QPushButton::showEvent(event);
}

void RIconButton::paintEvent(QPaintEvent* event)
{
    // The base paints first, so the picture lies over its background and text.
    QPushButton::paintEvent(event);
    const QPixmap& picture = m_pictures[m_pictureState];
    // Until setImage has loaded something, the button is just the plain push button.
    if (picture.isNull())
        return;
    QPainter painter(this);
    // An 18 pixel wide picture size in a 22 pixel wide button starts at x = 2.
    painter.drawPixmap(
        (width() - m_pictureSize.width()) / 2, (height() - m_pictureSize.height()) / 2, picture);
}
