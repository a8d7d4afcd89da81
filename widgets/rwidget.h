#pragma once

#include "reelkit_export.h"

#include <QColor>
#include <QFuture>
#include <QMargins>
#include <QMetaType>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QLayout;
class QPainter;
class RAppTheme;
class RBorderOverlay;
class RWidgetPrivate;

// The visual state of an RWidget. Two further values are stored: 10 for a
// new widget before its first state change and 5 after re-enabling; both
// are named and painted as normal.
enum WidgetState : int
{
    StateNormal = 0,
    StateHover = 1,
    StateSelected = 2,
    StateDisabled = 3,
    StateFocus = 4,
};

// The layout kind of an RWidget or RPanel; a widget without a layout
// records NoLayout.
enum PanelOrientation : int
{
    Horizontal = 1,
    Vertical = 2,
    Grid = 3,
    Form = 4,
    Stacked = 5,
    NoLayout = 16,
};

Q_DECLARE_METATYPE(WidgetState)
Q_DECLARE_METATYPE(PanelOrientation)

// The base of the kit's composite controls: five visual states with a
// background, border, text colour and image each, four corner radii, an
// inner layout made on demand, a style sheet composed from snippets and the
// dynamic properties "state" and "xid" for style sheets to select on.
//
// setEnabled, isEnabled, isVisible, show and setMouseTracking hide QWidget's
// non-virtual functions of the same names: calls through a QWidget pointer,
// and Qt's own calls, reach QWidget's versions. isVisible() is true for a
// widget that was never shown, until setVisible(false) or hide().
class REELKIT_EXPORT RWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RWidget(QWidget* parent = nullptr);
    ~RWidget() override;

    // Safe to call from any thread; from another thread the change is made
    // later in the GUI thread (and dropped if the widget is gone by then).
    void setState(WidgetState state);
    int getState() const;
    void setSelected(bool selected);
    void set_three_state(bool on);

    virtual bool isVisible() const;
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const;
    virtual void show();
    virtual void setMouseTracking(bool enable);
    virtual void deleteAndHide(bool deleteLater = true, bool keepConnections = false);
    void setVisible(bool visible) override;

    void set_qss_property(const QString& name, const QString& value);
    void set_qss_xid(const QString& xid);
    void update_state(const QString& name, const QString& value);
    void refresh_qss();
    void refresh_state();

    QString id() const;
    void setId(const QString& id);
    RAppTheme* currentTheme() const;
    void set_trans_event_to_parent(bool on);

    void setBackgroundColor(const QColor& color, WidgetState state, bool repaint = true);
    void setBackgroundColor(const QColor& color, bool repaint = true);
    void setBackgroundColor(
        const QColor& normal, const QColor& hover, const QColor& selected, bool repaint = true);
    void cleanBkgColor(bool repaint = true);
    void setDialogBkg(bool repaint = true);
    void setWindowBkg(bool repaint = true);
    void setBackgroundOpacity(int alpha, bool repaint = true);
    void setTranslucentBackground(bool on);

    void setBorderEx(
        int width, int style, const QColor& color, WidgetState state, bool repaint = true);
    void setBorderEx(int width, int style, const QColor& color, bool repaint = true);
    void setBorderEx(int width, int style, const QColor& normal, const QColor& hover,
        const QColor& selected, bool repaint = true);
    void setBorderStyle(int style, bool repaint = true);
    void setRadius(int topLeft, int topRight, int bottomRight, int bottomLeft, bool repaint = true);
    void setRadius(float radius, bool repaint = true);
    void setTextColor(const QColor& normal, const QColor& hover = QColor(),
        const QColor& selected = QColor(), bool rebuild = false);
    void set_background_images(const QString& normal, const QString& hover = QString(),
        const QString& selected = QString(), const QString& disabled = QString());
    void clearImageCache();
    void drawTopBorder(QPainter& painter);
    void createBoderWidget();

    QLayout* getLayout(PanelOrientation kind);
    QBoxLayout* getBoxLayout(Qt::Orientation orientation);
    void addWidget(QWidget* widget);
    void setSpacing(int spacing);
    void setMarginAndSpaceing(int margin, int spacing);
    void setHorizontalSpacing(int spacing);
    void setContentsMargins(const QMargins& margins);
    void setContentsMargins(int horizontal, int vertical);
    void setContentsMargins(int left, int top, int right, int bottom);

    void addCustomizedQss(const QString& snippet, bool apply = true);
    void invalidateStyleCache();
    void updateStyle();
    void updateQss();
    void applyTheme();

    // Runs fn on Qt's global thread pool, or (inWidgetThread) hands it from
    // there to the GUI thread with the given connection type; it is skipped
    // when the widget is gone by then.
    QFuture<void> ConcurrentRun(std::function<void()> fn, bool inWidgetThread = false,
        Qt::ConnectionType type = Qt::QueuedConnection);
    // Calls fn after ms milliseconds unless the widget is gone.
    void delayRun(int ms, std::function<void()> fn);

signals:
    void clicked();
    void signal_property_changed(QString name, QString value);
    void signalEnter();
    void signalLeave();
    void signalMouseEnter();
    void signalMouseClick(int posX, int posY);
    void signalDragLeave(QDragLeaveEvent* e);
    void signalDragEnter(QDragEnterEvent* e);
    void signalDragMove(QDragMoveEvent* e);
    void signalDrop(QDropEvent* e);
    void signalShow(int width, int height);
    void signalResize(int width, int height);
    void signalDisabled(bool enabled);
    void signalResizeUI();
    void signalStateChanged(WidgetState state);

protected:
    QLayout* createLayout(
        PanelOrientation kind, bool centreVertically = false, bool centreHorizontally = false);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

    QLayout* m_innerLayout = nullptr;
    QLayout* m_rootLayout = nullptr;
    RAppTheme* m_theme = nullptr;
    bool m_hovered = false;
    int m_state = 10;
    QString m_stateName;
    bool m_transEventToParent = true;
    bool m_visible = true;
    QColor m_borderColors[5];
    QColor m_backgroundColors[5];
    QColor m_textColors[5];
    int m_borderWidths[5] = { 0, 0, 0, 0, 0 };
    int m_radius[4] = { 0, 0, 0, 0 };
    int m_borderStyle = 0;
    QString m_id;
    bool m_shownOnce = false;
    QPointer<QWidget> m_borderOverlay;
    QStringList m_qssSnippets;
    QString m_xid;
    int m_layoutKind = NoLayout;
    bool m_threeState = false;
    QPixmap m_images[5];
    QSize m_lastImageSize;
    bool m_enabled = true;

private:
    RWidgetPrivate* d_func() const;
    void update_property(const QString& value);
    void repolish();
    void scaleImages();
    int paintState() const;

    RWidgetPrivate* d_ptr;
};
