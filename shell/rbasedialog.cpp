/*
 * Builds a frameless dialog from stacked parts, title bar, centre panel, footer and bottom strip,
 * inside an outer panel that carries the rounded background. The constructor creates every
 * standard button hidden, and setBtns later chooses which ones and whether the footer show. Clicks
 * on the five standard buttons meet in btnClick, which tells them apart by sender, ends the dialog
 * unless an ignore flag is set, notifies the signal and the virtual hook, and saves the geometry.
 * Colours are copied into members first and turned into style sheets by applyTheme. Window flags
 * are rebuilt from two switches by updateWindowFlags, so those switches must be changed through
 * their setters.
 */
#include "shell/rbasedialog.h"

#include "foundation/sysinfo.h"
#include "platform/windowcorners.h"
#include "shell/qhotkey.h"
#include "shell/rapplication.h"
#include "shell/rtitlebar.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/rapptheme.h"
#include "widgets/rpanel.h"
#include "widgets/rvboxlayout.h"
#include "widgets/uiscale.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Setting a style sheet makes Qt restyle the widget and its children even when the text is the
// same, so an unchanged sheet is skipped.
void setSheet(QWidget* widget, const QString& sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

// Does nothing when the program runs with an application object other than RApplication.
void saveWindowSize(const QString& key, QWidget* dialog)
{
    if (auto* app = qobject_cast<RApplication*>(QCoreApplication::instance()))
        app->SaveWinSize(key, dialog);
}

} // namespace

