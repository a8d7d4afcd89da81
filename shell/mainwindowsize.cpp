#include "shell/mainwindowsize_p.h"

#include <QtGlobal>

namespace reelkit {

namespace {

// A share of a screen side, truncated. The shares are single-precision
// constants (0.7f is a little under 0.7), as in the sizes windows of the
// family have always taken: 70 % of 1920 comes to 1343.
int share(int side, float fraction)
{
    return int(double(side) * double(fraction));
}

} // namespace

MainWindowSize mainWindowSize(const QSize& screen, double scale, int width, int height)
{
    const int W = screen.width();
    const int H = screen.height();
    int heightCap = 0;
    if (H <= 800)
        heightCap = 680;
    else if (H <= 1080)
        heightCap = share(H, 0.85f);
    else
        heightCap = share(H, 0.8f);
    const int h = qMin(qMin(height, heightCap), H - int(45 * scale));
    const int widthCap = W > 1400 ? share(W, 0.7f) : share(W, 0.9f);
    int w = qMin(width, widthCap);
    if (w >= W)
        w = W - int(20 * scale);
    MainWindowSize size;
    size.target = QSize(qMin(int(scale * w), share(W, 0.9f)), qMin(int(scale * h), share(H, 0.9f)));
    size.minimum = QSize(w, h);
    return size;
}

} // namespace reelkit
