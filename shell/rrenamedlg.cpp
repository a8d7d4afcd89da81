/*
 * Lays out the rename dialog and hands the edited text back; it neither checks nor stores the
 * name.
 */
#include "shell/rrenamedlg.h"

#include "widgets/controls/rlineedit.h"
#include "widgets/rpanel.h"
#include "widgets/uiscale.h"

#include <QLabel>
#include <QVBoxLayout>

RRenameDlg::RRenameDlg(const QString& name, QWidget* parent)
    : RBaseDialog(parent)
{
    setTitle(tr("Rename Project Name"));
    setMinimumSize(int(380 * DPIRatio() * Ratio()), int(180 * DPIRatio() * Ratio()));
    setMinEnable(false);
    setMaxEnable(false);

    const int gap = int(10 * DPIRatio());
    auto* panel = new RPanel(Vertical);
    panel->setMarginAndSpaceing(gap, gap);
    panel->setContentsMargins(gap, gap, gap, gap);
    m_tipLabel = new QLabel(tr("Rename your project"));
    m_tipLabel->setStyleSheet(QStringLiteral("color:#EFEFEF;"));
    m_tipLabel->setWordWrap(true);
    // The label wraps but its height is fixed, so a tip set through setRenameTip() has to be short
    // enough to fit.
    m_tipLabel->setFixedHeight(int(25 * DPIRatio()));
    m_nameEdit = new RLineEdit(name);
    m_nameEdit->setStyleSheet(QStringLiteral("color:rgb(22,22,22);"));
    panel->addWidget(m_tipLabel);
    panel->addWidget(m_nameEdit);
    auto* layout = new QVBoxLayout;
    layout->addWidget(panel);
    setContentLayout(layout);

    setContentsMargins(0, 0, 0, 0);
    setBtns(DialogButton::OkCancelButtons, -1, -1, -1);
}

QString RRenameDlg::getName()
{
    // An emptied edit gives an empty string even after OK, so the caller decides whether the name
    // is acceptable.
    return m_nameEdit->text();
}

void RRenameDlg::setRenameTip(const QString& tip)
{
    m_tipLabel->setText(tip);
}
