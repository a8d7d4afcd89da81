/*
 * Shows one cell of the thumbnail list view: picture, title, badge, buttons and menu. setItemData
 * binds the data, whose signal brings a thumbnail path to setImage; no picture is loaded until the
 * first showEvent. loadImageAsync then takes it from the process-wide cache or the file,
 * refresh_thum publishes it and the event filter paints it on the image label. Clicks and menu
 * choices go to the list view through the cell, so setListviewItem has to be called before they
 * have an effect there. The panel belongs on the GUI thread; clearImageCache moves itself there.
 */
#include "media/rbaselistviewitempanel.h"

#include "foundation/imageutils.h"
#include "foundation/shellutils.h"
#include "media/listviewgrid_p.h"
#include "media/rdata.h"
#include "media/rlistviewex.h"
#include "media/rlistviewitemex.h"
#include "shell/rmessagebox.h"
#include "widgets/controls/riconbutton.h"
#include "widgets/controls/rmenu.h"
#include "widgets/uiscale.h"
#include "widgets/uiutils.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QThread>

namespace {

// The process-wide thumbnail cache, keyed by thumbnail path.
struct ThumbnailCache
{
    // Guards pixmaps; take it for every lookup, insert or swap.
    QMutex mutex;
    QHash<QString, QPixmap> pixmaps;
};

ThumbnailCache& thumbnailCache()
{
    static ThumbnailCache cache;
    return cache;
}

// The wait image rendered once per height: every panel shows the same one.
QPixmap waitImage(int height)
{
    const QString key = QStringLiteral("reelkit_listview_wait_%1").arg(height);
    QPixmap image;
    if (QPixmapCache::find(key, &image))
        return image;
    image = QPixmap(QStringLiteral(":/Skin/wait.svg"));
    if (!image.isNull() && height > 0)
        image = image.scaled(height, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmapCache::insert(key, image);
    return image;
}

// The size to decode a thumbnail at: the label's, unless the picture is
// smaller (thumbnails are never enlarged, and the decoder would scale a small
// one up into the size it is given).
QSize loadSize(const QString& path, const QSize& label)
{
    // The size usually comes without a full decode. For a 160x90 label, a 120x80 picture returns
    // an invalid size, while 1920x1080, 100x200 or an unknown size returns the label's.
    const QSize own = QImageReader(path).size();
    if (own.isValid() && own.width() <= label.width() && own.height() <= label.height())
        return QSize();
    return label;
}

} // namespace

RBaseListViewItemPanel::RBaseListViewItemPanel(int width, int height, QWidget* parent)
    : RWidget(parent)
{
    // A side of 5 or less is not fixed and is left to the layout.
    if (width > 5)
        setFixedWidth(width);
    if (height > 5)
        setFixedHeight(height);

    m_menu = new RMenu(this);

    m_imageLabel = new QLabel(this);
    m_imageLabel->setObjectName(QStringLiteral("RImageItemImage"));
    m_imageLabel->setAlignment(Qt::AlignCenter);
    // Mouse events pass through the label to the panel, whose mousePressEvent selects the cell.
    m_imageLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_imageLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_imageLabel->setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_imageLabel->installEventFilter(this);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setFixedHeight(DPIScaled(20));
    m_titleLabel->setEnabled(false);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(
        QStringLiteral("QLabel{border:none;background-color:transparent;}"));
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{color:rgb(200,200,200);}"));
    QFont titleFont = m_titleLabel->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 0.88);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->hide();

    m_iconLabel = new QLabel(m_imageLabel);
    m_iconLabel->setFixedSize(DPIScaled(18), DPIScaled(18));
    m_iconLabel->setStyleSheet(
        QStringLiteral("QLabel{border:none;background-color:transparent;border-radius: 6px;}"));
    m_iconLabel->hide();

