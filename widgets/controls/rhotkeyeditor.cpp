#include "widgets/controls/rhotkeyeditor.h"

#include "widgets/controls/hotkeyrule_p.h"

#include <QKeyEvent>

RHotKeyEditor::RHotKeyEditor(QWidget* parent)
    : QLineEdit(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void RHotKeyEditor::set_hot_key(const QKeySequence& sequence)
{
    m_sequence = sequence;
    setText(sequence.toString(QKeySequence::PortableText));
}

void RHotKeyEditor::set_hot_key(const QString& text)
{
    set_hot_key(QKeySequence::fromString(text, QKeySequence::PortableText));
}

QKeySequence RHotKeyEditor::get_hot_key() const
{
    return m_sequence;
}

QString RHotKeyEditor::get_hot_key_str() const
{
    return m_sequence.toString(QKeySequence::PortableText);
}

bool RHotKeyEditor::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken from the window's shortcuts, so that the press comes here.
        // Repeats of the combination are kept too: holding it down must not
        // fire the shortcut either.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!reelkit::hotKeyForPress(key->key(), key->modifiers(), false).isEmpty()) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void RHotKeyEditor::keyPressEvent(QKeyEvent* event)
{
    // The line edit's own editing is not used: every press stays here.
    event->accept();
    const QKeySequence sequence
        = reelkit::hotKeyForPress(event->key(), event->modifiers(), event->isAutoRepeat());
    if (sequence.isEmpty())
        return;
    m_lastKey = sequence[0];
    set_hot_key(sequence);
}

void RHotKeyEditor::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}
