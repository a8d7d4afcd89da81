#pragma once

#include <QMap>
#include <QPixmap>
#include <QString>

class RWidget;

// What an RWidget keeps out of its public header: the composed style
// sheet and the cache of loaded and scaled state images.
class RWidgetPrivate
{
public:
    explicit RWidgetPrivate(RWidget* owner)
        : q(owner)
    { }

    QString composedQss;
    bool qssValid = false;
    // Keyed by image path for loaded images and by "state_WxH" for scaled ones.
    QMap<QString, QPixmap> imageCache;
    int composedState = 10;
    RWidget* q;
};
