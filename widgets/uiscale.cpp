/*
 * Turns screen DPI and a stored HD flag into scale factors for sizes. The flag lives in a small
 * text file, read on the first isHDScale() call and then kept in globals. setHDScale() writes only
 * the file, so a process that has already read the flag keeps its value until it restarts.
 */
#include "widgets/uiscale.h"

#include "widgets/scalemath_p.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

namespace {

// The library's default application name. The flag must be found before
// any application object (and so any application name) exists, and again
// by every later process whatever name the host gives itself.
const char kDefaultAppName[] = "ReelstoneSoft";

bool g_hdScaleRead = false;
bool g_hdScale = false;

QString hdConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
        + QLatin1String(kDefaultAppName) + QStringLiteral("/configs");
}

QString hdConfigPath()
{
    return hdConfigFolder() + QStringLiteral("/hd_config.txt");
}

double desktopDpi(bool x)
{
    // The desktop widget needs a QApplication; under a plain QGuiApplication the primary screen is
    // asked instead.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QDesktopWidget* desktop = QApplication::desktop();
        return x ? desktop->logicalDpiX() : desktop->logicalDpiY();
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return x ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return 96.0;
}

} // namespace

double DPIRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return reelkit::dpiFactor(96.0, 0, isHDScale(), false);
    return reelkit::dpiFactor(
        screen->logicalDotsPerInch(), screen->size().height(), isHDScale(), true);
}

int DPIScaled(double pixels)
{
    // The cast drops the fraction: 10 pixels at a ratio of 1.25 give 12.
    return int(pixels * DPIRatio());
}

double DPIRatioX()
{
    if (isHDScale())
        return double(0.96f);
    return desktopDpi(true) / 96.0;
}

double DPIRatioY()
{
    if (isHDScale())
        return double(0.96f);
    return desktopDpi(false) / 96.0;
}

float Ratio()
{
    return isHDScale() ? 0.9f : 1.0f;
}

bool isHDScale()
{
    if (g_hdScaleRead)
        return g_hdScale;
    // Set before opening, so a missing or unreadable file counts as off and is not tried again.
    g_hdScaleRead = true;
    QFile file(hdConfigPath());
    if (file.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(file.readAll());
        // Only the prefix counts, in any letter case: "HD_SCALE" turns the mode on, "XXOO" leaves
        // it off.
        g_hdScale = text.startsWith(QLatin1String("HD_SCAL"), Qt::CaseInsensitive);
    }
    return g_hdScale;
}

void setHDScale(bool on)
{
    // Opening for writing creates the file but not its folders, so they are made first.
    QDir().mkpath(hdConfigFolder());
    QFile file(hdConfigPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qInfo() << "setHDScale,can not write:" << file.fileName();
        return;
    }
    file.write(on ? "HD_SCALE" : "XXOO");
}