RBaseDialog::RBaseDialog(QWidget* parent)
    : QDialog(parent)
    , m_radius(8 * DPIRatio())
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_StyledBackground, true);
    setSizeGripEnabled(false);
    setMouseTracking(false);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(QApplication::windowIcon());
    // Before Windows 11 the corners are rounded by the style sheet, which needs a translucent
    // window to leave the area outside the curve empty. From Windows 11 on the window manager
    // rounds an opaque window. enableRoundedCorners makes the same choice again.
    setAttribute(Qt::WA_TranslucentBackground, !isWindows11OrGreater());
    setWindowFlag(Qt::FramelessWindowHint, true);

    auto* ownLayout = new QVBoxLayout(this);
    ownLayout->setSpacing(0);
    ownLayout->setContentsMargins(0, 0, 0, 0);
    m_outerPanel = new QWidget(this);
    m_outerPanel->setObjectName(QStringLiteral("DialogPanelOuter"));
    m_outerPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ownLayout->addWidget(m_outerPanel);
    m_innerLayout = new QVBoxLayout(m_outerPanel);
    m_innerLayout->setSpacing(0);
    // Half the corner radius keeps the square inner panels away from the curve: at a scale of 1.5
    // the radius is 12 and the margin 6.
    const int margin = int(m_radius / 2);
    m_innerLayout->setContentsMargins(margin, margin, margin, margin);

    m_titleBar = new RTitleBar(this, this);
    m_titleBar->setTranslucentBackground(true);

    m_centerPanel = new QWidget(this);
    m_centerPanel->setObjectName(QStringLiteral("DialogPanel"));
    m_centerPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_footerPanel = new RPanel(Horizontal, this);
    m_footerPanel->setObjectName(QStringLiteral("DialogPanel"));
    m_footerPanel->setFixedHeight(DPIScaled(40));
    m_footerPanel->setContentsMargins(DPIScaled(10), DPIScaled(15), DPIScaled(10), DPIScaled(1));
    m_bottomStrip = new QWidget(this);
    m_bottomStrip->setObjectName(QStringLiteral("DialogPanel"));
    m_bottomStrip->setFixedHeight(DPIScaled(18));

    // tr() gets a variable here, which Qt's lupdate tool cannot collect. The same captions stand
    // as literals in update_ui_text, and those supply the translation entries, so a new button
    // needs its literal there too.
    const auto makeButton = [this](const char* caption, ButtonStyle style, int width) {
        auto* button = new RPushButton(tr(caption), this);
        button->setButtonStyle(style);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setFixedSize(DPIScaled(width), DPIScaled(25));
        return button;
    };
    m_okButton = makeButton("Ok", ButtonStyle::Primary, 100);
    m_cancelButton = makeButton("Cancel", ButtonStyle::Secondary, 100);
    m_yesButton = makeButton("Yes", ButtonStyle::Primary, 100);
    m_noButton = makeButton("No", ButtonStyle::Secondary, 100);
    m_resetButton = makeButton("Reset", ButtonStyle::Primary, 120);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setContentsMargins(0, 0, 0, 0);

    // The accepting button of each pair stands right of its rejecting one.
    m_footerPanel->addSpacing(DPIScaled(10));
    // The callers' row comes before the stretch, which pushes it to the left and the standard
    // buttons to the right.
    m_footerPanel->addLayout(m_buttonRow);
    m_footerPanel->addStretch();
    m_footerPanel->addWidget(m_cancelButton);
    m_footerPanel->addSpacing(DPIScaled(10));
    m_footerPanel->addWidget(m_noButton);
    m_footerPanel->addSpacing(DPIScaled(10));
    m_footerPanel->addWidget(m_okButton);
    m_footerPanel->addSpacing(DPIScaled(10));
    m_footerPanel->addWidget(m_yesButton);
    m_footerPanel->addSpacing(DPIScaled(10));

    for (RPushButton* button :
        { m_okButton, m_cancelButton, m_yesButton, m_noButton, m_resetButton })
        connect(button, &QPushButton::clicked, this, &RBaseDialog::btnClick);
    // Reset sits in the callers' row, ahead of whatever they add later, and therefore at the
    // footer's left.
    addBtn(m_resetButton);

    m_innerLayout->addWidget(m_titleBar);
    m_innerLayout->addWidget(m_centerPanel);
    m_innerLayout->addWidget(m_footerPanel);
    m_innerLayout->addWidget(m_bottomStrip);
    const DialogColors colors = RAppTheme::instance()->dialogColors();
    m_background = colors.background;
    m_border = colors.border;
    m_innerPanel = colors.panelBackground;
    m_text = colors.text;
    m_shadow = colors.shadow;

    // Replaces the flags set so far with the full set. Since m_alwaysOnTop starts true, a new
    // dialog stays above other windows until setAlwaysOnTheTop(false).
    updateWindowFlags();
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_titleBar->setCanMin(true);
    m_titleBar->setCanClose(true);
    m_titleBar->setCanMax(false);
    m_titleBar->setShowIcon(true);

    // Hidden explicitly, so showing the dialog does not bring these children up with it. Reset
    // needs both setShowReset(true) and a visible footer to appear.
    for (QWidget* hidden : { static_cast<QWidget*>(m_bottomStrip),
             static_cast<QWidget*>(m_okButton), static_cast<QWidget*>(m_cancelButton),
             static_cast<QWidget*>(m_yesButton), static_cast<QWidget*>(m_noButton),
             static_cast<QWidget*>(m_footerPanel), static_cast<QWidget*>(m_resetButton) })
        hidden->hide();

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(10 * DPIRatio());
    shadow->setColor(QColor(0, 0, 0, 50));
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);

    // Must follow the creation of the panels and the copying of the colours, since it uses both.
    applyTheme();
    m_outerPanel->installEventFilter(this);
}

RBaseDialog::~RBaseDialog()
{
    // Entries the caller has deleted read as null and are skipped. The rest are also children of
    // the dialog, so they are destroyed with it even if no event loop is left to run the deferred
    // deletion.
    for (const QPointer<QHotkey>& hotkey : qAsConst(m_hotkeys)) {
        if (hotkey) {
            hotkey->resetShortcut();
            hotkey->deleteLater();
        }
    }
    m_hotkeys.clear();
}

