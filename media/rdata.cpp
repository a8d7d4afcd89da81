/*
 * Holds the values and state of one media item. Questions about the file go to the disk at each
 * call, so the answers follow a file that grows or vanishes; readiness rests on its size, and
 * validity on readiness. The MD5 text is cached instead. An item and its panel are bound by calls
 * in both directions, and a linked item listens to the other's valuedChanged(QString).
 */
#include "media/rdata.h"

#include "foundation/filehash.h"
#include "foundation/randomids.h"
#include "foundation/rfileinfo.h"
#include "media/rbaselistviewitempanel.h"

#include <QTime>

namespace {

// A local file at or below these sizes is not ready, or not valid.
constexpr qint64 kReadyAboveBytes = 100;
constexpr qint64 kValidAboveBytes = 200;

} // namespace

RData::RData(QObject* parent)
    : QObject(parent)
    , db_name(QStringLiteral("rdata.db"))
    , id(NewID(QStringLiteral("r_data")))
{ }

RData::~RData()
{
    // The guarded pointer is null if the panel went first. Deferred deletion lets a panel handler
    // that is still running return before the panel goes.
    if (display_widget)
        display_widget->deleteLater();
}

RBaseListViewItemPanel* RData::getDisplayWidget() const
{
    return display_widget;
}

void RData::setDisplayWidget(RBaseListViewItemPanel* panel)
{
    display_widget = panel;
    // The panel binds the item once and calls back here; the second call
    // finds the item bound and stops.
    if (panel)
        panel->setItemData(this);
}

RData* RData::clone(const QString& newId, bool link)
{
    auto* copy = new RData(parent());
    copy->id = newId.isEmpty()
        ? QStringLiteral("%1_clone_%2").arg(id).arg(QTime::currentTime().msec())
        : newId;
    // This call is virtual, so a subclass's override runs here with a plain RData as target and
    // must not assume its own class.
    set_object_value(copy, link);
    return copy;
}

void RData::set_object_value(RData* target, bool link)
{
    if (!target)
        return;
    target->pinned = pinned;
    target->kind = kind;
    target->host_text = host_text;
    target->file_state = file_state;
    target->file = file;
    target->url = url;
    target->kind_name = kind_name;
    target->name = name;
    target->tooltip = tooltip;
    target->can_remove = can_remove;
    target->hidden = hidden;
    target->is_local_file = is_local_file;
    target->ask_remove = ask_remove;
    target->host_text3 = host_text3;
    target->host_pointer = host_pointer;
    target->image = image;
    target->ready = ready;
    target->no_menu = no_menu;
    if (link) {
        target->linked = true;
        parent_data = target;
        follow(target);
    }
}

QString RData::get_md5(bool refresh)
{
    // A new file or url does not clear the cached text; pass refresh after changing either.
    if (md5.isEmpty() || refresh) {
        if (!file.isEmpty() && QFileInfo::exists(file))
            md5 = RFileInfo(file).getMD5(true);
        else
            md5 = getMD5String(url.isEmpty() ? id : url);
    }
    return md5;
}

void RData::set_file(const QString& path)
{
    file = path;
    // An empty, missing or non-local path leaves file_state as it was.
    if (!path.isEmpty() && is_local_file && QFileInfo::exists(path))
        file_state = -1;
}

qint64 RData::get_max_duration()
{
    return 0;
}

QString RData::get_file()
{
    return QFileInfo(file).filePath();
}

QFileInfo RData::get_file_info()
{
    return QFileInfo(file);
}

qint64 RData::get_file_size()
{
    return QFileInfo(file).size();
}

QString RData::fileBaseName()
{
    return QFileInfo(file).baseName();
}

QString RData::suffix()
{
    return QFileInfo(file).suffix();
}

QDateTime RData::last_modified_time()
{
    return QFileInfo(file).lastModified();
}

QUrl RData::get_url_info()
{
    return QUrl(url);
}

bool RData::is_url()
{
    return !url.isEmpty();
}

bool RData::is_ready()
{
    // A decision by set_ready() wins, and the file is not looked at. Otherwise a local file of 100
    // bytes is not ready, one of 101 is, and a missing file counts as 0 bytes.
    if (ready != 0)
        return ready == 1;
    if (!is_local_file)
        return true;
    return get_file_size() > kReadyAboveBytes;
}

bool RData::is_valid()
{
    // Readiness comes first: an item that is not ready is invalid even with `valid` set.
    if (!is_ready())
        return false;
    if (valid)
        return true;
    if (!url.isEmpty() && !is_local_file)
        return true;
    // A local file of 150 bytes is ready but fails here; 201 bytes pass.
    return get_file_size() > kValidAboveBytes;
}

void RData::set_ready(bool isReady)
{
    ready = isReady ? 1 : -1;
}

void RData::reload_image(const QSize& size)
{
    emit signal_reload_image(size);
}

void RData::slotParentValueChange(const QString&) { }

void RData::connectSign(RData* parent)
{
    parent_data = parent;
    if (parent)
        follow(parent);
}

void RData::follow(RData* other)
{
    // valuedChanged has two overloads, so the one with the property name is picked explicitly.
    // Disconnecting first keeps repeated links from calling the slot several times for one change.
    const auto signal = QOverload<QString>::of(&RData::valuedChanged);
    disconnect(other, signal, this, &RData::slotParentValueChange);
    connect(other, signal, this, &RData::slotParentValueChange);
}
