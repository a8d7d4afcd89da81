// Pictures of the "Windows" tab's pieces: the overlay box over its preview
// panel and the window under the resize agent.

#include "demoregistry.h"
#include "tab_windows.h"

#include "widgets/uiscale.h"

#include <QMainWindow>

namespace {

DEMO_SHOT({ QStringLiteral("resize-control"), [] {
               QWidget* demo = makeOverlayDemo();
               demo->resize(int(520 * DPIRatio()), int(340 * DPIRatio()));
               return demo;
           } });

DEMO_SHOT({ QStringLiteral("resize-agent"), [] {
               QMainWindow* window = makeAgentWindow();
               // The picture's owner deletes it.
               window->setAttribute(Qt::WA_DeleteOnClose, false);
               return static_cast<QWidget*>(window);
           } });

} // namespace
