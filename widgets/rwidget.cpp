/*
 * Implements a widget that paints its own background, image, text colour and border from arrays
 * indexed by its state. Mouse and enabling calls feed setState(), which updates the state property
 * for style sheet rules, emits the change and asks for a repaint; paintEvent() then picks the
 * entries through paintState(). Layout calls work on an inner layout for the items, nested in a
 * root layout that belongs to the widget. The first show and later resizes fit the border overlay
 * and scale the images.
 */
#include "widgets/rwidget.h"

#include "foundation/randomids.h"
#include "widgets/rapptheme.h"
#include "widgets/rborderoverlay_p.h"
#include "widgets/rformlayout.h"
#include "widgets/rgridlayout.h"
#include "widgets/rhboxlayout.h"
#include "widgets/roundedpath_p.h"
#include "widgets/rstackedlayout.h"
#include "widgets/rvboxlayout.h"
#include "widgets/rwidget_p.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFormLayout>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QThread>
#include <QTimer>
#include <QtConcurrent>

namespace {

const QColor kDisabledGrey(128, 128, 128);

// Entries 0 to 4 exist in the per-state arrays. m_state itself may lie outside, as
// setEnabled(true) stores 5.
bool isStateIndex(int state)
{
    return state >= 0 && state < 5;
}

// Setters take a state index into the per-state arrays; anything else is
// refused rather than written out of bounds.
bool checkState(WidgetState state, const char* operation)
{
    if (isStateIndex(state))
        return true;
    qWarning() << operation << "state out of range:" << int(state);
    return false;
}

// The overlay covers its owner whole and stays above the owner's children.
void fitBorderOverlay(QWidget* overlay, const QSize& size)
{
    // Null until createBoderWidget() has been called.
    if (!overlay)
        return;
    overlay->setGeometry(0, 0, size.width(), size.height());
    overlay->raise();
}

} // namespace

RWidget::RWidget(QWidget* parent)
    : QWidget(parent)
    , m_theme(RAppTheme::instance())
    , m_stateName(QStringLiteral("normal"))
    , m_id(NewID(QStringLiteral("rwidget")))
    , d_ptr(new RWidgetPrivate(this))
{
    // The static makes the registration run once per process. It lets WidgetState arguments travel
    // through queued signal connections.
    static const int registered = qRegisterMetaType<WidgetState>("WidgetState");
    Q_UNUSED(registered)
    setWindowFlags(Qt::FramelessWindowHint);
    setFocusPolicy(Qt::NoFocus);
    QWidget::setMouseTracking(false);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setAttribute(Qt::WA_StyledBackground, true);
}

RWidget::~RWidget()
{
    delete d_ptr;
}

RWidgetPrivate* RWidget::d_func() const
{
    return d_ptr;
}

// State and properties

void RWidget::setState(WidgetState state)
{
    // A call from another thread is posted to the GUI thread and returns at once, so the caller
    // must not expect getState() to have changed yet.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QMetaObject::invokeMethod(
            this, [this, state] { setState(state); }, Qt::QueuedConnection);
        return;
    }
    // Asking for the current state again emits no signal and does not repaint.
    if (int(state) == m_state)
        return;
    m_state = int(state);
    // Lets the next updateStyle() compose the sheet again.
    d_func()->qssValid = false;
    // Hover and selected get their own names only in three-state mode; otherwise they are named
    // "normal", although m_state keeps the real value. Selectors on the state property must use
    // these exact strings.
    if (m_threeState && state == StateHover)
        m_stateName = QStringLiteral("hover");
    else if (m_threeState && state == StateSelected)
        m_stateName = QStringLiteral("selected");
    else if (state == StateDisabled)
        m_stateName = QStringLiteral("disabled");
    else if (state == StateFocus)
        m_stateName = QStringLiteral("forcus");
    else
        m_stateName = QStringLiteral("normal");
    // Repolishes only when the name differs. A change between two states that share a name still
    // emits signalStateChanged() and repaints.
    update_property(m_stateName);
    emit signalStateChanged(state);
    update();
}

