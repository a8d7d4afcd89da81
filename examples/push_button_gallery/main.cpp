// The kit's controls, page by page, in the dark and the light theme.
//
//   push_button_gallery                      shows every page in tabs; a button switches the theme
//   push_button_gallery --screenshot DIR [--page NAME]
//                                            writes DIR/<page>-dark.png and DIR/<page>-light.png
//                                            for every page (or the one named) and prints each
//                                            picture's path and the size of the panel it shot
//
// Screenshots need a real display (Xvfb will do): each page is shot from the
// screen once its window is exposed. Pages are registered by the page_*.cpp
// files beside this one.

#include "gallerypage.h"

#include "foundation/textfiles.h"
#include "resources/stylesheetplaceholders_p.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <memory>

QList<GalleryPage>& galleryPages()
{
    static QList<GalleryPage> pages;
    return pages;
}

GalleryPageRegistration::GalleryPageRegistration(GalleryPage page)
{
    galleryPages().append(std::move(page));
}

namespace gallery {

void sendEnter(QWidget* widget)
{
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(widget, &enter);
}

void sendPress(QWidget* widget)
{
    const QPointF centre = widget->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre.toPoint()),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

QString librarySheet()
{
    const RAppTheme* theme = RAppTheme::instance();
    return reelkit::fillStyleSheetPlaceholders(ReadFileX(QStringLiteral(":/rav.qss")), DPIRatio(),
        theme->primaryColor(), theme->forgroundColor());
}

} // namespace gallery

namespace {

void applySheet(const GalleryPage& page)
{
    qApp->setStyleSheet(page.librarySheet ? gallery::librarySheet() : QString());
}

bool waitExposed(QWidget* widget)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (widget->windowHandle() && widget->windowHandle()->isExposed())
            break;
    }
    // Let the server draw what the last paints sent.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return widget->windowHandle() && widget->windowHandle()->isExposed();
}

int shoot(const GalleryPage& page, const QString& folder)
{
    for (ThemeType theme : { DarkTheme, LightTheme }) {
        RAppTheme::instance()->setTheme(theme);
        applySheet(page);
        std::unique_ptr<QWidget> panel(page.make());
        panel->move(0, 0);
        panel->show();
        // Keep the real pointer off the panel so it sets no hover of its own.
        QScreen* screen = panel->windowHandle()->screen();
        QCursor::setPos(screen, screen->geometry().bottomRight());
        if (!waitExposed(panel.get())) {
            std::fprintf(stderr, "push_button_gallery: the window was never exposed\n");
            return 1;
        }
        if (page.showStates)
            page.showStates(panel.get());
        waitExposed(panel.get());
        const QPixmap shot = screen->grabWindow(panel->winId());
        const QString out = QDir(folder).filePath(page.name
            + (theme == DarkTheme ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
        if (shot.isNull() || !shot.save(out, "PNG")) {
            std::fprintf(stderr, "push_button_gallery: cannot write %s\n", qPrintable(out));
            return 1;
        }
        const QSize size = panel->size() * panel->devicePixelRatioF();
        std::printf("%s %dx%d\n", qPrintable(QFileInfo(out).absoluteFilePath()), size.width(),
            size.height());
        std::fflush(stdout);
    }
    return 0;
}

// The interactive window: one tab per page, rebuilt on a theme switch so
// each page is made in the theme it shows.
class Browser : public QWidget
{
public:
    Browser()
    {
        setWindowTitle(QStringLiteral("ReelKit gallery"));
        auto* layout = new QVBoxLayout(this);
        auto* toggle = new RPushButton(QStringLiteral("Switch theme"), ButtonStyle::Primary);
        toggle->setFixedSize(int(120 * DPIRatio()), int(34 * DPIRatio()));
        connect(toggle, &QPushButton::clicked, this, [this] {
            RAppTheme* theme = RAppTheme::instance();
            theme->setTheme(theme->currentTheme() == DarkTheme ? LightTheme : DarkTheme);
            rebuild();
        });
        layout->addWidget(toggle);
        m_tabs = new QTabWidget;
        layout->addWidget(m_tabs);
        connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
            if (index >= 0 && index < galleryPages().size())
                applySheet(galleryPages().at(index));
        });
        rebuild();
    }

private:
    void rebuild()
    {
        const int current = qMax(0, m_tabs->currentIndex());
        while (m_tabs->count() > 0) {
            QWidget* page = m_tabs->widget(0);
            m_tabs->removeTab(0);
            delete page;
        }
        for (const GalleryPage& page : galleryPages()) {
            QWidget* panel = page.make();
            m_tabs->addTab(panel, page.name);
            if (page.showStates)
                page.showStates(panel);
        }
        m_tabs->setCurrentIndex(qMin(current, m_tabs->count() - 1));
        if (current < galleryPages().size())
            applySheet(galleryPages().at(current));
    }

    QTabWidget* m_tabs = nullptr;
};

QString option(const QStringList& args, const QString& name)
{
    const int at = args.indexOf(name);
    return at > 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--screenshot"))) {
        const QString folder = option(args, QStringLiteral("--screenshot"));
        const QString only = option(args, QStringLiteral("--page"));
        if (folder.isEmpty() || !QDir().mkpath(folder)) {
            std::fprintf(stderr, "usage: push_button_gallery [--screenshot DIR [--page NAME]]\n");
            return 2;
        }
        bool found = false;
        for (const GalleryPage& page : galleryPages()) {
            if (!only.isEmpty() && page.name != only)
                continue;
            found = true;
            if (const int code = shoot(page, folder))
                return code;
        }
        if (!found) {
            std::fprintf(stderr, "push_button_gallery: no page %s\n", qPrintable(only));
            return 2;
        }
        return 0;
    }
    Browser browser;
    browser.resize(1000, 700);
    browser.show();
    return app.exec();
}
