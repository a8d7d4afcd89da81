// The "Application" tab: the application object's language, restart, style
// sheets and CPU-usage report. The language buttons store a language as an
// installer would; the set-up that follows re-translates this page. Restart
// starts a new demo host and ends this one. Every theme switch (here or on
// another tab) builds the application sheet again, so its colours follow.

#include "demoregistry.h"

#include "foundation/rsettings.h"
#include "shell/rapplication.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

RApplication* application()
{
    return static_cast<RApplication*>(QCoreApplication::instance());
}

// The library's sheet, then the demo's own; main.cpp applies the first two at
// start-up, in the dark theme. The library's sheet writes light label text,
// which the light theme needs dark.
QStringList demoSheets()
{
    QStringList sheets = { QStringLiteral(":/rav.qss"), QStringLiteral(":/main.qss") };
    if (RAppTheme::instance()->currentTheme() == LightTheme)
        sheets << QStringLiteral(":/main_light.qss");
    return sheets;
}

QString text(const char* source)
{
    return QCoreApplication::translate("ApplicationTab", source);
}

class ApplicationTab : public QWidget
{
public:
    ApplicationTab()
    {
        auto* layout = new QVBoxLayout(this);
        m_languageTitle = new QLabel;
        layout->addWidget(m_languageTitle);
        auto* languages = new QHBoxLayout;
        for (const auto& choice : { qMakePair(QStringLiteral("English"), QStringLiteral("en.qm")),
                 qMakePair(QStringLiteral("Deutsch"), QStringLiteral("de.qm")) }) {
            auto* button = new RPushButton(choice.first, ButtonStyle::Secondary);
            button->setFixedSize(int(120 * DPIRatio()), int(34 * DPIRatio()));
            const QString file = choice.second;
            connect(button, &QPushButton::clicked, this,
                [file] { application()->get_app_settings()->set_lang(file); });
            languages->addWidget(button);
        }
        languages->addStretch();
        layout->addLayout(languages);

        auto* samples = new QGridLayout;
        for (int i = 0; i < 3; ++i) {
            m_sampleNames << new QLabel;
            m_samples << new QLabel;
            samples->addWidget(m_sampleNames.last(), i, 0);
            samples->addWidget(m_samples.last(), i, 1);
        }
        samples->setColumnStretch(2, 1);
        layout->addLayout(samples);

        auto* actions = new QHBoxLayout;
        m_restart = new RPushButton(ButtonStyle::Important);
        m_theme = new RPushButton(ButtonStyle::Primary);
        for (RPushButton* button : { m_restart, m_theme }) {
            button->setFixedSize(int(160 * DPIRatio()), int(34 * DPIRatio()));
            actions->addWidget(button);
        }
        actions->addStretch();
        layout->addLayout(actions);
        // restart() ends the running event loop with the new instance started.
        connect(m_restart, &QPushButton::clicked, this, [] { application()->restart(); });
        connect(m_theme, &QPushButton::clicked, this, [] {
            RAppTheme* theme = RAppTheme::instance();
            theme->setTheme(theme->currentTheme() == DarkTheme ? LightTheme : DarkTheme);
        });
        connect(RAppTheme::instance(), &RAppTheme::themeChanged, this,
            [] { application()->setMainQss(demoSheets()); });

        m_cpu = new QLabel;
        m_cpu->setObjectName(QStringLiteral("cpuReadout"));
        layout->addWidget(m_cpu);
        layout->addStretch();
        connect(application(), &RApplication::signal_cpu_useage, this,
            [this](float usage, float freeMiB) {
                m_usage = usage;
                m_freeMiB = freeMiB;
                setProperty("cpuReports", property("cpuReports").toInt() + 1);
                showUsage();
            });
        application()->startCPUUsage(2);
        retranslate();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        QWidget::changeEvent(event);
    }

private:
    void retranslate()
    {
        m_languageTitle->setText(
            text("Language of the program: %1").arg(application()->get_lang_setting()));
        const char* const names[] = { "Open a file", "Save the project", "Cancel" };
        const char* const samples[] = { "Open", "Save", "Cancel" };
        for (int i = 0; i < m_samples.size(); ++i) {
            m_sampleNames.at(i)->setText(text(names[i]) + QLatin1Char(':'));
            m_samples.at(i)->setText(text(samples[i]));
        }
        m_restart->setText(text("Restart"));
        m_theme->setText(text("Switch theme"));
        showUsage();
    }

    void showUsage()
    {
        if (m_usage < 0) {
            m_cpu->setText(text("CPU: measuring..."));
            return;
        }
        m_cpu->setText(text("CPU: %1 %   Free memory: %2 MiB")
                           .arg(double(m_usage) * 100, 0, 'f', 1)
                           .arg(double(m_freeMiB), 0, 'f', 0));
    }

    QLabel* m_languageTitle = nullptr;
    QList<QLabel*> m_sampleNames;
    QList<QLabel*> m_samples;
    RPushButton* m_restart = nullptr;
    RPushButton* m_theme = nullptr;
    QLabel* m_cpu = nullptr;
    float m_usage = -1;
    float m_freeMiB = 0;
};

DEMO_TAB({ 90, QStringLiteral("Application"), QStringLiteral("application"),
    [] { return new ApplicationTab; },
    // Pictured once a report with a figure has come: the first one says 0, as
    // the monitor has no samples yet.
    [](QWidget* page) { return page->property("cpuReports").toInt() >= 2; } });

} // namespace