int RWidget::getState() const
{
    return m_state;
}

void RWidget::setSelected(bool selected)
{
    // Without three-state mode the call is ignored.
    if (m_threeState)
        setState(selected ? StateSelected : StateNormal);
}

void RWidget::set_three_state(bool on)
{
    m_threeState = on;
    // Tracking makes Qt deliver mouse moves without a pressed button.
    setMouseTracking(on);
}

bool RWidget::isVisible() const
{
    // m_visible holds the last value asked for, so a child shown inside a hidden parent counts as
    // visible here while QWidget says it is not. QWidget's function is not virtual, so a call
    // through a QWidget pointer gives Qt's answer.
    return m_visible || QWidget::isVisible();
}

void RWidget::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
    // The 5 is no array index: setState() names it "normal" and paintState() maps it to entry 0.
    // getState() returns 5 until another state is set.
    setState(WidgetState(enabled ? 5 : StateDisabled));
    m_enabled = enabled;
    emit signalDisabled(!enabled);
}

bool RWidget::isEnabled() const
{
    // Qt reports a child of a disabled parent as disabled; this still gives true while m_enabled
    // is set.
    return QWidget::isEnabled() || m_enabled;
}

void RWidget::show()
{
    QWidget::show();
    m_visible = true;
}

void RWidget::setMouseTracking(bool enable)
{
    QWidget::setMouseTracking(enable);
}

// Removes the connections from this object's signals unless keepConnections is set; connections to
// its slots stay. Without deleteLater the widget is just hidden and the caller keeps it.
void RWidget::deleteAndHide(bool deleteLater, bool keepConnections)
{
    setVisible(false);
    hide();
    if (!keepConnections)
        disconnect(this, nullptr, nullptr, nullptr);
    if (deleteLater)
        this->deleteLater();
}

void RWidget::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    m_visible = visible;
}

// Qt does not match style sheet rules again when a dynamic property changes. Removing and
// reapplying the style makes it do so.
void RWidget::repolish()
{
    style()->unpolish(this);
    style()->polish(this);
}

void RWidget::set_qss_property(const QString& name, const QString& value)
{
    const QByteArray key = name.toUtf8();
    // An unset property reads as an empty string, so giving it an empty value neither stores it
    // nor emits the signal.
    if (property(key.constData()).toString() == value)
        return;
    setProperty(key.constData(), value);
    repolish();
    emit signal_property_changed(name, value);
}

void RWidget::set_qss_xid(const QString& xid)
{
    m_xid = xid;
    set_qss_property(QStringLiteral("xid"), xid);
}

// Announces the given pair without storing it: the property and m_state keep their values.
void RWidget::update_state(const QString& name, const QString& value)
{
    repolish();
    emit signal_property_changed(name, value);
}

void RWidget::update_property(const QString& value)
{
    set_qss_property(QStringLiteral("state"), value);
}

void RWidget::refresh_qss()
{
    repolish();
}

void RWidget::refresh_state()
{
    repolish();
    emit signal_property_changed(QStringLiteral("state"), m_stateName);
}

QString RWidget::id() const
{
    return m_id;
}

void RWidget::setId(const QString& id)
{
    m_id = id;
}

RAppTheme* RWidget::currentTheme() const
{
    return m_theme;
}

// Decides whether the event handlers below go on to QWidget's versions. For mouse events those
// ignore the event, which passes it to the parent; while this is off the event stops at this
// widget.
void RWidget::set_trans_event_to_parent(bool on)
{
    m_transEventToParent = on;
}

// Colours, borders, radii, images

