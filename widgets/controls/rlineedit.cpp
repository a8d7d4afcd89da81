/*
 * Gives a QLineEdit a fixed style sheet at construction; both constructors end up in the one that
 * applies it.
 */
#include "widgets/controls/rlineedit.h"

namespace {

// The state rules weigh the same, so where several match the later one wins. A focused field under
// the mouse takes the hover border #B0B0B0 but keeps the focus background #F8FBFF, as the hover
// rule sets none.
const char kLook[] = "RLineEdit {"
                     " border: 1px solid #E0E0E0;"
                     " border-radius: 4px;"
                     " background-color: #FEFEFE;"
                     " color: #333333;"
                     " selection-background-color: #4A90E2;"
                     " selection-color: #FFFFFF;"
                     "}"
                     "RLineEdit:focus {"
                     " border: 1px solid #4A90E2;"
                     " background-color: #F8FBFF;"
                     "}"
                     "RLineEdit:hover {"
                     " border: 1px solid #B0B0B0;"
                     "}"
                     "RLineEdit:disabled {"
                     " background-color: #F5F5F5;"
                     " color: #999999;"
                     " border: 1px solid #E8E8E8;"
                     "}";

} // namespace

RLineEdit::RLineEdit(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    setAttribute(Qt::WA_StyledBackground, true);
    setPlaceholderText(QString());
    setStyleSheet(QString::fromLatin1(kLook));
}

RLineEdit::RLineEdit(QWidget* parent)
    : RLineEdit(QString(), parent)
{ }