void RBaseDialog::setTitle(const QString& title)
{
    m_titleBar->setTitle(QStringLiteral("  ") + title, true);
}

void RBaseDialog::setIcon(const QPixmap& icon)
{
    m_titleBar->setIcon(icon);
}

void RBaseDialog::setShowIcon(bool show)
{
    m_titleBar->setShowIcon(show);
}

void RBaseDialog::setMinEnable(bool enable)
{
    m_titleBar->setCanMin(enable);
}

void RBaseDialog::setMaxEnable(bool enable)
{
    m_titleBar->setCanMax(enable);
}

void RBaseDialog::setCloseEnable(bool enable)
{
    m_titleBar->setCanClose(enable);
}

void RBaseDialog::hideTitle()
{
    m_titleBar->hide();
}

void RBaseDialog::showTitle()
{
    m_titleBar->show();
}

void RBaseDialog::setShowTitleBar(bool show)
{
    m_titleBar->setVisible(show);
}

RTitleBar* RBaseDialog::getTitleBar()
{
    return m_titleBar;
}

QWidget* RBaseDialog::getCenterPanel()
{
    return m_centerPanel;
}

RPanel* RBaseDialog::getFooterPanel()
{
    return m_footerPanel;
}

void RBaseDialog::setContentLayout(QLayout* layout)
{
    // Qt refuses a second layout on a widget, so in this case the passed layout is not installed
    // and stays the caller's to delete.
    if (m_centerPanel->layout())
        qWarning() << "CenterPanel had a layout.";
    m_centerPanel->setLayout(layout);
}

void RBaseDialog::setContentWidget(QWidget* widget)
{
    // An existing layout is reused, whoever installed it, so repeated calls add widgets to the
    // same layout in call order.
    if (!m_centerPanel->layout())
        new RVBoxLayout(m_centerPanel);
    m_centerPanel->layout()->addWidget(widget);
}

// This getter and the next two create a layout on each call. Use one of them, once, while the
// centre panel has no layout: Qt does not install a second one, and widgets added to it would not
// be arranged.
QGridLayout* RBaseDialog::getDiaglogGridLayout()
{
    return new QGridLayout(m_centerPanel);
}