    m_menuButton = new RIconButton(this);
    m_menuButton->setFixedSize(DPIScaled(16), DPIScaled(16));
    m_menuButton->setImage(
        QStringLiteral(":/Skin/Full/icon_pop_menu.svg"), QSize(DPIScaled(10), DPIScaled(10)));
    m_menuButton->setStyleSheet(
        QStringLiteral("RIconButton{background-color:#404142;border-radius: 6px}"));
    m_menuButton->hide();
    connect(m_menuButton, &RIconButton::clicked, this, &RBaseListViewItemPanel::slotPopuBtnClick);

    m_closeButton = new RIconButton(this);
    m_closeButton->setFixedSize(DPIScaled(18), DPIScaled(18));
    m_closeButton->setImage(QStringLiteral(":/Skin/Control/list_view_close.svg"),
        QStringLiteral(":/Skin/Control/list_view_close_hover.svg"),
        QSize(DPIScaled(16), DPIScaled(16)));
    m_closeButton->hide();
    connect(m_closeButton, &RIconButton::clicked, this, &RBaseListViewItemPanel::slotRemove);

    // Made here but added to the menu only by setItemData, when the data allows it.
    // popup_menu_click tells them apart by their address, so they have to stay members.
    m_findTarget = new QAction(tr("Find Target"), this);
    m_properties = new QAction(tr("Properties"), this);
    m_remove = new QAction(tr("Remove"), this);
    m_removeAll = new QAction(tr("Remove All"), this);
    for (QAction* action : { m_findTarget, m_properties, m_remove, m_removeAll })
        connect(action, &QAction::triggered, this, &RBaseListViewItemPanel::popup_menu_click);

