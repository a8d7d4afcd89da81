#include "platform/inputtransparency.h"

#include <QWidget>
#include <QWindow>

namespace reelkit::platform {

void setInputTransparent(QWidget* widget, bool on)
{
#ifdef Q_OS_WIN
    Q_UNUSED(widget)
    Q_UNUSED(on)
#else
    if (!widget)
        return;
    // The window handle's flag, not the widget's: changing a widget's
    // window flags re-creates and hides its window.
    if (QWindow* window = widget->window()->windowHandle())
        window->setFlag(Qt::WindowTransparentForInput, on);
#endif
}

} // namespace reelkit::platform