QHBoxLayout* RBaseDialog::getDiaglogHLayout(int spacing)
{
    auto* layout = new QHBoxLayout(m_centerPanel);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout* RBaseDialog::getDiaglogVLayout(int spacing)
{
    auto* layout = new QVBoxLayout(m_centerPanel);
    layout->setSpacing(spacing);
    return layout;
}

void RBaseDialog::addBtn(QPushButton* button)
{
    if (!button)
        return;
    // A name the caller has chosen is kept, so style sheet selectors written for it still match.
    if (button->objectName().isEmpty())
        button->setObjectName(QStringLiteral("BtnDialog"));
    m_buttonRow->addWidget(button);
}

void RBaseDialog::addBtnSpace(int spacing)
{
    m_buttonRow->addSpacing(spacing);
}

void RBaseDialog::addWidget(QWidget* widget)
{
    if (widget)
        m_buttonRow->addWidget(widget);
}

void RBaseDialog::addLeftBottomWidget(QWidget* widget)
{
    // The callers' row already lies at the footer's left, so no separate place is needed.
    addWidget(widget);
}

void RBaseDialog::setBtns(DialogButton kind, int width, int height, int spacing)
{
    // Starts from none of the four, so calls can follow one another in any order. Reset is left as
    // setShowReset put it.
    for (RPushButton* button : { m_okButton, m_cancelButton, m_yesButton, m_noButton })
        button->hide();
    // Hiding the footer also hides what lies inside it, including Reset and the buttons callers
    // have added.
    const bool footer = kind != DialogButton::NoButtons;
    m_footerPanel->setVisible(footer);
    m_bottomStrip->setVisible(footer);
    switch (kind) {
    case DialogButton::OkButton:
        m_okButton->setText(tr("Ok"));
        m_okButton->show();
        break;
    case DialogButton::CloseButton:
        m_okButton->setText(tr("Close"));
        m_okButton->show();
        break;
    case DialogButton::OkCancelButtons:
        m_okButton->show();
        m_cancelButton->show();
        break;
    case DialogButton::YesNoButtons:
        m_yesButton->show();
        m_noButton->show();
        break;
    default:
        break;
    }
    if (!footer)
        return;
    // Sizes go to the hidden buttons too and last until changed: setBtns(OkButton, 80) followed by
    // setBtns(YesNoButtons) shows Yes and No 80 wide.
    for (RPushButton* button : { m_okButton, m_cancelButton, m_yesButton, m_noButton }) {
        if (width > 0)
            button->setFixedWidth(width);
        if (height > 0)
            button->setFixedHeight(height);
    }
    if (spacing > 0)
        m_footerPanel->setMarginAndSpaceing(spacing, spacing);
}

RPushButton* RBaseDialog::getBtn(int index)
{
    switch (index) {
    case 0:
        return m_okButton;
    case 1:
        return m_cancelButton;
    case 2:
        return m_yesButton;
    case 3:
        return m_noButton;
    default:
        return nullptr;
    }
}

void RBaseDialog::setShowReset(bool show)
{
    m_resetButton->setVisible(show);
}

void RBaseDialog::setOKButtonIgnorAccept(bool ignore)
{
    m_okIgnoresAccept = ignore;
}

void RBaseDialog::setCancelButtonIgnorAccept(bool ignore)
{
    m_cancelIgnoresReject = ignore;
}

void RBaseDialog::setFullScreen(bool on, DialogButton kind)
{
    // Just the parts inside the dialog change here. The window's own size and state stay as they
    // are, so filling the screen is up to the caller.
    if (on) {
        m_innerLayout->setContentsMargins(0, 0, 0, 0);
        for (QWidget* part : { static_cast<QWidget*>(m_titleBar), static_cast<QWidget*>(m_okButton),
                 static_cast<QWidget*>(m_cancelButton), static_cast<QWidget*>(m_yesButton),
                 static_cast<QWidget*>(m_noButton), static_cast<QWidget*>(m_footerPanel),
                 static_cast<QWidget*>(m_bottomStrip) })
            part->hide();
        return;
    }
    m_titleBar->show();
    const int margin = int(DPIRatio());
    m_innerLayout->setContentsMargins(margin, margin, margin, margin);
    // The -1 arguments leave the button sizes and footer spacing from earlier setBtns calls in
    // place.
    setBtns(kind, -1, -1, -1);
}

void RBaseDialog::setResizable(bool resizable)
{
    setSizeGripEnabled(resizable);
}

void RBaseDialog::setDestoryOnClose(bool destroy)
{
    setAttribute(Qt::WA_DeleteOnClose, destroy);
}

void RBaseDialog::updateWindowFlags()
{
    // Built from nothing each time, so a flag set elsewhere with setWindowFlag is lost at the next
    // call. Qt::Tool is what keeps the window off the taskbar.
    Qt::WindowFlags flags = Qt::FramelessWindowHint;
    flags |= m_hiddenFromTaskbar ? Qt::Tool : Qt::Dialog;
    if (m_alwaysOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
}

void RBaseDialog::setAlwaysOnTheTop(bool onTop)
{
    m_alwaysOnTop = onTop;
    updateWindowFlags();
}

void RBaseDialog::setHideInTaskbar(bool hide)
{
    m_hiddenFromTaskbar = hide;
    updateWindowFlags();
}

void RBaseDialog::setShowInTaskbar(bool show)
{
    setHideInTaskbar(!show);
}

void RBaseDialog::setCanMoveable(bool movable)
{
    m_movable = movable;
}

bool RBaseDialog::useSavedGeometry()
{
    // Reports the member a derived dialog sets; the base class itself restores no geometry.
    return m_useSavedGeometry;
}

QHotkey* RBaseDialog::addHotKey(const QKeySequence& sequence, QObject* receiver, const char* slot)
{
    auto* hotkey = new QHotkey(sequence, true, this);
    // The slot is a string made with the SLOT() macro. With a null receiver or slot the hot key is
    // still created, and the caller can connect to the returned object.
    if (receiver && slot)
        connect(hotkey, SIGNAL(activated()), receiver, slot);
    m_hotkeys.append(hotkey);
    return hotkey;
}

QHotkey* RBaseDialog::addHotKey(const QString& sequence, std::function<void()> fn)
{
    // NativeText reads the key names as the user's language and platform show them, not in the
    // portable form.
    auto* hotkey = new QHotkey(QKeySequence(sequence, QKeySequence::NativeText), true, this);
    // An empty std::function would throw when called, so it is not connected. The hot key is its
    // own context object, which ends the connection when it is deleted.
    if (fn)
        connect(hotkey, &QHotkey::activated, hotkey, std::move(fn));
    m_hotkeys.append(hotkey);
    return hotkey;
}

void RBaseDialog::delayRun(int ms, std::function<void()> fn)
{
    if (fn)
        QTimer::singleShot(ms, this, std::move(fn));
}

void RBaseDialog::showAndRaise()
{
    show();
    raise();
}

void RBaseDialog::applyTheme()
{
    // The centre panel, footer and bottom strip share the object name DialogPanel, so the one rule
    // in the dialog's sheet reaches all three. The RBaseDialog selector matches derived classes as
    // well. The radius is already scaled: 8 at a scale of 1.25 is written as 10px.
    m_footerPanel->setBackgroundColor(m_background, StateNormal, true);
    const QString radius = QString::number(m_radius, 'g');
    setSheet(this,
        QStringLiteral("RBaseDialog {   background-color: %1;   border-radius: %2px;   color: "
                       "%3;}#DialogPanel {   background-color: %4;   border: none;   color: %3;}")
            .arg(m_background.name(), radius, m_text.name(), m_background.name()));
    setSheet(m_outerPanel,
        QStringLiteral("#DialogPanelOuter {   background-color: %1;   border-top-left-radius: "
                       "%2px;   border-top-right-radius: %3px;   border-bottom-left-radius: %4px; "
                       "  border-bottom-right-radius: %5px;   color: %6;}")
            .arg(m_background.name(), radius, radius, radius, radius, m_text.name()));
    enableRoundedCorners(m_radius > 0 ? CornerPreference::Round : CornerPreference::DoNotRound);
}

void RBaseDialog::setBackgroundImage(const QImage& image)
{
    m_backgroundImage = image;
    // The image is painted by eventFilter on the outer panel, so that is the widget to repaint.
    // Code that assigns m_backgroundImage directly has to request this update itself.
    m_outerPanel->update();
}

void RBaseDialog::update_ui_text()
{
    m_okButton->setText(tr("Ok"));
    m_cancelButton->setText(tr("Cancel"));
    m_yesButton->setText(tr("Yes"));
    m_noButton->setText(tr("No"));
    m_resetButton->setText(tr("Reset"));
}

void RBaseDialog::btn_click(int result)
{
    // A hook for derived dialogs, called by btnClick right after onBtnClick for the accepting and
    // rejecting buttons.
    Q_UNUSED(result)
}

void RBaseDialog::setHotKey() { }

void RBaseDialog::enableRoundedCorners(CornerPreference preference)
{
    if (!isWindows11OrGreater()) {
        setAttribute(Qt::WA_TranslucentBackground, true);
        return;
    }
    setAttribute(Qt::WA_TranslucentBackground, false);
    // Unlike winId(), internalWinId() does not create the native window; it gives zero until one
    // exists, and then no preference is sent.
    if (internalWinId())
        reelkit::platform::setWindowCornerPreference(quintptr(internalWinId()), int(preference));
}

void RBaseDialog::btnClick()
{
    auto* sender = qobject_cast<QPushButton*>(this->sender());
    // The dialog is already hidden with its result set when onBtnClick and btn_click run, unless
    // the ignore flag is on. Handlers must not delete the dialog directly, because this function
    // goes on using it; deleteLater() works.
    if (sender && (sender == m_okButton || sender == m_yesButton)) {
        m_lastResult = 1;
        if (!m_okIgnoresAccept)
            done(1);
        emit onBtnClick(1);
        btn_click(1);
        if (!m_okIgnoresAccept)
            accept();
    } else if (sender && (sender == m_cancelButton || sender == m_noButton)) {
        // Handlers see -1, but the final result is 0: done(-1) emits finished(-1), the handlers
        // run, then reject() emits rejected() and finished(0). exec() returns only after this slot
        // has unwound, so it reads the 0.
        m_lastResult = -1;
        if (!m_cancelIgnoresReject)
            done(-1);
        emit onBtnClick(-1);
        btn_click(-1);
        if (!m_cancelIgnoresReject)
            reject();
    } else {
        m_lastResult = 0;
        // Reset leaves the dialog open and does not call btn_click.
        if (sender == m_resetButton) {
            emit onResetClick();
        } else {
            close();
            btn_click(0);
            emit onBtnClick(0);
        }
    }
    // Reached by each branch, also when the dialog stays open. With delete-on-close set Qt defers
    // the deletion to the event loop, so the object still exists at this point.
    saveWindowSize(m_geometryKey, this);
}

bool RBaseDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Qt fills the styled background before it delivers the paint event, so the image lands over
    // that background and beneath the child widgets, which are painted later. The block ends the
    // painter before the event goes on to the panel.
    if (watched == m_outerPanel && event->type() == QEvent::Paint && !m_backgroundImage.isNull()) {
        QPainter painter(m_outerPanel);
        painter.setRenderHint(QPainter::Antialiasing);
        const int radius = DPIScaled(8);
        QPainterPath clip;
        clip.addRoundedRect(m_outerPanel->rect(), radius, radius);
        painter.setClipPath(clip);
        // The image is stretched to the panel without keeping its proportions, and is scaled
        // afresh at each paint.
        painter.drawImage(m_outerPanel->rect(),
            m_backgroundImage.scaled(
                m_outerPanel->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return QDialog::eventFilter(watched, event);
}

void RBaseDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        // Kept in global coordinates, because local ones shift as the window moves under the
        // pointer.
        m_dragOrigin = event->globalPos();
        m_dragging = true;
    }
    QDialog::mousePressEvent(event);
}

void RBaseDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_movable && m_dragging) {
        // Each move applies the distance since the last one and then advances the origin. From
        // (100,100) to (107,103) the dialog moves by (7,3), and (107,103) becomes the new origin.
        // Mouse tracking is off, so moves arrive only while a button is held.
        m_dragCurrent = event->globalPos();
        move(pos() + (m_dragCurrent - m_dragOrigin));
        m_dragOrigin = m_dragCurrent;
    }
    QDialog::mouseMoveEvent(event);
}

void RBaseDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of any button ends the drag, even if the left one is still down.
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void RBaseDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
}

void RBaseDialog::closeEvent(QCloseEvent* event)
{
    // m_animation is a plain pointer, so a derived dialog must keep it valid, or set it to null,
    // for as long as the dialog can be closed.
    if (m_animation && m_animation->state() == QAbstractAnimation::Running)
        m_animation->stop();
    saveWindowSize(m_geometryKey, this);
    // Accepted without QDialog's handling (which would reject): a dialog
    // closed from its title bar keeps its result.
    event->accept();
}

void RBaseDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setAttribute(Qt::WA_Mapped);
}

bool RBaseDialog::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    // Returning false hands the native message on to Qt's normal processing. A derived dialog that
    // wants to consume one overrides this and returns true.
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(result)
    return false;
}
