#pragma once

#include "reelkit_export.h"
#include "shell/rbasedialog.h"
#include "widgets/rapptheme.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFuture>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>

#include <functional>

class QHotkey;
class QSplashScreen;
class QStatusBar;
class RMenu;
class RPanel;
class RTitleBar;

namespace reelkit::platform {
class WindowFrameFilter;
}

// The frameless main window a host derives its own from: a rounded, themed
// frame holding the title bar and a content panel for the host's widgets.
// It is resized at its borders and moved by its own surface (set_can_resize),
// sizes itself from a design size and the primary screen, restores or
// centres itself at its first show, and offers a tray icon, a status bar, a
// splash screen, global hot keys, sub-programs, log sending and page views.
// Handed to RApplication::setMainWindow, it deletes itself on close and its
// end ends the application. GUI thread.
class REELKIT_EXPORT RBaseMainWnd : public QMainWindow
{
    Q_OBJECT

public:
    RBaseMainWnd(bool showTitleBar = true, bool translucent = true, QWidget* parent = nullptr);
    ~RBaseMainWnd() override;

    // The process exit code RApplication::restart uses; the library never
    // changes it.
    int exitCode = 0;

    void applyTheme();
    void setTheme(ThemeType theme);
    // Whether the frame resizes and moves the window; off at first.
    void set_can_resize(bool canResize);
    // Sizes the window from a design size for the primary screen (see
    // mainwindowsize_p.h for the caps); fixed makes that its only size.
    void setWindowsSizeEx(int width, int height, bool fixed);
    void set_show(bool show);
    void show_statusbar_message(const QString& text, int ms);
    void setSplashScreen(QSplashScreen* splash);
    QHotkey* addHotKey(const QKeySequence& sequence, QObject* receiver, const char* slot);
    QHotkey* addHotKey(const QString& sequence, std::function<void()> fn);
    // A job on Qt's global thread pool that calls fn there, or hands it to
    // the window's thread (nothing runs once the window is being destroyed).
    QFuture<void> ConcurrentRun(std::function<void()> fn, bool inWindowThread = false,
        Qt::ConnectionType type = Qt::AutoConnection);
    void delayRun(int ms, std::function<void()> fn);
    // Lets screen captures see the window again (they always do here).
    void SetDisplayAffinity(QWindow* window);
    // Loads the stored language's translator from ":/resource/lang/" and, when
    // it loads, installs it (once: the previous one this call installed is
    // removed).
    void changeLanguage();
    void updateWindowRegion();
    void resizeUI();

    // Starts another program of the family while the window steps aside:
    // mode < 0 hands over (the window closes), 0 hides it until the program
    // ends, > 0 minimises it. Returns the process id, or 0 (onExit is then
    // called at once when the file is missing). When the program ends: a
    // hand-over ("ExitCode_-110", -110) closes the window and ends the
    // application; otherwise the window comes back, the language is set up
    // again after "ChangLang", and onExit runs.
    int openSubProgram(
        const QString& exe, const QStringList& args, int mode, std::function<void()> onExit);

    virtual void save();
    virtual QStatusBar* statusBar() const;
    virtual void update_ui_text();
    virtual void register_hotkey();
    virtual void slotAutoCheckUpdate();
    virtual void resetHotKey();
    virtual void showMain();
    virtual void hideMain();

signals:
    void quit();
    void signalsWakeupApp();

public slots:
    void traceActionEx(QString appName);
    RTitleBar* getTitleBar(bool bMin = true, bool bMax = true, bool bClose = true);
    void setWindowTitle(QString title);
    void setSystemTrayIcon(QIcon icon);
    void createTrayIcon(QIcon icon);
    void createTrayIcon(QString icon);
    void createStatusBar();
    void addStatusBar(QStatusBar* bar);
    void setContentPanel(QWidget* contentPanel);
    // From any thread.
    void set_splash_message(QString message);
    void showTrayNotify(QString text, QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::NoIcon);
    void set_border_radius(int radius = 0);
    virtual void setMouseTracking(bool enable);

protected:
    QSplashScreen* getSplashScreen();
    QAction* getMenuItem(const QString& id);
    void enableBlurBehind(bool enable);
    void enableRoundedCorners(CornerPreference preference);
    void startElpsTimer();
    qint64 endElpsTimer();
    // Zips the data folder's logs into "send_log" and shows the archive in
    // the file manager; logging goes on in the same file.
    void sendLog();
    // The page view of the run's start (or, with false, its end) under the
    // page name; nothing while page views are off or the name is empty.
    void startGATrace(bool start);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
    void changeEvent(QEvent* event) override;

    // Set by a derived window.
    QPointer<QWidget> m_menuWidget;
    QString m_pageName;
    QString m_geometryKey;
    bool m_centerOnShow = true;
    bool m_pageViews = true;
    bool m_restoreGeometry = true;
    bool m_trayAlwaysVisible = false;

private:
    void onSubProgramFinished(int mode, int code, const std::function<void()>& onExit);
    void updateMask();

    bool m_shown = false;
    bool m_canResize = false;
    QElapsedTimer m_pageViewTimer;
    qint64 m_startTime = 0;
    bool m_shownAgain = false;
    bool m_showTitleBar = true;
    bool m_translucent = true;
    QColor m_windowBackground;
    QColor m_windowBorder;
    QColor m_panelBackground;
    QColor m_textColor;
    int m_theme = 1;
    int m_borderRadius = 0;
    QPointer<RPanel> m_centerPanel;
    QWidget* m_contentWidget = nullptr;
    QPointer<QSplashScreen> m_splash;
    QPointer<QSystemTrayIcon> m_trayIcon;
    QPointer<QStatusBar> m_statusBar;
    QPointer<RMenu> m_trayMenu;
    QPointer<RTitleBar> m_titleBar;
    QList<QHotkey*> m_hotKeys;
    QPointer<RPanel> m_contentPanel;
    reelkit::platform::WindowFrameFilter* m_frameFilter = nullptr;
    QSize m_maskSize;
    int m_maskRadius = -1;
    bool m_dying = false;
};