void RWidget::setBackgroundColor(const QColor& color, WidgetState state, bool repaint)
{
    if (!checkState(state, "RWidget::setBackgroundColor"))
        return;
    if (state != StateNormal) {
        // An unchanged colour returns before the repaint.
        if (m_backgroundColors[state] == color)
            return;
        m_backgroundColors[state] = color;
    } else {
        // The normal colour also fills the other entries, but only those still invalid. Without
        // three-state mode, setting red and then blue leaves hover, selected and the last entry
        // red, until they are set themselves or cleanBkgColor() empties them.
        m_backgroundColors[0] = color;
        if (!m_backgroundColors[1].isValid())
            m_backgroundColors[1] = m_threeState ? m_theme->hoverColor(color, true) : color;
        if (!m_backgroundColors[2].isValid())
            m_backgroundColors[2] = m_threeState ? m_theme->borderSelectedColor() : color;
        if (!m_backgroundColors[3].isValid())
            m_backgroundColors[3] = kDisabledGrey;
        if (!m_backgroundColors[4].isValid())
            m_backgroundColors[4] = color;
    }
    if (repaint)
        update();
}

void RWidget::setBackgroundColor(const QColor& color, bool repaint)
{
    setBackgroundColor(color, StateNormal, repaint);
}

void RWidget::setBackgroundColor(
    const QColor& normal, const QColor& hover, const QColor& selected, bool repaint)
{
    setBackgroundColor(normal, StateNormal, false);
    // Written directly because the call above fills focus only when it is invalid. Invalid hover
    // or selected colours are stored as given, and those states then paint no background.
    m_backgroundColors[StateFocus] = normal;
    m_backgroundColors[StateHover] = hover;
    m_backgroundColors[StateSelected] = selected;
    if (repaint)
        update();
}

// Invalid entries make paintEvent() skip the fill and let the next normal colour fill the other
// states again.
void RWidget::cleanBkgColor(bool repaint)
{
    for (QColor& color : m_backgroundColors)
        color = QColor();
    if (repaint)
        update();
}

// Copies the colour the theme has now into every state, disabled included. A later theme switch
// does not change the copies, so the call must be repeated.
void RWidget::setDialogBkg(bool repaint)
{
    for (QColor& color : m_backgroundColors)
        color = m_theme->dialogColors().background;
    if (repaint)
        update();
}

void RWidget::setWindowBkg(bool repaint)
{
    for (QColor& color : m_backgroundColors)
        color = m_theme->mainWindowColors().background;
    if (repaint)
        update();
}

void RWidget::setBackgroundOpacity(int alpha, bool repaint)
{
    // Zero switches the attribute and leaves the stored colours and the repaint to the caller.
    // Other values become a black normal colour with the alpha limited to 0 to 255, so 300 gives
    // 255.
    if (alpha == 0) {
        setAttribute(Qt::WA_TranslucentBackground, true);
        return;
    }
    setAttribute(Qt::WA_TranslucentBackground, false);
    setBackgroundColor(QColor(0, 0, 0, qBound(0, alpha, 255)), StateNormal, repaint);
}

void RWidget::setTranslucentBackground(bool on)
{
    setAttribute(Qt::WA_TranslucentBackground, on);
    update();
}

void RWidget::setBorderEx(
    int width, int style, const QColor& color, WidgetState state, bool repaint)
{
    if (!checkState(state, "RWidget::setBorderEx"))
        return;
    m_borderColors[state] = color;
    m_borderWidths[state] = width;
    // The style is shared by all states, so the last call decides it whatever state it names.
    m_borderStyle = style;
    if (state == StateNormal) {
        // Keeps the items clear of the border. This replaces margins set earlier with
        // setMarginAndSpaceing().
        if (m_innerLayout)
            m_innerLayout->setContentsMargins(width, width, width, width);
        // Only missing colours are filled in. The widths of the other states stay as they are, and
        // drawTopBorder() draws nothing for a width of 0.
        if (!m_borderColors[1].isValid())
            m_borderColors[1] = m_threeState ? m_theme->borderHoverColor() : color;
        if (!m_borderColors[2].isValid())
            m_borderColors[2] = m_threeState ? m_theme->borderSelectedColor() : color;
        if (!m_borderColors[3].isValid())
            m_borderColors[3] = kDisabledGrey;
        if (!m_borderColors[4].isValid())
            m_borderColors[4] = color;
    }
    if (repaint)
        update();
}