    setStyleSheet(
        QStringLiteral("RBaseListViewItemPanel{border:none;background-color:transparent;}"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        &RBaseListViewItemPanel::contextMenuPopup);
    // Runs before each opening, by right click or button, so visibility follows the data's present
    // state.
    connect(m_menu, &QMenu::aboutToShow, this, &RBaseListViewItemPanel::popupMenuShow);
    connect(this, &RWidget::signalResizeUI, this, &RBaseListViewItemPanel::onResizeUI);
}

RBaseListViewItemPanel::~RBaseListViewItemPanel() = default;

// The item

void RBaseListViewItemPanel::setItemData(RData* data)
{
    // Null leaves the panel as it is, and binding the same data again would put a second separator
    // in the menu.
    if (!data || m_data == data)
        return;
    m_data = data;
    // Queued, so that setImage runs from the panel's event loop even when the signal comes from
    // another thread; made before reload_image, so that a signal raised there is not lost.
    connect(data, &RData::signal_image_show, this, &RBaseListViewItemPanel::setImage,
        Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    if (m_title.isEmpty())
        setTitle(data->name);
    setToolTip(data->tooltip.isEmpty() ? data->name : data->tooltip);
    if (!data->image.isEmpty() && QFileInfo::exists(data->image))
        setImage(data->image);
    else
        data->reload_image(QSize(0, 0));
    const bool mediaKind = data->kind == 0 || data->kind == 1 || data->kind == 3;
    if (mediaKind && !data->no_menu) {
        m_menu->addAction(m_properties);
        m_menu->addAction(m_findTarget);
        if (data->can_remove) {
            m_menu->addSeparator();
            m_menu->addAction(m_remove);
            m_menu->addAction(m_removeAll);
        }
        m_menu->adjust_width();
    }
    data->setDisplayWidget(this);
}

// Before the first show the label has no settled width to elide for, so the text is only marked;
// onResizeUI or showEvent puts it on the label.
void RBaseListViewItemPanel::setTitle(const QString& title)
{
    m_title = title;
    if (m_shown)
        adjustTitle();
    else
        m_titleLabel->setProperty("dirty", 1);
}

// The argument has no effect; popupMenuShow asks the data itself.
void RBaseListViewItemPanel::setIsReady(bool) { }

void RBaseListViewItemPanel::reloadImage(const QSize& size)
{
    if (m_data)
        m_data->reload_image(size);
}

RData* RBaseListViewItemPanel::getData() const
{
    return m_data;
}

RListViewEx* RBaseListViewItemPanel::getListView() const
{
    return m_cell ? m_cell->ListView() : nullptr;
}

RListViewItemEx* RBaseListViewItemPanel::getListviewItem() const
{
    return m_cell;
}

void RBaseListViewItemPanel::setListviewItem(RListViewItemEx* item)
{
    m_cell = item;
}

void RBaseListViewItemPanel::setCanRemove(bool canRemove)
{
    m_canRemove = canRemove;
}

bool RBaseListViewItemPanel::getCanRemove() const
{
    return m_canRemove;
}

// The event filter still swallows the label's paint events, so the label stays blank, without even
// the wait image.
void RBaseListViewItemPanel::setNoPaintImage(bool noPaint)
{
    m_noPaintImage = noPaint;
    m_imageLabel->update();
}

void RBaseListViewItemPanel::setSelected(bool selected)
{
    if (getState() == StateDisabled)
        return;
    m_selected = selected;
    setState(selected ? StateSelected : StateNormal);
}

// The thumbnail

void RBaseListViewItemPanel::setImage(const QString& path)
{
    if (path != m_thumbPath) {
        // A new picture replaces the one shown, which would otherwise stay
        // for good once loaded.
        m_loadedImage = QPixmap();
        // m_shownPixmap is kept, so the label goes on showing the old picture until refresh_thum
        // has the new one.
        m_refreshPending = true;
        m_loaded = false;
    }
    m_thumbPath = path;
    // Setting the same path again retries a picture that could not be loaded and does nothing for
    // one that was.
    if (m_shown)
        loadImageAsync();
    else
        m_loaded = false;
}

void RBaseListViewItemPanel::loadImageAsync()
{
    if (m_loaded || m_thumbPath.isEmpty())
        return;
    if (m_loadedImage.isNull() || m_loadedImage.width() <= 1) {
        if (!QFileInfo::exists(m_thumbPath)) {
            qWarning() << "Thumb file dose not exists:" << m_thumbPath;
            return;
        }
        bool cached = false;
        {
            ThumbnailCache& cache = thumbnailCache();
            QMutexLocker lock(&cache.mutex);
            auto found = cache.pixmaps.find(m_thumbPath);
            if (found != cache.pixmaps.end()) {
                if (!found->isNull() && found->width() > 0) {
                    m_loadedImage = *found;
                    cached = true;
                } else {
                    // An empty entry would hide the file for good, so it is removed and the file
                    // is read instead.
                    cache.pixmaps.erase(found);
                }
            }
        }
        // Outside the lock, so that decoding does not hold up other users of the cache.
        if (!cached)
            m_loadedImage = loadImage(m_thumbPath, loadSize(m_thumbPath, m_imageLabel->size()));
    }
    refresh_thum();
}

void RBaseListViewItemPanel::refresh_thum()
{
    if (m_loadedImage.isNull() || !m_refreshPending)
        return;
    m_shownPixmap = m_loadedImage;
    {
        ThumbnailCache& cache = thumbnailCache();
        QMutexLocker lock(&cache.mutex);
        cache.pixmaps.insert(m_thumbPath, m_loadedImage);
    }
    m_refreshPending = false;
    m_loaded = true;
    m_imageLabel->update();
}

// After this, a file rewritten under an old path is read anew by panels that load it; those that
// already hold a picture keep it.
void RBaseListViewItemPanel::clearImageCache()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // Pixmaps may only be released on the GUI thread.
        QMetaObject::invokeMethod(
            app, [] { RBaseListViewItemPanel::clearImageCache(); }, Qt::QueuedConnection);
        return;
    }
    // Declared outside the lock's block: the pixmaps are destroyed at the end of the function,
    // when the mutex is free again.
    QHash<QString, QPixmap> released;
    {
        ThumbnailCache& cache = thumbnailCache();
        QMutexLocker lock(&cache.mutex);
        released.swap(cache.pixmaps);
    }
}

QPixmap RBaseListViewItemPanel::getImage() const
{
    return m_loadedImage;
}

