#pragma once

#include "reelkit_export.h"
#include "shell/rbasedialog.h"

class QLabel;
class RLineEdit;

// Asks for a new project name: a tip line and an edit holding the current
// name, with OK and Cancel. The caller runs exec() and, after 1, reads
// getName(), which is the edit's text as typed (blanks kept).
class REELKIT_EXPORT RRenameDlg : public RBaseDialog
{
    Q_OBJECT

public:
    explicit RRenameDlg(const QString& name, QWidget* parent = nullptr);

    QString getName();
    void setRenameTip(const QString& tip);

private:
    QLabel* m_tipLabel = nullptr;
    RLineEdit* m_nameEdit = nullptr;
};