void RWidget::setBorderEx(int width, int style, const QColor& color, bool repaint)
{
    // The normal state goes first, since it fills invalid colours that the following calls then
    // replace. Only the last call passes the repaint flag, so the group asks for one repaint.
    setBorderEx(width, style, color, StateNormal, false);
    setBorderEx(width, style, color, StateFocus, false);
    setBorderEx(width, style, color, StateHover, false);
    setBorderEx(width, style, color, StateSelected, false);
    setBorderEx(width, style, kDisabledGrey, StateDisabled, repaint);
}

void RWidget::setBorderEx(int width, int style, const QColor& normal, const QColor& hover,
    const QColor& selected, bool repaint)
{
    QColor hoverBorder = hover;
    QColor selectedBorder = selected;
    // Missing colours are derived only in three-state mode. Otherwise an invalid hover or selected
    // colour is stored, and drawTopBorder() draws no border in that state.
    if (m_threeState) {
        if (!hoverBorder.isValid())
            hoverBorder = m_theme->hoverColor(normal, true);
        if (!selectedBorder.isValid())
            selectedBorder = m_theme->borderSelectedColor();
    }
    setBorderEx(width, style, normal, StateNormal, false);
    setBorderEx(width, style, normal, StateFocus, false);
    setBorderEx(width, style, hoverBorder, StateHover, false);
    setBorderEx(width, style, selectedBorder, StateSelected, false);
    setBorderEx(width, style, kDisabledGrey, StateDisabled, repaint);
}

void RWidget::setBorderStyle(int style, bool repaint)
{
    m_borderStyle = style;
    if (repaint)
        update();
}

void RWidget::setRadius(int topLeft, int topRight, int bottomRight, int bottomLeft, bool repaint)
{
    m_radius[0] = topLeft;
    m_radius[1] = topRight;
    m_radius[2] = bottomRight;
    m_radius[3] = bottomLeft;
    if (repaint)
        update();
}

void RWidget::setRadius(float radius, bool repaint)
{
    // The fraction is cut off, so 4.9 gives a radius of 4.
    const int r = int(radius);
    setRadius(r, r, r, r, repaint);
}

void RWidget::setTextColor(
    const QColor& normal, const QColor& hover, const QColor& selected, bool rebuild)
{
    m_textColors[StateNormal] = normal;
    // Without a hover colour one is derived from the normal colour, in three-state mode or not. An
    // invalid selected colour leaves the stored one, and focus takes the normal colour only while
    // it has none.
    if (hover.isValid())
        m_textColors[StateHover] = hover;
    else if (normal.isValid())
        m_textColors[StateHover] = m_theme->hoverColor(normal, true);
    if (selected.isValid())
        m_textColors[StateSelected] = selected;
    if (!m_textColors[StateFocus].isValid())
        m_textColors[StateFocus] = normal;
    m_textColors[StateDisabled] = kDisabledGrey;
    // Concerns the composed style sheet. The colours themselves reach the palettes in
    // paintEvent().
    if (rebuild) {
        d_func()->qssValid = false;
        updateStyle();
    }
}

void RWidget::set_background_images(
    const QString& normal, const QString& hover, const QString& selected, const QString& disabled)
{
    const QString paths[4] = { normal, hover, selected, disabled };
    QMap<QString, QPixmap>& cache = d_func()->imageCache;
    for (int i = 0; i < 4; ++i) {
        const QString& path = paths[i];
        // An empty path keeps the image the state already has.
        if (path.isEmpty())
            continue;
        auto cached = cache.constFind(path);
        if (cached != cache.constEnd()) {
            m_images[i] = cached.value();
            continue;
        }
        const QPixmap image(path);
        // An image that fails to load also keeps the old one. It is not cached, so a later call
        // tries the file again.
        if (image.isNull())
            continue;
        cache.insert(path, image);
        m_images[i] = image;
    }
}

