#include "widgets/controls/riconeditor.h"

#include "widgets/controls/riconbutton.h"
#include "widgets/uiscale.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

const QColor kPlaceholderGrey(128, 128, 128);

} // namespace

RIconEditor::RIconEditor(QWidget* parent, int)
    : RWidget(parent)
    , m_iconSize(DPIScaled(18), DPIScaled(18))
{
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QStringLiteral("RIconEditor {   border: none;   background-color: transparent;}"));
    QBoxLayout* layout = getBoxLayout(Qt::Horizontal);

    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setMinimumHeight(DPIScaled(25));
    m_lineEdit->setReadOnly(true);
    m_lineEdit->setObjectName(QStringLiteral("IconEditorLineEdit"));
    m_lineEdit->setStyleSheet(QStringLiteral(
        "border-top-right-radius:0px;border-bottom-left-radius:0px;border-top-left-radius:0px;"
        "border-bottom-right-radius:0px;"));
    applyPlaceholderColour();

    m_button = new RIconButton(this);
    m_button->setFixedSize(DPIScaled(22), DPIScaled(22));
    m_button->setIconSize(m_iconSize);
    m_button->setStyleSheet(QStringLiteral(
        "RIconButton{border-radius: 0px; border:none;}RIconButton:hover{ border:none;}"));

    layout->addSpacing(0);
    layout->addWidget(m_lineEdit);
    layout->addWidget(m_button);
    layout->addSpacing(0);
    connect(m_button, &QPushButton::clicked, this, &RIconEditor::signalBtnClicked);
    m_lineEdit->installEventFilter(this);
}

QString RIconEditor::getText() const
{
    return m_lineEdit->text();
}

void RIconEditor::setText(const QString& text)
{
    m_lineEdit->setText(text);
    m_lineEdit->setCursorPosition(0);
}

void RIconEditor::setReadOnly(bool readOnly)
{
    m_lineEdit->setReadOnly(readOnly);
}

void RIconEditor::setPlaceholderText(const QString& text)
{
    applyPlaceholderColour();
    m_lineEdit->setPlaceholderText(text);
}

void RIconEditor::setIcon(const QString& normal, const QString& hover, const QString& disabled)
{
    m_button->setImage(normal, hover, disabled, m_iconSize, 0);
}

void RIconEditor::applyPlaceholderColour()
{
    QPalette palette = m_lineEdit->palette();
    if (palette.color(QPalette::Active, QPalette::PlaceholderText) == kPlaceholderGrey
        && palette.color(QPalette::Inactive, QPalette::PlaceholderText) == kPlaceholderGrey
        && palette.color(QPalette::Disabled, QPalette::PlaceholderText) == kPlaceholderGrey)
        return; // already grey: setting it again would only report another change
    palette.setColor(QPalette::PlaceholderText, kPlaceholderGrey);
    m_lineEdit->setPalette(palette);
}

bool RIconEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineEdit) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
                emit signalBtnClicked();
                return true;
            }
            break;
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
            // A sheet that colours line edits gives the placeholder the text
            // colour whenever it polishes the edit, which it does after the
            // Polish event has passed this filter: the palette it sets is
            // what comes through here.
            applyPlaceholderColour();
            break;
        default:
            break;
        }
    }
    return RWidget::eventFilter(watched, event);
}

void RIconEditor::showEvent(QShowEvent* event)
{
    RWidget::showEvent(event);
    // Never below the minimum editor's own result: a layout that sizes the
    // editor by its hint (which follows the line edit's fixed height) would
    // otherwise shrink it by 2 pixels at every show.
    const int lineHeight = qMax(height() - 2, DPIScaled(25) - 2);
    m_lineEdit->setFixedHeight(lineHeight);
    m_button->setFixedSize(DPIScaled(22), lineHeight);
}
