/*
 * Shows a field of icon, text and arrow labels and places a separate pop-up panel beside it on a
 * left press. The full text stays in m_text, and what the label shows is elided from it again at
 * each change of text or size. The panel is created when the first content widget is given; until
 * then presses do nothing. Its m_showing flag decides whether a press opens or closes it.
 */
#include "widgets/controls/rdropdownlist.h"

#include "widgets/controls/rdropdownlistpoppanel.h"
#include "widgets/uiscale.h"

#include <QBoxLayout>
#include <QDebug>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// A failed load returns the null image, which leaves the label empty. The aspect ratio is kept, so
// a 36 x 18 image in an 18 x 18 label is drawn 18 x 9.
QPixmap imageFor(const QString& path, const QSize& size)
{
    const QPixmap image(path);
    if (image.isNull()) {
        qWarning() << "RDropDownList can not load image:" << path;
        return image;
    }
    return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

RDropDownList::RDropDownList(QWidget* parent)
    : RWidget(parent)
{
    QBoxLayout* layout = getBoxLayout(Qt::Horizontal);
    const int margin = DPIScaled(2);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(DPIScaled(5));

    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(DPIScaled(18), DPIScaled(18));
    m_textLabel = new QLabel(this);
    // A label's minimum size is its whole text; ignored, the field can
    // shrink and the text is elided to what is left.
    m_textLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_arrowLabel = new QLabel(this);
    m_arrowLabel->setFixedSize(DPIScaled(15), DPIScaled(15));

    layout->addWidget(m_iconLabel);
    layout->addSpacing(DPIScaled(2));
    layout->addWidget(m_textLabel);
    layout->addSpacing(DPIScaled(2));
    layout->addWidget(m_arrowLabel);
    layout->addSpacing(DPIScaled(5));

    m_iconLabel->hide();
    setLastIcon(QStringLiteral(":/Skin/Control/flag_arrow_down_0.png"));
}

void RDropDownList::setText(const QString& text)
{
    m_text = text.trimmed();
    showElided();
}

QString RDropDownList::getText() const
{
    return m_text;
}

void RDropDownList::showElided()
{
    // Elides from m_text and not from the shown string, so a field made wider gets its hidden
    // letters back.
    m_textLabel->setText(
        m_textLabel->fontMetrics().elidedText(m_text, Qt::ElideMiddle, m_textLabel->width()));
}

void RDropDownList::setIcon(const QString& path)
{
    m_iconLabel->show();
    // The label's size was fixed in the constructor, so the image can be scaled before the first
    // show.
    m_iconLabel->setPixmap(imageFor(path, m_iconLabel->size()));
}

void RDropDownList::setLastIcon(const QString& path)
{
    if (path.isEmpty()) {
        m_arrowLabel->hide();
        return;
    }
    m_arrowLabel->show();
    m_arrowLabel->setPixmap(imageFor(path, m_arrowLabel->size()));
}

void RDropDownList::setBackgroundColor(const QColor& color, int radius)
{
    setStyleSheet(
        QStringLiteral("RDropDownList{background-color:rgba(%1,%2,%3,%4);border-radius:%5px;}"
                       "QLabel,QLineEdit{border:none;background-color:transparent;}")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(QString::number(color.alpha() / 255.0, 'g', 6))
            .arg(radius));
}

void RDropDownList::setDropDownPanel(QWidget* widget)
{
    if (!widget)
        return;
    if (!m_popPanel) {
        m_popPanel = new RDropDownListPopPanel(this);
        m_popPanel->hide();
    }
    // m_content is a QPointer, so a previous widget that has been deleted reads as null and is
    // skipped.
    if (m_content && m_content != widget) {
        m_popPanel->m_layout->removeWidget(m_content);
        m_content->hide();
    }
    // Worked out before m_content is overwritten. Giving the same widget again only takes over its
    // current size and shows it, without adding it to the panel twice.
    const bool again = m_content == widget;
    m_content = widget;
    m_popPanel->setFixedSize(widget->size());
    if (!again)
        m_popPanel->setDropDownPanel(widget);
    // A widget taken out before and given again was hidden then.
    widget->setVisible(true);
}

void RDropDownList::setShowInTop(bool top)
{
    m_showInTop = top;
}

void RDropDownList::setActionCheckable(bool checkable)
{
    m_actionCheckable = checkable;
}

void RDropDownList::hidePopup()
{
    if (!m_popPanel)
        return;
    m_popPanel->hide();
    // Cleared along with hiding, since the next press reads this flag to choose between opening
    // and closing.
    m_popPanel->m_showing = false;
}

void RDropDownList::mousePressEvent(QMouseEvent* event)
{
    // QWidget's default double-click handler calls this function too; the type check drops that
    // event, so a double click doesn't count as two presses.
    if (event->type() != QEvent::MouseButtonPress || event->button() != Qt::LeftButton)
        return;
    if (!m_popPanel)
        return;
    if (m_popPanel->m_showing) {
        hidePopup();
    } else {
        QPoint at = mapToGlobal(QPoint(0, 0));
        // For a field 30 high whose top is at 200 on the screen, a panel 150 high opens at 230, or
        // at 50 when shown above.
        at.ry() += m_showInTop ? -m_popPanel->height() : height();
        m_popPanel->move(at);
        m_popPanel->show();
    }
    emit signalPopup();
}

void RDropDownList::resizeEvent(QResizeEvent*)
{
    showElided();
}

void RDropDownList::paintEvent(QPaintEvent* event)
{
    RWidget::paintEvent(event);
    // With a styled background Qt has drawn the sheet's background before
    // this; a second one would double a translucent colour.
    if (!testAttribute(Qt::WA_StyledBackground)) {
        // A QWidget subclass doesn't draw its style sheet background by itself; PE_Widget asks the
        // style to do it.
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
}