void RWidget::clearImageCache()
{
    QMap<QString, QPixmap>& cache = d_func()->imageCache;
    for (auto it = cache.begin(); it != cache.end();) {
        // Aims at the keys of scaleImages(), such as "0_120x40". A path holding both characters,
        // such as "box_on.png", goes too and is simply loaded again when next set. Pixmaps in
        // m_images are not affected.
        if (it.key().contains(QLatin1Char('_')) && it.key().contains(QLatin1Char('x')))
            it = cache.erase(it);
        else
            ++it;
    }
}

// Maps values outside the arrays, such as the 5 from setEnabled(true), to the normal entry.
int RWidget::paintState() const
{
    return isStateIndex(m_state) ? m_state : 0;
}

// Called from paintEvent() with the widget's painter and from the overlay with its own. With an
// overlay the border is therefore drawn both below and above the children.
void RWidget::drawTopBorder(QPainter& painter)
{
    if (!isVisible() || size().isEmpty())
        return;
    const bool anyWidth = m_borderWidths[0] > 0 || m_borderWidths[1] > 0 || m_borderWidths[2] > 0;
    const bool anyRadius = m_radius[0] > 0 || m_radius[1] > 0 || m_radius[2] > 0;
    if (!anyWidth && !anyRadius)
        return;
    const int s = paintState();
    const QColor& color = m_borderColors[s];
    const int width = m_borderWidths[s];
    if (!color.isValid() || width <= 0)
        return;
    // The caller goes on using the painter, so its pen, brush and hints are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPen pen(color, width, m_borderStyle != 0 ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap,
        Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the path moves in by half the width: a width of 4 gives 2,
    // and the stroke covers 0 to 4. The division drops the half, so 3 gives 1 and 1 gives 0.
    const int inset = width / 2;
    const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.drawPath(
        reelkit::roundedPath(area, m_radius[0], m_radius[1], m_radius[2], m_radius[3]));
    painter.restore();
}

void RWidget::createBoderWidget()
{
    // One overlay per widget; further calls do nothing.
    if (m_borderOverlay)
        return;
    auto* overlay = new RBorderOverlay(this);
    m_borderOverlay = overlay;
    overlay->setGeometry(rect());
    overlay->show();
    // Children created later stack above the overlay until fitBorderOverlay() raises it again on a
    // resize.
    overlay->raise();
    QPointer<QWidget> guard(overlay);
    // Repaints once control is back in the event loop. The guard covers an overlay deleted before
    // then.
    QTimer::singleShot(0, this, [guard] {
        if (guard)
            guard->update();
    });
}

// Layout and style sheet

QLayout* RWidget::createLayout(
    PanelOrientation kind, bool centreVertically, bool centreHorizontally)
{
    m_layoutKind = kind;
    // The first layout stays: a later call gets it back whatever kind or centring it asks for.
    if (m_innerLayout)
        return m_innerLayout;
    switch (kind) {
    case Horizontal:
        m_innerLayout = new RHBoxLayout;
        break;
    case Vertical:
        m_innerLayout = new RVBoxLayout;
        break;
    case Grid:
        m_innerLayout = new RGridLayout;
        break;
    case Form:
        m_innerLayout = new RFormLayout;
        break;
    case Stacked:
        m_innerLayout = new RStackedLayout;
        break;
    default:
        qInfo() << "No Layout...";
        return nullptr;
    }
    // A widget can have one top-level layout. The root takes that place through its constructor
    // argument, while the inner layout is made without a parent and nested in it.
    if (centreVertically && centreHorizontally) {
        auto* root = new RVBoxLayout(this);
        root->add_layout_center_vh(m_innerLayout);
        m_rootLayout = root;
    } else if (centreVertically) {
        auto* root = new RVBoxLayout(this);
        root->add_layout_center(m_innerLayout);
        m_rootLayout = root;
    } else if (centreHorizontally) {
        auto* root = new RHBoxLayout(this);
        root->add_layout_center(m_innerLayout);
        m_rootLayout = root;
    } else {
        // The casts give both branches of the conditional one common type.
        QBoxLayout* root = (kind == Form || kind == Stacked)
            ? static_cast<QBoxLayout*>(new RVBoxLayout(this))
            : static_cast<QBoxLayout*>(new RHBoxLayout(this));
        root->addLayout(m_innerLayout);
        m_rootLayout = root;
    }
    return m_innerLayout;
}

