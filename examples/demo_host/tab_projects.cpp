// The project store end to end: at start the tab loads the recent list and
// the last project ("LastProj"); the first run, finding none, makes a
// project with a clip list as its content and a thumbnail, and saves it; the
// next run opens that project again from its project file and shows it.

#include "demoregistry.h"

#include "foundation/rappconfig.h"
#include "media/rproject.h"
#include "media/rprojectdb.h"
#include "media/rrecentproject.h"
#include "shell/rapplication.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Fills one page from a project that was either reopened or just made, reading both through the
// same getters. makeProjectsTab loads the store first, copies the recent names and only then calls
// openOrMakeProject, which may add a project; makeThumbnail and clipListContent supply the picture
// and the text of a new one. The number of clip names also enters the new project's duration, so
// that formula and clipListContent must change together.
const QStringList kClips { QStringLiteral("harbour-morning.mp4"), QStringLiteral("market.mp4"),
    QStringLiteral("ferry-ride.mp4"), QStringLiteral("sunset-timelapse.mp4") };

// A picture for the project: a sky, a sea and the project's name.
QImage makeThumbnail(const QString& title)
{
    // A new QImage holds undefined pixels; the sky's 120 rows and the sea's 60 cover all 180, so
    // no clearing is needed.
    QImage image(320, 180, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(38, 70, 140));
    sky.setColorAt(1, QColor(240, 160, 90));
    painter.fillRect(0, 0, 320, 120, sky);
    painter.fillRect(0, 120, 320, 60, QColor(30, 90, 120));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 210, 120));
    painter.drawEllipse(QPoint(230, 110), 26, 26);
    // Paints the sea a second time, over the sun: the disc spans y 84 to 136, so its lowest 16
    // rows lie below the horizon at 120. An alpha of 220 out of 255 hides them by about 86 percent
    // and leaves a faint glow.
    painter.fillRect(0, 120, 320, 60, QColor(30, 90, 120, 220));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // Pixels rather than points, so the title's height in its 40-pixel strip does not vary with
    // the screen's DPI.
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(14, 130, 292, 40), Qt::AlignLeft | Qt::AlignVCenter, title);
    return image;
}

// Writes the JSON by hand with one clip per line, which gives each clip its own row when the tab
// splits the content at line breaks. The file names go in unescaped, so kClips must hold no quotes
// or backslashes.
QString clipListContent()
{
    QStringList lines { QStringLiteral("{"), QStringLiteral("  \"clips\": [") };
    // Each clip runs 2000 longer than the one before: "out" is 8000, 10000, 12000 and 14000. The
    // last entry gets no comma, as JSON allows none there.
    for (int i = 0; i < kClips.size(); ++i)
        lines << QStringLiteral("    { \"file\": \"%1\", \"in\": 0, \"out\": %2 }%3")
                     .arg(kClips.at(i))
                     .arg(8000 + 2000 * i)
                     .arg(i + 1 < kClips.size() ? QStringLiteral(",") : QString());
    lines << QStringLiteral("  ]") << QStringLiteral("}");
    return lines.join(QLatin1Char('\n'));
}

// The last project when its file is still there, else a new one, saved.
RProject* openOrMakeProject(RApplication* app)
{
    const QString last
        = app->get_app_data()->config_get_string(QStringLiteral("LastProj"), QString());
    // isFile turns down a folder as well as a path whose file has gone; either leads to a new
    // project.
    if (!last.isEmpty() && QFileInfo(last).isFile()) {
        RProject* project = RProject::get_project_by_proj_file(last);
        qInfo().noquote() << "Demo project reopened:" << project->id;
        return project;
    }
    RProject* project = RProject::new_project(QStringLiteral("Harbour Trip"));
    project->set_title(QStringLiteral("Harbour Trip"));
    project->set_project_file(QString());
    project->init_project_folder();
    project->set_content(clipListContent());
    // The sum of the "out" values: 8000 * 4 + 2000 * (0 + 1 + 2 + 3) = 44000. The 6 fits four
    // clips only; with a fifth it would have to be 10.
    project->set_duration(8000 * kClips.size() + 2000 * 6);
    // Needs the title set above, since it is drawn into the picture.
    project->set_thum_image(makeThumbnail(project->project_title()));
    project->save();
    project->insert_into_list();
    qInfo().noquote() << "Demo project made:" << project->id;
    return project;
}

QWidget* makeProjectsTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Null when the program runs another application class; the page then only says so and the
    // store is not touched.
    auto* app = qobject_cast<RApplication*>(QCoreApplication::instance());
    if (!app) {
        layout->addWidget(new QLabel(QStringLiteral("The project store needs an RApplication.")));
        return page;
    }

    app->ProjectDB()->LoadRecentProjList();
    // Copied before openOrMakeProject runs, so a project made in this run is not among the names.
    QStringList recent;
    for (RRecentProject* entry : qAsConst(app->recent_project_list))
        recent << entry->display_name;
    RProject* project = openOrMakeProject(app);

    auto* row = new QHBoxLayout;
    auto* picture = new QLabel;
    const int thumbWidth = int(320 * DPIRatio());
    // Keeps the proportions: at a DPI ratio of 1.5 the 320 x 180 picture becomes 480 x 270.
    picture->setPixmap(
        QPixmap(project->get_thumb_file()).scaledToWidth(thumbWidth, Qt::SmoothTransformation));
    picture->setFixedWidth(thumbWidth);
    picture->setAlignment(Qt::AlignTop);
    row->addWidget(picture);

    auto* facts = new QFormLayout;
    auto* title = new QLabel(project->project_title());
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    facts->addRow(title);
    facts->addRow(QStringLiteral("Id:"), new QLabel(project->id));
    facts->addRow(QStringLiteral("Saved on:"), new QLabel(project->get_create_date()));
    // Milliseconds to seconds: a new project's 44000 shows as "44 s".
    facts->addRow(QStringLiteral("Duration:"),
        new QLabel(QStringLiteral("%1 s").arg(project->get_duration() / 1000)));
    facts->addRow(QStringLiteral("Folder:"), new QLabel(project->get_project_folder()));
    facts->addRow(QStringLiteral("Project file:"), new QLabel(project->get_project_file()));
    // Read after openOrMakeProject, unlike the recent names, so insert_into_list has already run
    // for a new project.
    facts->addRow(
        QStringLiteral("Listed projects:"), new QLabel(QString::number(app->project_list.size())));
    row->addLayout(facts, 1);
    layout->addLayout(row);

    layout->addWidget(new QLabel(QStringLiteral("Clips in the project file")));
    auto* clips = new QListWidget;
    clips->addItems(project->get_content().split(QLatin1Char('\n')));
    layout->addWidget(clips, 1);

    layout->addWidget(new QLabel(QStringLiteral("Recent projects at start")));
    auto* recentList = new QListWidget;
    if (recent.isEmpty())
        recentList->addItem(QStringLiteral("(none yet: this run made the first project)"));
    else
        recentList->addItems(recent);
    recentList->setMaximumHeight(int(90 * DPIRatio()));
    layout->addWidget(recentList);
    return page;
}

// The last member stays empty: the page is complete when makeProjectsTab returns.
DEMO_TAB({ 30, QStringLiteral("Projects"), QStringLiteral("projects"), makeProjectsTab, {} });

} // namespace
