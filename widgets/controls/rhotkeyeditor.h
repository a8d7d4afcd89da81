#pragma once

#include "reelkit_export.h"

#include <QKeySequence>
#include <QLineEdit>

// A line edit that records one key combination (a key with the modifiers
// held) and shows it as portable text ("Ctrl+Shift+F"). It does not register
// the combination anywhere.
//
// While it has the focus, a combination it would record reaches it even
// when the window holds a shortcut for it. Plain Tab and Backtab still move
// the focus when another widget can take it (Ctrl+Tab records). Mouse
// presses are swallowed, but still give it the focus.
class REELKIT_EXPORT RHotKeyEditor : public QLineEdit
{
    Q_OBJECT

public:
    explicit RHotKeyEditor(QWidget* parent = nullptr);

    void set_hot_key(const QKeySequence& sequence);
    // Parsed as portable text.
    void set_hot_key(const QString& text);
    QKeySequence get_hot_key() const;
    QString get_hot_key_str() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QKeySequence m_sequence;
    int m_lastKey = 0;
};