// Creates the layout when there is none yet, so this is not a plain getter.
QLayout* RWidget::getLayout(PanelOrientation kind)
{
    return createLayout(kind, false, false);
}

QBoxLayout* RWidget::getBoxLayout(Qt::Orientation orientation)
{
    if (orientation != Qt::Horizontal && orientation != Qt::Vertical) {
        qWarning() << "RWidget::getBoxLayout can not support this PanelOrientation"
                   << int(orientation);
        return nullptr;
    }
    // Relies on PanelOrientation sharing Qt's numbers for the two directions. Gives null when the
    // widget already has an inner layout that is not a box.
    return qobject_cast<QBoxLayout*>(createLayout(PanelOrientation(int(orientation))));
}

void RWidget::addWidget(QWidget* widget)
{
    auto* box = qobject_cast<QBoxLayout*>(m_innerLayout);
    // Without a box layout the widget is neither parented nor placed, and nothing is logged.
    if (!widget || !box)
        return;
    widget->setParent(this);
    box->addWidget(widget);
}

void RWidget::setSpacing(int spacing)
{
    if (m_innerLayout)
        m_innerLayout->setSpacing(spacing);
}

void RWidget::setMarginAndSpaceing(int margin, int spacing)
{
    if (!m_innerLayout)
        return;
    // These are the inner layout's margins, the same ones setBorderEx() sets for the normal state.
    // setContentsMargins() works on the root layout, so the two add up.
    m_innerLayout->setContentsMargins(margin, margin, margin, margin);
    m_innerLayout->setSpacing(spacing);
}

void RWidget::setHorizontalSpacing(int spacing)
{
    if (!m_innerLayout)
        return;
    // The recorded kind may name a layout other than the one made first, so
    // ask the layout itself what it is.
    if (auto* form = qobject_cast<QFormLayout*>(m_innerLayout))
        form->setHorizontalSpacing(spacing);
    else if (auto* grid = qobject_cast<QGridLayout*>(m_innerLayout))
        grid->setHorizontalSpacing(spacing);
    else
        qWarning() << "RPanel::setHorizontalSpacing,not supported by:" << m_layoutKind;
}

void RWidget::setContentsMargins(const QMargins& margins)
{
    // The root exists only after createLayout() has made a layout; margins given earlier are
    // dropped, not kept for later.
    if (!m_rootLayout) {
        qInfo() << "RWidget::setContentsMargins layout is null";
        return;
    }
    m_rootLayout->setContentsMargins(margins);
}

void RWidget::setContentsMargins(int horizontal, int vertical)
{
    setContentsMargins(horizontal, vertical, horizontal, vertical);
}

void RWidget::setContentsMargins(int left, int top, int right, int bottom)
{
    if (!m_rootLayout) {
        qInfo() << "RPanel::setContentsMargins layout is null";
        return;
    }
    m_rootLayout->setContentsMargins(left, top, right, bottom);
}

void RWidget::addCustomizedQss(const QString& snippet, bool apply)
{
    // Compares whole snippets without regard to case, so one that differs from a stored snippet
    // only in case is dropped.
    if (m_qssSnippets.contains(snippet, Qt::CaseInsensitive))
        return;
    m_qssSnippets.append(snippet);
    if (apply) {
        d_func()->qssValid = false;
        updateStyle();
    }
}

// The sheet already applied stays in force; the next updateStyle() composes anew.
void RWidget::invalidateStyleCache()
{
    d_func()->qssValid = false;
    d_func()->composedQss.clear();
}