QSize RBaseListViewItemPanel::getImagePanelSize(int& x, int& y)
{
    x = m_imageLabel->x();
    y = m_imageLabel->y();
    // Before the first show the layout may not have run, so the size is estimated from the
    // panel's, less 30 scaled pixels of height.
    if (m_shown)
        return m_imageLabel->size();
    return QSize(width(), height() - DPIScaled(30));
}

void RBaseListViewItemPanel::paintImageLabel()
{
    if (m_noPaintImage)
        return;
    // A painter on a widget works only inside that widget's paint event, so this has to be called
    // from eventFilter alone.
    QPainter painter(m_imageLabel);
    if (m_shownPixmap.isNull()) {
        if (m_waitImage.isNull())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(0.2);
        painter.drawPixmap(
            reelkit::waitImagePos(m_imageLabel->size(), m_waitImage.size()), m_waitImage);
        return;
    }
    painter.drawPixmap(0, 0, roundedThumbnail());
}

// The thumbnail as the label shows it: scaled into the label, centred and
// clipped to its rounded corners. Composed once per picture and label size
// and kept in Qt's pixmap cache, since panels that share a thumbnail share
// the picture and a scroll repaints the same cells again and again.
QPixmap RBaseListViewItemPanel::roundedThumbnail()
{
    const QSize label = m_imageLabel->size();
    const qreal ratio = m_imageLabel->devicePixelRatioF();
    const qint64 source = m_shownPixmap.cacheKey();
    // The key text is built again only when an input changes, which saves the formatting on every
    // repaint.
    if (m_composedKey.isEmpty() || m_composedSource != source || m_composedSize != label
        || m_composedRatio != ratio) {
        m_composedSource = source;
        m_composedSize = label;
        m_composedRatio = ratio;
        m_composedKey = QStringLiteral("reelkit_listview_thumb_%1_%2x%3_%4")
                            .arg(source)
                            .arg(label.width())
                            .arg(label.height())
                            .arg(ratio);
    }
    const QString& key = m_composedKey;
    QPixmap composed;
    if (QPixmapCache::find(key, &composed))
        return composed;
    // A 160x90 label at ratio 1.5 needs 240x135 real pixels; with the ratio set, the painter below
    // still works in label units.
    composed = QPixmap(label * ratio);
    composed.setDevicePixelRatio(ratio);
    // A new pixmap holds undefined pixels, which would show in the corners and around the picture.
    composed.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is stored and shared.
        QPainter painter(&composed);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int radius = DPIScaled(6);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(label)), radius, radius);
        painter.setClipPath(clip);
        painter.drawPixmap(reelkit::thumbnailTarget(label, m_shownPixmap.size()), m_shownPixmap);
    }
    QPixmapCache::insert(key, composed);
    return composed;
}

// Title and badge

void RBaseListViewItemPanel::adjustTitle()
{
    // Middle elision keeps both ends of the title readable. With a label 200 wide the text gets
    // 184.
    m_titleLabel->setText(safeElidedText(m_titleLabel->fontMetrics(), m_title, Qt::ElideMiddle,
        int(m_titleLabel->width() * 0.92), 2048));
}

void RBaseListViewItemPanel::setShowIcon(bool show)
{
    m_iconLabel->setVisible(show);
    if (show)
        m_iconLabel->raise();
}

