#pragma once

#include "reelkit_export.h"
#include "shell/rbasedialog.h"

#include <QVariantMap>

class QLabel;
class RPanel;
class RProgressBar;
class RPushButton;

// A non-blocking progress window over the dialog base (titled "Importing
// media files..." unless given a title): a title line, a bar of 0-100, a
// count or percent line and a Cancel button that asks before it cancels.
// It has no parent whatever the constructor is given; exec() only shows
// it. Progress calls from other threads come through queued connections.
//
// With the percent shown, the line reads finished x 100 / total followed by
// "%" (integer division), and "0%" while the total is not above 0.
// Hiding the Cancel button makes the dialog 20 pixels lower, showing it
// again gives them back; a call that changes nothing changes no height.
class REELKIT_EXPORT RProgressDlg : public RBaseDialog
{
    Q_OBJECT

public:
    explicit RProgressDlg(QWidget* parent = nullptr);
    RProgressDlg(const QString& title, QWidget* parent = nullptr);

    // Closes the dialog and deletes it later; the pointer becomes null in
    // any case.
    static void hideDialog(RProgressDlg*& dlg);

    void setShowCancelButton(bool show);
    void setShowPercent(bool show);

signals:
    void cancelSignal();

public slots:
    // Asks whether to cancel; on Yes emits cancelSignal and closes.
    void cancelTask();
    void setProgressMax(int maxVal);
    void setProgressTitle(QString title2);
    void setProgressTitle(QString title2, int progress);
    // With a total other than 0: finished = progress, the bar at its share.
    void setProgressEx(int progress);
    void setProgress(double progress, double speed, double remaintime, QVariantMap tagData);
    void progress(int total, int finshed, int present, QString title = QString());
    // Shows the dialog and returns 0 at once.
    int exec() override;

private:
    void updateUI();

    RPanel* m_contentPanel = nullptr;
    RProgressBar* m_progressBar = nullptr;
    QLabel* m_countLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_spareLabel = nullptr;
    RPushButton* m_cancelButton = nullptr;
    int m_total = 100;
    int m_finished = 0;
    int m_present = 0;
    bool m_countMode = false;
    bool m_showPercent = false;
    bool m_cancelled = false;
};
