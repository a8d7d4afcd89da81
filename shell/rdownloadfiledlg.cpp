#include "shell/rdownloadfiledlg.h"

#include "net/rskeindownload.h"
#include "widgets/controls/rprogressbar.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/rpanel.h"
#include "widgets/uiscale.h"

#include <QCloseEvent>
#include <QDebug>
#include <QLabel>
#include <QMetaObject>
#include <QUrl>

namespace {

// What the Cancel button's row takes of the dialog's height.
constexpr int kCancelRowHeight = 20;

// The manual-download link. The URL goes into a single-quoted attribute:
// encoded, and with its quotes (legal in URLs) escaped so none ends the
// attribute early.
QString manualLink(const QString& url)
{
    QString href = QString::fromLatin1(QUrl(url).toEncoded());
    href.replace(QLatin1Char('\''), QLatin1String("%27"));
    return QStringLiteral("<a href='") + href + QStringLiteral("' >Here</a>");
}

} // namespace

RDownloadFileDlg::RDownloadFileDlg(const QString& title, QWidget* parent)
    : RBaseDialog(nullptr)
{
    Q_UNUSED(parent);
    setDestoryOnClose(true);
    setFixedSize(DPIScaled(500), DPIScaled(220));
    setMinEnable(false);
    setCloseEnable(false);
    setTitle(title);

    m_contentPanel = new RPanel(Vertical);
    m_contentPanel->setContentsMargins(DPIScaled(15), DPIScaled(10), DPIScaled(15), DPIScaled(10));

    auto* inner = new RPanel(Vertical);
    m_messageLabel = new QLabel;
    m_messageLabel->setObjectName(QStringLiteral("lbProgress"));
    m_messageLabel->setOpenExternalLinks(true);
    // The error text is longer than the dialog is wide: on one line it would
    // run past the edge and take the manual-download link with it.
    m_messageLabel->setWordWrap(true);
    m_progressBar = new RProgressBar;
    m_progressBar->setMaximumHeight(DPIScaled(15));
    m_progressBar->setRange(1, 100);
    m_progressBar->setTextVisible(true);
    m_percentLabel = new QLabel;
    m_percentLabel->setObjectName(QStringLiteral("lbProgress"));
    m_percentLabel->setMinimumWidth(int(DPIRatio() * (2 * int(500 * DPIRatio()) / 3)));
    inner->addStretch(1);
    inner->addWidget(m_messageLabel);
    inner->addWidget(m_progressBar);
    inner->addWidget(m_percentLabel);
    inner->addStretch(1);
    m_spareLabel = new QLabel(inner);
    m_spareLabel->setObjectName(QStringLiteral("lbProgress"));
    m_spareLabel->hide();

    auto* buttonRow = new RPanel(Horizontal);
    buttonRow->setFixedHeight(DPIScaled(35));
    m_cancelButton = new RPushButton(tr("Cancel"), ButtonStyle::Primary);
    m_cancelButton->setObjectName(QStringLiteral("BtnDialog"));
    m_cancelButton->setFixedSize(DPIScaled(100), DPIScaled(25));
    buttonRow->addStretch();
    buttonRow->addWidget(m_cancelButton);

    m_contentPanel->addWidget(inner);
    m_contentPanel->addSpacing(DPIScaled(10));
    m_contentPanel->addWidget(buttonRow);
    setContentWidget(m_contentPanel);

    connect(m_cancelButton, &QPushButton::clicked, this, &RDownloadFileDlg::cancelDownload);
}

void RDownloadFileDlg::download(const QString& url, const QString& path, int threads)
{
    m_targetPath = path;
    m_url = url;
    auto* task = new RSkeinDownload(url, path, nullptr);
    task->set_thread_count(threads);
    task->setAutoDelete(true);
    m_task = task;
    connect(task, &RSkeinDownload::signal_progress, this, &RDownloadFileDlg::setProgress,
        Qt::QueuedConnection);
    connect(task, &RSkeinDownload::signal_finished, this,
        &RDownloadFileDlg::slotDownloadfinishedSkei, Qt::QueuedConnection);
    connect(task, &RSkeinDownload::signal_start, this, &RDownloadFileDlg::slotDownloadStart);
    task->start();
}

void RDownloadFileDlg::setIsModel(bool modal)
{
    m_modal = modal;
}

void RDownloadFileDlg::setShowCancelButton(bool show)
{
    // Only a real change moves the height, so hiding twice takes the row's
    // height off once and showing gives it back. Tested with isHidden():
    // isVisible() is false until the dialog shows.
    if (show == !m_cancelButton->isHidden())
        return;
    m_cancelButton->setVisible(show);
    const int row = DPIScaled(kCancelRowHeight);
    setFixedHeight(height() + (show ? row : -row));
}

void RDownloadFileDlg::setShowPercent(bool show)
{
    m_showPercent = show;
    m_percentLabel->setVisible(show);
}

void RDownloadFileDlg::reject()
{
    cancelDownload();
}

void RDownloadFileDlg::updateUI()
{
    update();
}

void RDownloadFileDlg::slotDownloadStart()
{
    // The call runs after whatever is queued already: a download that ended
    // meanwhile has closed the dialog, which then stays closed.
    if (m_modal) {
        setModal(false);
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_closed)
                    exec();
            },
            Qt::QueuedConnection);
    } else {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_closed)
                    show();
            },
            Qt::QueuedConnection);
    }
}

void RDownloadFileDlg::setProgress(qlonglong total, qlonglong downloaded)
{
    if (total == 0)
        return;
    m_progressBar->setValue(int(float(downloaded) / float(total) * 100.0f));
}

void RDownloadFileDlg::slotDownloadfinishedSkei(QString download_file, QString error)
{
    Q_UNUSED(download_file);
    if (!error.isEmpty())
        slotDownloadError(error);
    else
        slotDownloadFinised();
}

void RDownloadFileDlg::slotDownloadFinised()
{
    emit signalFinished(m_targetPath);
    m_closed = true;
    close();
}

void RDownloadFileDlg::slotDownloadError(QString error)
{
    m_messageLabel->setText(tr("Failed to download,%1,you click %2 to download it manually.")
                                .arg(error.toHtmlEscaped(), manualLink(m_url)));
    qInfo() << "RDownloadFileDlg::slotDownloadError:" << error;
    m_cancelButton->setText(tr("Close"));
    emit signalError(error);
}

void RDownloadFileDlg::cancelDownload()
{
    if (m_task)
        m_task->stop();
    close();
}

void RDownloadFileDlg::closeEvent(QCloseEvent* event)
{
    if (!m_closed)
        emit signalClose();
    m_closed = true;
    RBaseDialog::closeEvent(event);
}

void RDownloadFileDlg::slotDownloadEnd()
{
    m_task = nullptr;
}