// An unreadable file leaves the former icon in place. A good one is set but not shown; that is up
// to setShowIcon.
void RBaseListViewItemPanel::setIcon(const QString& path)
{
    if (path.isEmpty()) {
        m_iconLabel->hide();
        return;
    }
    const QPixmap icon(path);
    if (icon.isNull())
        return;
    m_iconLabel->setPixmap(
        icon.scaled(m_iconLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void RBaseListViewItemPanel::onResizeUI()
{
    const double ratio = DPIRatio();
    if (m_iconLabel->isVisible())
        m_iconLabel->move(int(2 * ratio), int(2 * ratio));
    // With ratio 1, a panel 200 wide and a button 18 wide, the button goes to (177, 5).
    m_closeButton->move(int(width() - m_closeButton->width() - 5 * ratio), int(5 * ratio));
    m_menuButton->move(int(width() - m_menuButton->width() - 3 * ratio), int(3 * ratio));
    if (m_titleLabel->property("dirty").toInt() == 1)
        adjustTitle();
}

QBoxLayout* RBaseListViewItemPanel::create_main_layout(Qt::Orientation orientation, int margin)
{
    QBoxLayout* box = getBoxLayout(orientation);
    if (!box)
        return nullptr;
    // The margin goes on the widget and the layout's own is zeroed, so the two do not add up.
    RWidget::setContentsMargins(margin, margin, margin, margin);
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    return box;
}

// Menu

bool RBaseListViewItemPanel::hasVisibleAction() const
{
    const auto actions = m_menu->actions();
    for (const QAction* action : actions) {
        if (!action->isSeparator() && action->isVisible())
            return true;
    }
    return false;
}

QAction* RBaseListViewItemPanel::addAction(
    const QString& text, QObject* receiver, const char* slot, const QString& id, bool atTop)
{
    auto* action = new QAction(text, this);
    // slot is the text made by SLOT(); it is matched at run time, so a misspelt one builds without
    // error and leaves the action dead.
    if (receiver && slot)
        connect(action, SIGNAL(triggered(bool)), receiver, slot);
    action->setProperty("id", id);
    return addAction(action, atTop);
}

// The menu does not take ownership, so the action needs a parent or owner that outlives its use
// here. Repeated calls with atTop reverse the order: A, then B, gives B above A.
QAction* RBaseListViewItemPanel::addAction(QAction* action, bool atTop)
{
    if (!action)
        return nullptr;
    const auto actions = m_menu->actions();
    if (atTop && !actions.isEmpty())
        m_menu->insertAction(actions.first(), action);
    else
        m_menu->addAction(action);
    m_menu->adjust_width();
    return action;
}

void RBaseListViewItemPanel::addSeparator(bool atTop)
{
    const auto actions = m_menu->actions();
    if (actions.isEmpty())
        return;
    if (atTop)
        m_menu->insertSeparator(actions.first());
    else
        m_menu->addSeparator();
}

// clear() deletes only actions the menu owns, such as its separators. The panel's own actions live
// on hidden, and stay hidden when added again until something shows them.
void RBaseListViewItemPanel::cleanAction()
{
    const auto actions = m_menu->actions();
    for (QAction* action : actions)
        action->setVisible(false);
    m_menu->clear();
}

// Returns the first match in menu order, null without one. Types 0 to 3 compare the whole id, its
// start, its end or any part: "open" finds "open_file" with type 1 or 3 but not with 0 or 2. Other
// types match nothing.
QAction* RBaseListViewItemPanel::findAction(const QString& id, int matchType)
{
    const auto actions = m_menu->actions();
    for (QAction* action : actions) {
        const QString value = action->property("id").toString();
        bool match = false;
        switch (matchType) {
        case 0:
            match = value == id;
            break;
        case 1:
            match = value.startsWith(id);
            break;
        case 2:
            match = value.endsWith(id);
            break;
        case 3:
            match = value.contains(id);
            break;
        default:
            break;
        }
        if (match)
            return action;
    }
    return nullptr;
}

void RBaseListViewItemPanel::contextMenuPopup(const QPoint& pos)
{
    if (hasVisibleAction())
        m_menu->exec(mapToGlobal(pos));
}

void RBaseListViewItemPanel::slotPopuBtnClick()
{
    m_menu->popup(m_menuButton->mapToGlobal(m_menuButton->rect().bottomLeft()));
}

void RBaseListViewItemPanel::popupMenuShow()
{
    RListViewItemEx* cell = m_cell;
    RListViewEx* view = getListView();
    if (!cell || !m_data || !view)
        return;
    view->setPopupMenuItem(cell);
    // Remove acts on the view's selection, so the clicked cell has to be part of it; a cell
    // already selected is left alone, and a larger selection with it.
    if (!cell->isSelected())
        cell->setSelected(true, true);
    const bool ready = m_data->is_ready();
    m_properties->setVisible(ready);
    m_findTarget->setVisible(ready);
    m_remove->setVisible(ready);
    m_removeAll->setVisible(view->isAllowClean());
    bool flag = true;
    // Sent last, so that a directly connected receiver can still change the visibility set above.
    emit signalMenupopup(m_menu, flag);
}

void RBaseListViewItemPanel::popup_menu_click()
{
    // Guarded pointers turn null when an action below deletes the view or the cell.
    QPointer<RListViewItemEx> cell = m_cell;
    QPointer<RListViewEx> view = getListView();
    if (!cell || !view)
        return;
    const QObject* action = sender();
    QString id;
    if (action == m_properties) {
        id = QStringLiteral("properties");
    } else if (action == m_findTarget) {
        id = QStringLiteral("findTarget");
        if (m_data)
            ShowInFolder(m_data->get_file());
    } else if (action == m_remove) {
        id = QStringLiteral("remove");
        view->removeItems(view->getSelectedItemList(), view->isRemoveAsk(), false);
    } else if (action == m_removeAll) {
        id = QStringLiteral("remove_all");
        // The question is modal: the view, the cell and this panel may be
        // gone when it returns.
        const int answer = RMessageBox::ShowMessageBoxQuesion(
            tr("Remove All"), tr("Do you want to remove all items") + QStringLiteral("?"));
        if (answer > 0 && view)
            view->clear(false);
    }
    // Only locals are used from here on, as the panel may be deleted by now. The signal goes out
    // after a No as well, and its cell may be null.
    if (view)
        emit view->signalPopuuMenuClick(cell, id);
}

void RBaseListViewItemPanel::slotRemove()
{
    RListViewEx* view = getListView();
    // Without data the ask argument is false. Unlike the menu's Remove, this names one cell,
    // whatever is selected.
    if (view && m_cell)
        view->removeItem(m_cell, m_data ? m_data->ask_remove : false);
}

// Events

void RBaseListViewItemPanel::mousePressEvent(QMouseEvent* event)
{
    RWidget::mousePressEvent(event);
    RListViewItemEx* cell = m_cell;
    // The button is not checked, so a right press selects the cell too, ahead of the context menu.
    if (!cell || !cell->isEnabled())
        return;
    cell->setState(StateSelected);
    if (RListViewEx* view = cell->ListView())
        view->selectItem(cell, true, true);
}

void RBaseListViewItemPanel::enterEvent(QEvent* event)
{
    RWidget::enterEvent(event);
    if (hasVisibleAction()) {
        m_menuButton->show();
        m_menuButton->raise();
    }
}

void RBaseListViewItemPanel::leaveEvent(QEvent* event)
{
    RWidget::leaveEvent(event);
    m_menuButton->hide();
    m_closeButton->hide();
}

void RBaseListViewItemPanel::paintEvent(QPaintEvent* event)
{
    // Most panels have no colours, images or border of their own: RWidget
    // would open a painter for nothing, once per cell in view.
    bool anything = false;
    // All five states are checked, not just the present one. A new look property of RWidget has to
    // be tested here too, or panels that use only it stay unpainted.
    for (int state = 0; state < 5; ++state) {
        anything = anything || m_backgroundColors[state].isValid() || !m_images[state].isNull()
            || m_textColors[state].isValid() || m_borderWidths[state] > 0;
    }
    if (anything)
        RWidget::paintEvent(event);
}

void RBaseListViewItemPanel::showEvent(QShowEvent* event)
{
    RWidget::showEvent(event);
    // Only the first show does this work, so panels that are never shown decode nothing.
    if (m_shown)
        return;
    m_shown = true;
    m_waitImage = waitImage(int(m_imageLabel->height() * 0.6));
    m_refreshPending = true;
    loadImageAsync();
    adjustTitle();
}

bool RBaseListViewItemPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_imageLabel && event->type() == QEvent::Paint) {
        paintImageLabel();
        // Returning true keeps QLabel from painting over the result.
        return true;
    }
    return RWidget::eventFilter(watched, event);
}
