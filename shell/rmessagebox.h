#pragma once

#include "reelkit_export.h"
#include "shell/rbasedialog.h"

#include <functional>
#include <string>

class QLabel;

// The library's modal message box: a 48-pixel icon and a word-wrapped
// message (rich text and links allowed) over the dialog base, shown through
// the four static calls, each of which blocks in the box's own event loop
// until it closes.
//
// The optional function receives "ok" once the box is answered, whatever
// the answer: the return value of the question calls (1 for OK or Yes, 0
// for Cancel, No or a close from the title bar) and signal_click ("ok" or
// "no") tell the answers apart. With a function, a click on a link of the
// message calls it with the link's target and emits signal_click(link)
// (the box stays open); without one the link opens in the system's browser.
// The OK/Cancel question always opens links in the browser.
class REELKIT_EXPORT RMessageBox : public RBaseDialog
{
    Q_OBJECT

public:
    explicit RMessageBox(QWidget* parent = nullptr);

    static void ShowMessageBoxError(const QString& title, const QString& text,
        std::function<void(const std::string&)> fn = nullptr);
    static void ShowMessageBoxInfo(const QString& title, const QString& text,
        std::function<void(const std::string&)> fn = nullptr);
    static int ShowMessageBoxOkCancel(const QString& title, const QString& text,
        std::function<void(const std::string&)> fn = nullptr);
    static int ShowMessageBoxQuesion(const QString& title, const QString& text,
        std::function<void(const std::string&)> fn = nullptr);

signals:
    void signal_click(QString click_text);

private:
    void ShowMessageOK(const QString& title, const QString& text, bool error);
    void ShowMessageYesNo(const QString& title, const QString& text, bool okCancel);
    void ShowMessageOKCancel(const QString& title, const QString& text);
    void onAnswer(int result);
    void onLink(const QString& link);
    // Made, shown modally and scheduled for deletion.
    static int run(std::function<void(RMessageBox*)> prepare,
        std::function<void(const std::string&)> fn, bool linksToCallback);

    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    std::function<void(const std::string&)> m_callback;
};
