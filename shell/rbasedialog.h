#pragma once

#include "reelkit_export.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractAnimation;
class QGridLayout;
class QHBoxLayout;
class QHotkey;
class QKeySequence;
class QLayout;
class QPushButton;
class QVBoxLayout;
class RPanel;
class RPushButton;
class RTitleBar;

// The standard buttons a dialog's footer shows (setBtns).
enum class DialogButton : int
{
    NoButtons = 0, // no footer
    OkButton = 1, // OK, captioned "Ok"
    CloseButton = 2, // OK, captioned "Close"
    OkCancelButtons = 3,
    YesNoButtons = 4,
};

// The window-corner preferences of Windows 11's window manager.
enum class CornerPreference : int
{
    Default = 0,
    DoNotRound = 1,
    Round = 2,
    RoundSmall = 3,
};

// The frameless, themed base of the library's dialogs and of the host
// programs' own: an RTitleBar (minimise and close, no maximise) over a
// centre panel for the content, a footer with a row for the caller's
// buttons and five standard buttons (OK, Cancel, Yes, No, Reset; setBtns
// chooses which show), a bottom strip, a drop shadow and rounded corners.
// A new dialog shows no footer until setBtns.
//
// Footer clicks give one of three results: OK and Yes 1, Cancel and No -1
// (onBtnClick and btn_click), Reset only onResetClick. exec() returns 1
// after OK or Yes and 0 after Cancel, No or a close from the title bar
// (reject() leaves the result at 0). OK and Yes call done(1) and then
// accept(), so accepted() and finished() are emitted twice for them. The
// ignore flags keep OK/Yes or Cancel/No from ending the dialog; their
// signals still come.
//
// The dialog's colours are copied from the theme when it is made: a theme
// switch does not re-colour it (make dialogs after the switch). Its title
// bar consumes the dialog's resize and window-state events, so a derived
// dialog's resizeEvent and changeEvent do not see them (its layout still
// resizes). The geometry is saved through the application object under the
// geometry key on every footer click and on close (nothing with an empty
// key or before the application-data config exists). The user drags the
// dialog by its title bar, and by its surface once setCanMoveable(true).
// Hot keys made with addHotKey live as long as the dialog. GUI thread only.
class REELKIT_EXPORT RBaseDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RBaseDialog(QWidget* parent = nullptr);
    ~RBaseDialog() override;

    // The title bar's title, after two blanks.
    void setTitle(const QString& title);
    void setIcon(const QPixmap& icon);
    void setShowIcon(bool show);
    void setMinEnable(bool enable);
    void setMaxEnable(bool enable);
    void setCloseEnable(bool enable);
    void hideTitle();
    void showTitle();
    void setShowTitleBar(bool show);
    RTitleBar* getTitleBar();
    QWidget* getCenterPanel();
    RPanel* getFooterPanel();

    // Gives the centre panel the layout; when it has one already, warns
    // "CenterPanel had a layout." and the old one stays.
    void setContentLayout(QLayout* layout);
    // Adds the widget to the centre panel's layout, made (without margins)
    // when there is none.
    void setContentWidget(QWidget* widget);
    // A new layout on the centre panel.
    QGridLayout* getDiaglogGridLayout();
    QHBoxLayout* getDiaglogHLayout(int spacing);
    QVBoxLayout* getDiaglogVLayout(int spacing);

    // Appends to the footer's row (a button without object name is named
    // "BtnDialog"); the caller connects its clicks.
    void addBtn(QPushButton* button);
    void addBtnSpace(int spacing);
    void addWidget(QWidget* widget);
    void addLeftBottomWidget(QWidget* widget);

    // Shows the standard buttons of `kind` (any other value: the footer
    // without buttons); a width, height or spacing above 0 is set on the
    // four buttons (unscaled) and the footer.
    void setBtns(DialogButton kind, int width = -1, int height = -1, int spacing = -1);
    // 0 OK, 1 Cancel, 2 Yes, 3 No; anything else null.
    RPushButton* getBtn(int index);
    void setShowReset(bool show);
    void setOKButtonIgnorAccept(bool ignore);
    void setCancelButtonIgnorAccept(bool ignore);
    // On: only the centre panel. Off: the title bar and the footer of `kind`.
    void setFullScreen(bool on, DialogButton kind);
    void setResizable(bool resizable);
    void setDestoryOnClose(bool destroy);

    // Each sets the whole set of window flags from both switches (which
    // hides a visible dialog, as any flag change does).
    void setAlwaysOnTheTop(bool onTop);
    void setHideInTaskbar(bool hide);
    void setShowInTaskbar(bool show);
    void setCanMoveable(bool movable);
    bool useSavedGeometry();

    // A global hot key registered at once, owned by the dialog and released
    // with it; registration failures are the hot key's own business.
    QHotkey* addHotKey(const QKeySequence& sequence, QObject* receiver, const char* slot);
    QHotkey* addHotKey(const QString& sequence, std::function<void()> fn);

    // Calls fn after ms milliseconds, unless the dialog is gone by then.
    void delayRun(int ms, std::function<void()> fn);
    void showAndRaise();
    // The sheets from the colours copied at construction.
    void applyTheme();
    // Painted over the outer panel's background, scaled to it, inside its
    // rounded corners.
    void setBackgroundImage(const QImage& image);

    // Re-translates the standard captions ("Close" becomes "Ok" again).
    virtual void update_ui_text();

signals:
    void onMinWnd(bool bMin);
    void onBtnClick(int result);
    void onResetClick();
    void onActive(bool active);

protected:
    virtual void btn_click(int result);
    virtual void setHotKey();
    void enableRoundedCorners(CornerPreference preference);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

    // Set by derived dialogs: the key the geometry is saved under (empty:
    // none), whether they restore it, an animation stopped on close, and a
    // background image.
    QString m_geometryKey;
    int m_lastResult = 0;
    bool m_useSavedGeometry = false;
    QAbstractAnimation* m_animation = nullptr;
    QImage m_backgroundImage;

private slots:
    void btnClick();

private:
    void updateWindowFlags();

    bool m_alwaysOnTop = true;
    bool m_hiddenFromTaskbar = false;
    bool m_okIgnoresAccept = false;
    bool m_cancelIgnoresReject = false;
    RTitleBar* m_titleBar = nullptr;
    QWidget* m_outerPanel = nullptr;
    QWidget* m_centerPanel = nullptr;
    QWidget* m_bottomStrip = nullptr;
    QVBoxLayout* m_innerLayout = nullptr;
    RPanel* m_footerPanel = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    RPushButton* m_okButton = nullptr;
    RPushButton* m_cancelButton = nullptr;
    RPushButton* m_yesButton = nullptr;
    RPushButton* m_noButton = nullptr;
    RPushButton* m_resetButton = nullptr;
    QPoint m_dragOrigin;
    QPoint m_dragCurrent;
    bool m_dragging = false;
    bool m_movable = false;
    // Guarded: a caller may delete a hot key it was given.
    QList<QPointer<QHotkey>> m_hotkeys;
    QColor m_background;
    QColor m_border;
    QColor m_innerPanel;
    QColor m_text;
    QColor m_shadow;
    double m_radius = 0;
};
