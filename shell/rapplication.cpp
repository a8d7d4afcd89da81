#include "shell/rapplication.h"

#include "foundation/appdataprovider_p.h"
#include "foundation/rsettings.h"
#include "shell/rbasemainwnd.h"

#include <QDebug>
#include <QTranslator>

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
    // The widget kit's dialogs reach the config through this, never through
    // the application class itself.
    reelkit::setAppDataProvider([this] { return get_app_data(); });
    // Storing a new language applies it. The settings may be used from any
    // thread; the translator is installed in the application's own.
    RSettings::setLanguageHook([this](const QString& lang) {
        QMetaObject::invokeMethod(this, [this, lang] { setupLanguage(lang); });
    });
}

// The services are released by cleanResource(), which the host calls after
// the event loop; the destructor only destroys the members.
RApplication::~RApplication()
{
    RSettings::setLanguageHook(nullptr);
    reelkit::setAppDataProvider(nullptr);
    delete m_translator;
    clearCache();
}

RBaseMainWnd* RApplication::get_main_window() const
{
    return m_mainWindow.data();
}

void RApplication::setMainWindow(RBaseMainWnd* window)
{
    m_mainWindow = window;
    if (!window)
        return;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // QCoreApplication's slot, which ends the event loop; this class's
    // quit() only logs.
    connect(window, &QObject::destroyed, this, [] { QCoreApplication::quit(); });
}

void RApplication::loadResource()
{
    qInfo() << "RApplication::loadResource";
}

void RApplication::register_hotkey() { }

void RApplication::start()
{
    qInfo() << "Start Application...";
}

// Only logs: the slot that ends the event loop is QCoreApplication::quit.
void RApplication::quit()
{
    qInfo() << "Quit Application...";
}

void RApplication::Exec(VoidFunc func)
{
    // An empty function would throw out of the event loop and end the program.
    if (!func) {
        qWarning() << "RApplication::Exec: no function";
        return;
    }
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
