/*
 * Shows a message with an icon, a text and buttons, and reports the user's answer. The
 * ShowMessageBox functions go through run, which creates a box, has it filled by ShowMessageOK,
 * ShowMessageYesNo or ShowMessageOKCancel, and blocks in exec until it ends. Those three fill the
 * box but do not show it. Button answers and clicked links reach the same callback and the same
 * signal, through onAnswer and onLink.
 */
#include "shell/rmessagebox.h"

#include "shell/rtitlebar.h"
#include "widgets/rpanel.h"
#include "widgets/uiscale.h"

#include <QLabel>

namespace {

// The kind becomes part of a resource name, so it must match an existing icon: "info" selects
// msg_info_icon.svg.
QString iconSheet(const char* kind)
{
    return QStringLiteral("border-image:url(:/Skin/MsgBox/msg_%1_icon.svg);")
        .arg(QLatin1String(kind));
}

} // namespace

RMessageBox::RMessageBox(QWidget* parent)
    : RBaseDialog(parent)
{
    setMinEnable(false);
    setMaxEnable(false);
    setShowIcon(false);
    // The base width is 480 * 0.8 = 384 pixels, which a DPI ratio of 1.5 turns into 576.
    setMinimumWidth(int(480 * 0.8 * DPIRatio()));
    setHideInTaskbar(true);
    setAlwaysOnTheTop(true);
    setObjectName(QStringLiteral("MessageBoxPanel"));

    m_iconLabel = new QLabel;
    m_iconLabel->setFixedSize(DPIScaled(48), DPIScaled(48));
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_textLabel = new QLabel;
    m_textLabel->setObjectName(QStringLiteral("MsgBoxLable"));
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_textLabel->setWordWrap(true);
    m_textLabel->setOpenExternalLinks(true);

    auto* content = new RPanel(Vertical);
    content->setContentsMargins(DPIScaled(20), DPIScaled(10), DPIScaled(20), DPIScaled(20));
    auto* row = new RPanel(Horizontal);
    row->setMarginAndSpaceing(DPIScaled(20), DPIScaled(20));
    row->setContentsMargins(DPIScaled(5), DPIScaled(20), DPIScaled(5), DPIScaled(5));
    row->addWidget(m_iconLabel);
    row->addWidget(m_textLabel);
    content->addWidget(row);
    setContentWidget(content);

    connect(this, &RBaseDialog::onBtnClick, this, &RMessageBox::onAnswer);
    connect(m_textLabel, &QLabel::linkActivated, this, &RMessageBox::onLink);
}

void RMessageBox::onAnswer(int result)
{
    // Only the sign of the result counts for the signal: negative means "no", zero and above "ok".
    emit signal_click(result < 0 ? QStringLiteral("no") : QStringLiteral("ok"));
    // Calling an empty std::function would throw, and a box created without run has no callback.
    if (m_callback)
        m_callback("ok");
}

// QLabel emits linkActivated only while it does not open links itself, so this runs only after
// setOpenExternalLinks(false). The callback gets the link as UTF-8.
void RMessageBox::onLink(const QString& link)
{
    if (m_callback)
        m_callback(link.toUtf8().toStdString());
    emit signal_click(link);
}

void RMessageBox::ShowMessageOK(const QString& title, const QString& text, bool error)
{
    m_iconLabel->setStyleSheet(iconSheet(error ? "error" : "info"));
    setBtns(DialogButton::OkButton, -1, -1, -1);
    m_textLabel->setText(text);
    setTitle(title);
    m_textLabel->adjustSize();
}

void RMessageBox::ShowMessageYesNo(const QString& title, const QString& text, bool okCancel)
{
    m_iconLabel->setStyleSheet(iconSheet("question"));
    m_textLabel->setText(text);
    setTitle(title);
    m_textLabel->adjustSize();
    setBtns(okCancel ? DialogButton::OkCancelButtons : DialogButton::YesNoButtons, -1, -1, -1);
}

void RMessageBox::ShowMessageOKCancel(const QString& title, const QString& text)
{
    ShowMessageYesNo(title, text, true);
}

int RMessageBox::run(std::function<void(RMessageBox*)> prepare,
    std::function<void(const std::string&)> fn, bool linksToCallback)
{
    auto* box = new RMessageBox(nullptr);
    // Noted before the move, after which the state of fn is no longer specified.
    const bool hasCallback = bool(fn);
    box->m_callback = std::move(fn);
    // The box must survive its own closing, since it is still used after exec; deleteLater below
    // is what frees it.
    box->setDestoryOnClose(false);
    // With a callback, links go to it instead of opening externally. When linksToCallback is
    // false, the constructor's setting stays and links open externally even if a callback is
    // given.
    if (linksToCallback)
        box->m_textLabel->setOpenExternalLinks(!hasCallback);
    // Called before run returns, so the callers' lambdas may capture their title and text by
    // reference.
    prepare(box);
    const int result = box->exec();
    // Deletion waits for the event loop, so events and slots still under way for the box do not
    // meet a destroyed object.
    box->deleteLater();
    return result;
}

void RMessageBox::ShowMessageBoxError(
    const QString& title, const QString& text, std::function<void(const std::string&)> fn)
{
    run([&](RMessageBox* box) { box->ShowMessageOK(title, text, true); }, std::move(fn), true);
}

void RMessageBox::ShowMessageBoxInfo(
    const QString& title, const QString& text, std::function<void(const std::string&)> fn)
{
    run([&](RMessageBox* box) { box->ShowMessageOK(title, text, false); }, std::move(fn), true);
}

int RMessageBox::ShowMessageBoxOkCancel(
    const QString& title, const QString& text, std::function<void(const std::string&)> fn)
{
    // The false keeps links opening externally, so here the callback hears only of button answers.
    return run(
        [&](RMessageBox* box) { box->ShowMessageOKCancel(title, text); }, std::move(fn), false);
}

int RMessageBox::ShowMessageBoxQuesion(
    const QString& title, const QString& text, std::function<void(const std::string&)> fn)
{
    return run(
        [&](RMessageBox* box) { box->ShowMessageYesNo(title, text, false); }, std::move(fn), true);
}
