#pragma once

#include "reelkit_export.h"
#include "widgets/rapptheme.h"
#include "widgets/rwidget.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>

class QLabel;
class QMenuBar;
class QToolBar;
class RIconButton;

// The custom title bar of the frameless windows (dialogs and the main
// window): an icon, a title at the left or a centred one, an optional menu
// bar and tool bar, and minimise, maximise, restore and close buttons. It
// drags its window, maximises it to the first screen's available area and
// restores it to a fixed normal rectangle (50, 100, 70 % of the desktop),
// toggles on a double-click while maximising is allowed, follows theme
// switches, and can turn for good into a plain tool strip whose window
// buttons do nothing.
//
// The bar watches its window through an event filter that consumes the
// window's resize events (the window's own resizeEvent never runs; its
// layout still resizes) and, while maximising is allowed, its window-state
// changes (the window's changeEvent does not see them).
//
// A bar made without a window logs so and builds no parts: every operation
// then skips what it would do to them, and dragging it emits windowMove
// with the distance instead of moving a window. A press of the left button
// on the bar is the bar's own: it does not reach the widgets under it, so
// a window that drags by its surface does not move a second time.
//
// GUI thread; setTitle and setCenterTitle may be called from any thread.
class REELKIT_EXPORT RTitleBar : public RWidget
{
    Q_OBJECT

public:
    RTitleBar(QWidget* window, QWidget* parent = nullptr);

    // The title label's text and, with win_title, the bar's own
    // windowTitle; from another thread the call is posted to the bar's.
    Q_INVOKABLE void setTitle(QString title, bool win_title = true);
    Q_INVOKABLE void setCenterTitle(QString title, bool win_title = true);
    void hideTitle(bool hide);
    void hideCenterTitle(bool hide);

    // A null pixmap shows the application's window icon.
    void setIcon(const QPixmap& pixmap);
    void setIconObjectName(const QString& name);
    // Never shown in tool-bar mode.
    void setShowIcon(bool show);

    void setCanMin(bool can);
    void setCanClose(bool can);
    // Also switches the double-click toggle and the window-state handling.
    void setCanMax(bool can);
    void setMenuBarVisible(bool visible);

    QMenuBar* getMainMenuBar();
    QToolBar* getRightToolBar();

    // Turns the bar into a tool strip for good: no icon, titles or window
    // buttons, 30 pixels (scaled) high, named "RTitleBar_ToolBar".
    void setAsToolbar();

    // The window's state is exactly maximised, or the bar maximised it.
    bool IsMax();

    // The bar's, its buttons' and its menu bar's sheets from the theme.
    void applyModernStyle();
    void updateStyle();

    // Stored only; the bar does not read them.
    void setMargin(int margin);
    void setMarginWidth(const int& width);
    void setResizable(bool resizable);

signals:
    void windowMove(QPoint point);
    void windowClose();
    void signalMax();
    void signalMin();

public slots:
    void checkMenuBarOverlap();
    void forceRefresh();
    // Sizes and centres the centre title while it is shown.
    void refreshUI();
    void onThemeChanged(ThemeType type);
    void onMenuBarChanged();
    void CloseWindow();
    void ShowMinimized();
    void ShowNormal();
    void ShowMaximized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_margin = 0;
    bool m_dragging = false;
    bool m_toolbarMode = false;
    QPoint m_dragCurrent;
    QPoint m_dragOrigin;
    QRect m_normalRect;
    bool m_canMax = true;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_centerTitleLabel = nullptr;
    RIconButton* m_minButton = nullptr;
    RIconButton* m_maxButton = nullptr;
    RIconButton* m_restoreButton = nullptr;
    RIconButton* m_closeButton = nullptr;
    QWidget* m_window = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QSize m_iconSize;
    int m_marginWidth = 2;
    bool m_resizable = false;
    bool m_maximised = false;
    bool m_barShownOnce = false;
};
