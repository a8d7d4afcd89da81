#pragma once

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QMouseEvent;
class QWidget;
class QWindow;

namespace reelkit::platform {

// Resizing and moving a frameless window by its frame: watches the window's
// QWindow, which sees a press before any child widget does. A left press on
// a resize band starts the system's resize of those edges, one on the
// window's own surface (no child under it) the system's move; where the
// system offers neither (no window manager, offscreen) the window follows
// the mouse by itself until the release, its size kept within its limits.
// A band under the mouse shows its resize cursor. Nothing happens while it
// is disabled.
class WindowFrameFilter : public QObject
{
public:
    explicit WindowFrameFilter(QWidget* window);
    ~WindowFrameFilter() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Watches the window's QWindow; call once it exists (at a show). The
    // same QWindow again changes nothing.
    void attach();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int hitAt(const QPoint& localPos) const;
    bool press(QMouseEvent* event);
    bool move(QMouseEvent* event);
    void showCursor(int hit);
    void restoreCursor();

    QWidget* m_window;
    QPointer<QWindow> m_handle;
    bool m_enabled = false;
    // The fallback drag: the edges (none for a move), where the press was and
    // the window's geometry then.
    bool m_dragging = false;
    Qt::Edges m_edges;
    QPoint m_pressGlobal;
    QRect m_startGeometry;
    // A band's cursor put on the window, and the window's own cursor before.
    bool m_cursorShown = false;
    bool m_hadCursor = false;
    QCursor m_previousCursor;
};

} // namespace reelkit::platform
