#pragma once

#include "reelkit_export.h"

#include <QDateTime>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>

class RBaseListViewItemPanel;

// One media item: a local file or a URL with the texts a list shows for it
// (name, tooltip, thumbnail path, kind name), its kind, flags that tell lists
// how to treat it and a readiness state. Hosts derive their own item classes
// and read and write the data members directly.
//
// Readiness and validity of a local file come from its size: above 100 bytes
// it is ready, above 200 bytes valid, unless set_ready() decided otherwise or
// `valid` says so. The MD5 recognises a file by its identity text (name,
// modification time and size), not its bytes, so two items for one unchanged
// file agree, and so do like-named files of one size and time in two folders.
class REELKIT_EXPORT RData : public QObject
{
    Q_OBJECT

public:
    explicit RData(QObject* parent = nullptr);
    ~RData() override;

    // A plain RData (whatever this item's class) with this item's parent
    // object and values; its id is the given one, or this item's id +
    // "_clone_" + the current millisecond. The caller owns it.
    virtual RData* clone(const QString& id = QString(), bool link = false);
    // Copies the shown and host values into the target (not its id, MD5,
    // validity, database name, host_text2, host_flag or links). With link
    // the target is marked linked, and this item follows its
    // valuedChanged(QString) (once, however often it is linked).
    virtual void set_object_value(RData* target, bool link = false);
    // The cached MD5 text, worked out again when empty or asked to: of the
    // file's identity text when the file exists, else of the URL, else of
    // the id.
    virtual QString get_md5(bool refresh = false);
    // Sets the path; an existing local file marks file_state -1.
    virtual void set_file(const QString& path);
    // 0 here; for items that know a duration (milliseconds).
    virtual qint64 get_max_duration();

    QString get_file();
    QFileInfo get_file_info();
    qint64 get_file_size();
    QString fileBaseName();
    QString suffix();
    QDateTime last_modified_time();
    QUrl get_url_info();
    bool is_url();

    bool is_ready();
    bool is_valid();
    // Decides readiness for good: 1 for true, -1 for false.
    void set_ready(bool ready);
    // Emits signal_reload_image(size).
    void reload_image(const QSize& size);

    // The panel that shows this item, while it exists.
    RBaseListViewItemPanel* getDisplayWidget() const;
    // Links the panel and fills it from this item (its setItemData); null
    // only clears the link. The item owns the panel: destroying the item
    // deletes the panel later.
    void setDisplayWidget(RBaseListViewItemPanel* panel);

    QString md5;
    RData* parent_data = nullptr;
    bool valid = false;
    // The panel that shows this item; null once the panel is gone.
    QPointer<RBaseListViewItemPanel> display_widget;
    QString db_name;
    bool linked = false;
    QString host_text;
    int file_state = 0;
    QString id;
    // 0 video, 1 audio, 2 URL, 3 image; -1 none.
    int kind = -1;
    // 1: a fixed item that lists never select by range, remove or drag.
    int pinned = 0;
    QString file;
    QString url;
    QString kind_name;
    QString name;
    QString tooltip;
    QString image;
    QString host_text2;
    void* host_pointer = nullptr;
    QString host_text3;
    bool can_remove = true;
    bool hidden = false;
    bool is_local_file = true;
    bool ask_remove = false;
    // 0 not decided, 1 ready, -1 not ready.
    int ready = 0;
    bool no_menu = false;
    bool host_flag = false;

signals:
    void signal_image_show(QString image);
    void signal_reload_image(QSize targetSize);
    void valuedChanged(QString propertyName);
    void valuedChanged();
    void signal_error(int errorcode);

protected slots:
    // Called for every valuedChanged(QString) of the followed item; empty
    // here.
    virtual void slotParentValueChange(const QString& property);

private:
    // Follows the parent's valuedChanged(QString), replacing an identical
    // earlier connection.
    void connectSign(RData* parent);
    void follow(RData* other);
};
