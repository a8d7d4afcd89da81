#include "shell/rapplication.h"

#include "shell/rappevent.h"
#include "shell/rcacheobj.h"

#include <QDebug>
#include <QMetaObject>
#include <QThread>

namespace {

// QApplication keeps a reference to the argument count for its whole life;
// there is one application object per process, so one stored count serves.
int& storedArgc(int argc)
{
    static int count = 0;
    count = argc;
    return count;
}

} // namespace

RApplication::RApplication(int argc, char** argv)
    : QApplication(storedArgc(argc), argv)
    , m_logName(QStringLiteral("Default"))
    , m_appName(QStringLiteral("ReelstoneSoft"))
    , m_cache(100)
    , m_projectDbName(QStringLiteral("project_new.db"))
{
    qRegisterMetaType<VoidFunc>("VoidFunc");
    qInfo() << "Qt Version:" << qVersion() << "Version:" << QT_VERSION_STR;
    m_arguments = QCoreApplication::arguments();
    get_command_para(m_arguments);
    QGuiApplication::setDesktopSettingsAware(true);
}

RApplication::~RApplication() = default;

RBaseMainWnd* RApplication::get_main_window() const
{
    return m_mainWindow;
}

void* RApplication::get_cache(const QString& key)
{
    RCacheObj* entry = m_cache.object(key);
    return entry ? entry->data : nullptr;
}

void RApplication::insert_cache(const QString& key, void* data)
{
    auto insert = [this, key, data] {
        auto* entry = new RCacheObj;
        entry->data = data;
        m_cache.insert(key, entry, 1);
    };
    if (QThread::currentThread() == thread())
        insert();
    else
        QMetaObject::invokeMethod(this, insert, Qt::QueuedConnection);
}

RAppEvent* RApplication::get_app_event()
{
    if (!m_appEvent)
        m_appEvent = new RAppEvent;
    return m_appEvent;
}

void RApplication::loadResource()
{
    qInfo() << "RApplication::loadResource";
}

void RApplication::register_hotkey()
{
}

void RApplication::start()
{
    qInfo() << "Start Application...";
}

void RApplication::quit()
{
    qInfo() << "Quit Application...";
}

void RApplication::Exec(VoidFunc func)
{
    func();
}

bool RApplication::checkOpenglVer()
{
    return true;
}

int RApplication::testXXX()
{
    return 0;
}
