/*
 * Joins a line edit and a button into one bordered field for picking a path. m_path holds the full
 * path while the line edit shows a copy elided to the present width, so the text is set again on
 * resize and on show. The button's signal leads to choose(), which opens the dialog, stores the
 * answer through setText and emits folderSelected.
 */
#include "widgets/controls/rfoldertextedit.h"

#include "widgets/controls/riconbutton.h"
#include "widgets/filedialogs.h"
#include "widgets/uiscale.h"
#include "widgets/uiutils.h"

#include <QDir>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The right border is left out here and the left one in the button's look, so the two read as a
// single frame.
const char kLineEditLook[] = "QLineEdit {"
                             " border-top: 1px solid #CCCCCC; border-left: 1px solid #CCCCCC;"
                             " border-bottom: 1px solid #CCCCCC; border-right: none;"
                             " border-top-left-radius: 4px; border-bottom-left-radius: 4px;"
                             " border-top-right-radius: 0px; border-bottom-right-radius: 0px;"
                             " padding: 1px 3px; background-color: #FFFFFF;"
                             "}"
                             "QLineEdit:hover, QLineEdit:focus {"
                             " border-top: 1px solid #CCCCCC; border-left: 1px solid #CCCCCC;"
                             " border-bottom: 1px solid #CCCCCC; border-right: none;"
                             "}";

const char kButtonBorders[] = " border-top: 1px solid #CCCCCC; border-right: 1px solid #CCCCCC;"
                              " border-bottom: 1px solid #CCCCCC; border-left: none;";

// The focus variant does not repeat the borders in the hover rule; those of the base rule still
// apply there.
QString buttonLook(bool focusVariant)
{
    const QString borders = QString::fromLatin1(kButtonBorders);
    return QStringLiteral("QPushButton {") + borders
        + QStringLiteral(" border-top-right-radius: 4px; border-bottom-right-radius: 4px;"
                         " border-top-left-radius: 0px; border-bottom-left-radius: 0px;"
                         " background-color: #FFFFFF; padding: 1px 6px; min-width: 24px;"
                         "}"
                         "QPushButton:hover {")
        + (focusVariant ? QString() : borders)
        + QStringLiteral(" background-color: #F5F5F5;"
                         "}"
                         "QPushButton:pressed { background-color: #E5E5E5; }");
}

int buttonWidth()
{
    // The cast drops the fraction: at a ratio of 1.25, 27.5 becomes 27.
    return int(22 * DPIRatio());
}

} // namespace

RFolderTextEdit::RFolderTextEdit(QWidget* parent, EditType type, int)
    : RIconEditor(parent, 0)
    , m_type(type)
{
    setAttribute(Qt::WA_StyledBackground, true);
    if (m_type == EditType::Folder) {
        setIcon(QStringLiteral(":/Skin/Control/folder_0.svg"),
            QStringLiteral(":/Skin/Control/folder_1.svg"), QString());
    } else {
        setIcon(QStringLiteral(":/Skin/Control/file_0.svg"),
            QStringLiteral(":/Skin/Control/file_1.svg"), QString());
    }
    // Replaces the sheet set by the base constructor, whose selector names RIconEditor.
    setStyleSheet(
        QStringLiteral("RFolderTextEdit {   border: none;   background-color: transparent;}"));
    applyUnifiedLook(false);
    connect(this, &RIconEditor::signalBtnClicked, this, &RFolderTextEdit::choose);
}

void RFolderTextEdit::applyUnifiedLook(bool focusVariant)
{
    // RIconButton derives from QPushButton, so this finds the editor's button and the QPushButton
    // selectors in the look match it.
    auto* button = findChild<QPushButton*>();
    if (!m_lineEdit || !button)
        return;
    m_lineEdit->setStyleSheet(QString::fromLatin1(kLineEditLook));
    button->setStyleSheet(buttonLook(focusVariant));
    m_lineEdit->setContentsMargins(0, 0, 0, 0);
    button->setContentsMargins(0, 0, 0, 0);
    // Must follow the new sheet, whose min-width would otherwise win.
    fixButtonWidth();
}

// The look's min-width (with its padding and border) sets the button's
// minimum width at every polish, above the fixed width it should keep.
void RFolderTextEdit::fixButtonWidth()
{
    m_button->setFixedWidth(buttonWidth());
}

int RFolderTextEdit::textWidth() const
{
    // The rectangle the line edit lays its text in, as its own painting
    // finds it, less its text margins and the 2 pixels it keeps each side.
    QStyleOptionFrame option;
    // The option is filled by hand because QLineEdit's own initStyleOption is protected.
    option.initFrom(m_lineEdit);
    option.rect = m_lineEdit->contentsRect();
    option.lineWidth = m_lineEdit->hasFrame()
        ? m_lineEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_lineEdit)
        : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (m_lineEdit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    const QRect contents
        = m_lineEdit->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_lineEdit);
    const QMargins margins = m_lineEdit->textMargins();
    // With contents 200 wide and no text margins, 196 pixels are left for the text.
    return contents.width() - margins.left() - margins.right() - 4;
}

// Stores the full path first and shows the elided form, so getText never returns shortened text.
// It does not emit folderSelected.
void RFolderTextEdit::setText(const QString& path)
{
    m_path = QDir::toNativeSeparators(path);
    // Qualified, since a plain setText here would call this function again without end.
    RIconEditor::setText(
        safeElidedText(m_lineEdit->fontMetrics(), m_path, Qt::ElideMiddle, textWidth()));
}

QString RFolderTextEdit::getText() const
{
    return m_path;
}

void RFolderTextEdit::setFileFilter(const QString& filter)
{
    m_filter = filter;
}

void RFolderTextEdit::setInitFolder(const QString& folder)
{
    m_initFolder = folder;
}

void RFolderTextEdit::setThemeColor(const QColor& color)
{
    m_themeColor = color;
    applyUnifiedLook(false);
}

void RFolderTextEdit::resizeEvent(QResizeEvent* event)
{
    RIconEditor::resizeEvent(event);
    // Elides from the full path, not from the shown text, so a wider field brings characters back.
    if (!m_path.isEmpty())
        setText(m_path);
}

void RFolderTextEdit::showEvent(QShowEvent* event)
{
    // The base class sizes the button and the line edit first; the text is fitted after that.
    RIconEditor::showEvent(event);
    setText(m_path);
    if (m_lineEdit->hasFocus()) {
        m_button->setStyleSheet(buttonLook(true));
        // The new sheet brings its min-width back, so the width is fixed again.
        fixButtonWidth();
    }
}

void RFolderTextEdit::choose()
{
    // The initial folder counts only until a path is set; after that the dialog starts from the
    // current path.
    const QString start = m_path.isEmpty() ? m_initFolder : m_path;
    const QString answer = m_type == EditType::Folder
        ? SelectDirectory(this, tr("Select a folder"), start)
        : OpenFileDlg(this, tr("Select a file"), start, m_filter, QStringLiteral("LastSelectDir"));
    // An empty answer keeps the earlier path and emits nothing.
    if (answer.isEmpty())
        return;
    setText(answer);
    // The signal carries the dialog's answer as returned, while getText gives it with native
    // separators.
    emit folderSelected(answer);
}
