#pragma once

#include "reelkit_export.h"
#include "shell/rbasedialog.h"

#include <QPointer>
#include <QString>

class QCloseEvent;
class QLabel;
class RPanel;
class RProgressBar;
class RPushButton;
class RSkeinDownload;

// A small dialog that downloads one file through a download task and shows
// its progress. It stays hidden until the task starts, then shows itself
// (with its own modal loop unless setIsModel(false)). On success it emits
// signalFinished(path) and closes and deletes itself; on failure it shows the
// error with a link to the URL for a manual download, emits signalError and
// stays open until the user closes it ("Close"), which emits signalClose.
// Cancel, Escape and the close button stop the task and emit signalClose;
// the old file at the target stays as it was.
//
// signalClose comes at most once, and never after signalFinished. A task
// that ends before it starts (stopped while it waited in the queue) leaves
// the dialog hidden; signalError still arrives, and the host may delete the
// dialog then.
class REELKIT_EXPORT RDownloadFileDlg : public RBaseDialog
{
    Q_OBJECT

public:
    // The dialog has no parent whatever `parent` is: it lives until it is
    // closed.
    explicit RDownloadFileDlg(const QString& title, QWidget* parent = nullptr);

    // Starts downloading url to path with that many connections (the task
    // may use fewer).
    void download(const QString& url, const QString& path, int threads);
    // Shown with its own modal loop (default) or as a modeless window.
    void setIsModel(bool modal);
    // Whether Cancel shows; the dialog is 20 pixels (scaled) lower without
    // it.
    void setShowCancelButton(bool show);
    void setShowPercent(bool show);

public slots:
    // Escape: the same as Cancel.
    void reject() override;

signals:
    void signalError(QString error);
    void signalFinished(QString downloadFile);
    void signalClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void setProgress(qlonglong total, qlonglong downloaded);
    void cancelDownload();
    void slotDownloadFinised();
    void slotDownloadError(QString error);
    void slotDownloadStart();
    void slotDownloadEnd();
    void slotDownloadfinishedSkei(QString download_file, QString error);

private:
    void updateUI();

    bool m_closed = false;
    QPointer<RSkeinDownload> m_task;
    RPanel* m_contentPanel = nullptr;
    RProgressBar* m_progressBar = nullptr;
    QLabel* m_percentLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    QLabel* m_spareLabel = nullptr;
    RPushButton* m_cancelButton = nullptr;
    bool m_showPercent = true;
    QString m_targetPath;
    QString m_url;
    bool m_modal = true;
};