void RWidget::updateStyle()
{
    RWidgetPrivate* d = d_func();
    if (d->qssValid)
        return;
    // Gives the widget a name of its own when it has neither an xid nor an object name.
    if (m_xid.isEmpty() && objectName().isEmpty())
        setObjectName(QStringLiteral("RW_") + generateSecureRandomString(5));
    QString sheet;
    for (const QString& snippet : qAsConst(m_qssSnippets))
        sheet += snippet + QLatin1Char('\n');
    // Skips setStyleSheet() and the repolish it would need when nothing would change. An empty
    // result does not clear a sheet set earlier. qssValid stays false on this path, so the next
    // call composes again.
    if (sheet.isEmpty() || sheet == styleSheet())
        return;
    d->composedQss = sheet;
    d->qssValid = true;
    d->composedState = m_state;
    setStyleSheet(sheet);
    repolish();
}

void RWidget::updateQss()
{
    update();
}

void RWidget::applyTheme() { }

// Other

QFuture<void> RWidget::ConcurrentRun(
    std::function<void()> fn, bool inWidgetThread, Qt::ConnectionType type)
{
    // Here fn runs in a pool thread, so it must not touch widgets.
    if (!inWidgetThread)
        return QtConcurrent::run([fn] { fn(); });
    // Taken here, in the widget's thread, so the hand-back can tell whether
    // the widget died while the job ran.
    QPointer<RWidget> guard(this);
    // The pool job just hands fn to the application object's thread. With a queued type the future
    // finishes once the call is posted, not when fn has run; with a blocking queued type it waits
    // for fn.
    return QtConcurrent::run([fn, guard, type] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [fn, guard] {
                if (guard)
                    fn();
            },
            type);
    });
}

void RWidget::delayRun(int ms, std::function<void()> fn)
{
    // The widget is the timer's context, so fn is dropped if the widget is destroyed first.
    QTimer::singleShot(ms, this, fn);
}

// Events

bool RWidget::eventFilter(QObject* watched, QEvent* event)
{
    return QObject::eventFilter(watched, event);
}

void RWidget::mousePressEvent(QMouseEvent* event)
{
    // clicked() comes on the press, not the release. Members are read after the signals, so a slot
    // that wants to destroy the widget must use deleteLater().
    if (event->button() == Qt::LeftButton) {
        if (isEnabled())
            emit clicked();
        emit signalMouseClick(event->pos().x(), event->pos().y());
    }
    if (m_transEventToParent)
        QWidget::mousePressEvent(event);
}

void RWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Sent on every release, not just after a drag, so receivers must accept a null event.
    emit signalDragLeave(nullptr);
    if (m_transEventToParent)
        QWidget::mouseReleaseEvent(event);
}

void RWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Sent for each move rather than once on entering. Without tracking, moves arrive only while a
    // button is held.
    emit signalMouseEnter();
    if (m_transEventToParent)
        QWidget::mouseMoveEvent(event);
}

void RWidget::enterEvent(QEvent* event)
{
    m_hovered = true;
    // Selected, disabled and focus survive the pointer. The 5 left by setEnabled(true) does not:
    // it becomes hover here and normal on leaving.
    if (m_threeState && m_state != StateSelected && m_state != StateDisabled
        && m_state != StateFocus)
        setState(StateHover);
    emit signalEnter();
    if (m_transEventToParent)
        QWidget::enterEvent(event);
}

void RWidget::leaveEvent(QEvent* event)
{
    m_hovered = false;
    if (m_threeState && m_state != StateSelected && m_state != StateDisabled
        && m_state != StateFocus)
        setState(StateNormal);
    emit signalLeave();
    if (m_transEventToParent)
        QWidget::leaveEvent(event);
}

