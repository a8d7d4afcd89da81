/*
 * Turns progress calls into a bar value and a line of text. The setters store the total, the
 * finished amount and a 0-100 share, and updateUI() then writes these to the widgets. The bar
 * shows the stored share while the percent line is worked out again from finished and total, so
 * the two can differ.
 */
#include "shell/rprogressdlg.h"

#include "shell/rmessagebox.h"
#include "widgets/controls/rprogressbar.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/rpanel.h"
#include "widgets/uiscale.h"

#include <QLabel>

namespace {

// What the Cancel button's row takes of the dialog's height.
constexpr int kCancelRowHeight = 20;

} // namespace

// The base gets a null parent, so no other widget deletes this dialog; its owner has to, as
// hideDialog() does.
RProgressDlg::RProgressDlg(QWidget* parent)
    : RBaseDialog(nullptr)
{
    Q_UNUSED(parent)
    setFixedSize(int(Ratio() * DPIScaled(440)), int(Ratio() * DPIScaled(186)));
    setMinEnable(false);
    setCloseEnable(false);
    setTitle(tr("Importing media files..."));

    m_progressBar = new RProgressBar;
    m_progressBar->setObjectName(QStringLiteral("progressBarForImport"));
    m_progressBar->setMaximumHeight(DPIScaled(15));
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(true);
    m_countLabel = new QLabel;
    m_countLabel->setObjectName(QStringLiteral("lbProgress"));
    m_countLabel->setMinimumWidth(int(DPIRatio() * (2 * DPIScaled(440) / 3)));
    m_countLabel->hide();
    m_titleLabel = new QLabel;
    m_titleLabel->setObjectName(QStringLiteral("lbProgress"));
    m_cancelButton = new RPushButton(tr("Cancel"), ButtonStyle::Secondary);
    m_cancelButton->setObjectName(QStringLiteral("BtnDialog"));
    m_cancelButton->setFixedSize(DPIScaled(100), DPIScaled(25));

    auto* inner = new RPanel(Vertical);
    inner->addStretch(1);
    inner->addWidget(m_titleLabel);
    inner->addSpacing(DPIScaled(10));
    inner->addWidget(m_progressBar);
    inner->addSpacing(DPIScaled(10));
    inner->addWidget(m_countLabel);
    inner->addStretch(1);
    m_spareLabel = new QLabel(inner);
    m_spareLabel->setObjectName(QStringLiteral("lbProgress"));
    m_spareLabel->hide();

    auto* buttonRow = new RPanel(Horizontal);
    buttonRow->setFixedHeight(DPIScaled(35));
    buttonRow->addStretch();
    buttonRow->addWidget(m_cancelButton);

    m_contentPanel = new RPanel(Vertical);
    m_contentPanel->setContentsMargins(DPIScaled(15), DPIScaled(10), DPIScaled(15), DPIScaled(10));
    m_contentPanel->addWidget(inner);
    m_contentPanel->addSpacing(DPIScaled(10));
    m_contentPanel->addWidget(buttonRow);
    setContentWidget(m_contentPanel);

    connect(m_cancelButton, &QPushButton::clicked, this, &RProgressDlg::cancelTask);
}

RProgressDlg::RProgressDlg(const QString& title, QWidget* parent)
    : RProgressDlg(parent)
{
    setTitle(title);
}

void RProgressDlg::hideDialog(RProgressDlg*& dlg)
{
    // Deletion waits for the event loop, so a slot triggered by the dialog itself can call this. A
    // second call with the same variable does nothing.
    if (dlg) {
        dlg->close();
        dlg->deleteLater();
    }
    dlg = nullptr;
}

void RProgressDlg::setShowCancelButton(bool show)
{
    // Tested with isHidden(): isVisible() is false until the dialog shows.
    if (show == !m_cancelButton->isHidden())
        return;
    m_cancelButton->setVisible(show);
    // The height is fixed, so hiding the button would not shrink the dialog by itself: 186 becomes
    // 166 here.
    setFixedHeight(height() + (show ? kCancelRowHeight : -kCancelRowHeight));
}

void RProgressDlg::setShowPercent(bool show)
{
    m_showPercent = show;
    m_countLabel->setVisible(show);
}

void RProgressDlg::cancelTask()
{
    // This blocks but runs an event loop, so queued progress calls still update the bar while the
    // user decides.
    if (RMessageBox::ShowMessageBoxQuesion(tr("Cancel"), tr("Do you want to cancel current task?"))
        != 1)
        return;
    m_cancelled = true;
    emit cancelSignal();
    accept();
}

void RProgressDlg::setProgressMax(int maxVal)
{
    m_total = maxVal;
}

void RProgressDlg::setProgressTitle(QString title2)
{
    m_titleLabel->setText(title2);
}

void RProgressDlg::setProgressTitle(QString title2, int progress)
{
    m_titleLabel->setText(title2);
    m_titleLabel->show();
    setProgressEx(progress);
}

void RProgressDlg::setProgressEx(int progress)
{
    // Guards the division; the old values stay. Dividing as double matters: 30 / 120 is 0 in int,
    // but here gives 0.25 and a bar at 25.
    if (m_total == 0)
        return;
    m_finished = progress;
    m_present = int(double(progress) / m_total * 100);
    updateUI();
}

void RProgressDlg::setProgress(
    double progress, double speed, double remaintime, QVariantMap tagData)
{
    Q_UNUSED(speed)
    Q_UNUSED(remaintime)
    Q_UNUSED(tagData)
    if (m_total == 0)
        return;
    // The finished amount loses its fraction, the bar's share does not: 2.5 of 4 stores 2 and sets
    // the bar to 62, while the percent line reads 50%.
    m_finished = int(progress);
    m_present = int(progress / m_total * 100);
    updateUI();
}

void RProgressDlg::progress(int total, int finshed, int present, QString title)
{
    m_countMode = true;
    // Replaces the total from setProgressMax(). The share is taken as given, not checked against
    // the other two numbers, and a call without a title clears the title line.
    m_total = total;
    m_finished = finshed;
    m_present = present;
    m_titleLabel->setText(title);
    updateUI();
}

int RProgressDlg::exec()
{
    show();
    return 0;
}

void RProgressDlg::updateUI()
{
    m_progressBar->setValue(m_present);
    // Widening to 64 bits comes before the multiplication, since 30,000,000 x 100 does not fit a
    // 32-bit int.
    if (m_showPercent) {
        // No share of a total that is not above 0 (and no division by it).
        const qint64 percent = m_total > 0 ? qint64(m_finished) * 100 / m_total : 0;
        m_countLabel->setText(QString::number(percent) + QLatin1Char('%'));
    } else {
        m_countLabel->setText(QStringLiteral("%1/%2").arg(m_finished).arg(m_total));
    }
}
