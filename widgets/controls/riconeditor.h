#pragma once

#include "reelkit_export.h"
#include "widgets/rwidget.h"

#include <QSize>

class QLineEdit;
class RIconButton;

// One field with a button: a read-only line edit (object name
// "IconEditorLineEdit") and an RIconButton beside it. The button's click and
// Return in the line edit (not the keypad's Enter) emit signalBtnClicked().
//
// At every show the line edit takes the editor's height less 2, but never
// less than the height the editor has at its minimum, so an editor that a
// layout sizes by its own hint keeps its height from show to show; the
// button is 22 (scaled) wide and as high as the line edit.
class REELKIT_EXPORT RIconEditor : public RWidget
{
    Q_OBJECT

public:
    // The integer is not used.
    explicit RIconEditor(QWidget* parent = nullptr, int unused = 0);

    QString getText() const;
    // Shows the text with the cursor at its start, so a long path shows its
    // beginning.
    void setText(const QString& text);
    void setReadOnly(bool readOnly);
    // The placeholder is grey (128,128,128), also under a style sheet that
    // colours line edits.
    void setPlaceholderText(const QString& text);
    void setIcon(const QString& normal, const QString& hover, const QString& disabled);

signals:
    // Declared for derived classes and hosts; the editor itself never emits it.
    void signalTextChanged(QString txt);
    void signalBtnClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    QLineEdit* m_lineEdit = nullptr;
    RIconButton* m_button = nullptr;
    QSize m_iconSize;

private:
    void applyPlaceholderColour();
};