void RWidget::paintEvent(QPaintEvent* event)
{
    if (m_transEventToParent) {
        QWidget::paintEvent(event);
    } else if (!testAttribute(Qt::WA_StyledBackground)) {
        // With a styled background Qt has already drawn the sheet's
        // background; drawing it again would double translucent ones.
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }

    // The painter above ends with its block, since a widget can have one active painter at a time.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int s = paintState();

    const QColor& background = m_backgroundColors[s];
    if (background.isValid()) {
        QRectF area(rect());
        const int width = m_borderWidths[s];
        if (width > 0) {
            // Moves the fill in by half the border width, so its edge lies under the stroke
            // instead of showing outside it: a width of 3 gives 1.5.
            const qreal half = width / 2.0;
            area.adjust(half, half, -half, -half);
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillPath(
            reelkit::roundedPath(area, m_radius[0], m_radius[1], m_radius[2], m_radius[3]),
            background);
    }

    const QPixmap& image = m_images[s];
    // Centred at its own size; an image larger than the widget gets negative offsets and is cut
    // equally on both sides.
    if (!image.isNull())
        painter.drawPixmap((width() - image.width()) / 2, (height() - image.height()) / 2, image);

    const QColor& text = m_textColors[s];
    // An invalid colour leaves the palettes alone, so they keep the colour of the last state that
    // had one.
    if (text.isValid()) {
        auto recolour = [&text](QWidget* widget) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::WindowText, text);
            palette.setColor(QPalette::Text, text);
            palette.setColor(QPalette::ButtonText, text);
            widget->setPalette(palette);
        };
        const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* child : children)
            recolour(child);
        recolour(this);
    }

    // Comes last so that the border lies over the fill and the image.
    drawTopBorder(painter);
}

void RWidget::scaleImages()
{
    const QSize current = size();
    if (current == m_lastImageSize)
        return;
    QMap<QString, QPixmap>& cache = d_func()->imageCache;
    for (int i = 0; i < 5; ++i) {
        if (m_images[i].isNull())
            continue;
        // The key joins the state entry and the size, as in "1_120x40", so returning to an earlier
        // size reuses the pixmap.
        const QString key
            = QStringLiteral("%1_%2x%3").arg(i).arg(current.width()).arg(current.height());
        auto cached = cache.constFind(key);
        if (cached != cache.constEnd()) {
            m_images[i] = cached.value();
            continue;
        }
        // The aspect ratio is kept, so a 200 by 100 image in a 120 by 40 widget becomes 80 by 40.
        m_images[i] = m_images[i].scaled(current, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        cache.insert(key, m_images[i]);
    }
    m_lastImageSize = current;
}

void RWidget::resizeEvent(QResizeEvent* event)
{
    // Resizes before the first show are skipped; showEvent() does the same work then with the size
    // reached.
    if (m_shownOnce) {
        emit signalResize(width(), height());
        emit signalResizeUI();
        fitBorderOverlay(m_borderOverlay, size());
        scaleImages();
    }
    if (m_transEventToParent)
        QWidget::resizeEvent(event);
}

void RWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // The receiver gets the event itself and decides whether to accept it. The connection must be
    // direct, because the event is gone once this handler returns.
    emit signalDragEnter(event);
    if (m_transEventToParent)
        QWidget::dragEnterEvent(event);
}

void RWidget::dragMoveEvent(QDragMoveEvent* event)
{
    emit signalDragMove(event);
    if (m_transEventToParent)
        QWidget::dragMoveEvent(event);
}

void RWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    emit signalDragLeave(event);
    if (m_transEventToParent)
        QWidget::dragLeaveEvent(event);
}

void RWidget::dropEvent(QDropEvent* event)
{
    emit signalDrop(event);
    if (m_transEventToParent)
        QWidget::dropEvent(event);
}

void RWidget::showEvent(QShowEvent* event)
{
    // This set-up runs on the first show alone; hiding and showing again does not repeat it.
    if (!m_shownOnce) {
        m_shownOnce = true;
        fitBorderOverlay(m_borderOverlay, size());
        // Resets any state but selected and disabled, including a 5 from setEnabled(true).
        if (isEnabled() && m_state != StateSelected && m_state != StateDisabled)
            setState(StateNormal);
        // Scales before the missing entries are filled, so the copies of the normal image below
        // already have the right size.
        scaleImages();
        if (!m_images[0].isNull()) {
            for (int i = 1; i < 5; ++i) {
                if (m_images[i].isNull())
                    m_images[i] = m_images[0];
            }
        }
        // Sent after the state, overlay and images are ready, so slots see a finished widget.
        emit signalShow(width(), height());
        emit signalResize(width(), height());
        emit signalResizeUI();
        update();
    }
    if (m_transEventToParent)
        QWidget::showEvent(event);
}
