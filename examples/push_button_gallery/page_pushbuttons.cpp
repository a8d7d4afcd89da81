// Every push-button style of the kit in every state.

#include "gallerypage.h"

#include "widgets/controls/rpushbutton.h"
#include "widgets/controls/rthreestatebutton.h"
#include "widgets/rapptheme.h"
#include "widgets/rpanel.h"

#include <QApplication>
#include <QLabel>

namespace {

enum Column
{
    Normal = 1,
    Hover,
    Pressed,
    Disabled,
    Custom
};

const QSize kCell(120, 34);

struct Row
{
    const char* name;
    ButtonStyle style;
};

const Row kRows[] = {
    { "Important", ButtonStyle::Important },
    { "Primary", ButtonStyle::Primary },
    { "Secondary", ButtonStyle::Secondary },
    { "Danger", ButtonStyle::Danger },
    { "Link", ButtonStyle::Link },
    { "Text", ButtonStyle::Text },
    { "Outline", ButtonStyle::Outline },
    { "Native", ButtonStyle::Native },
};

const QColor kCustomBackground(QStringLiteral("#0F9D8A"));
const QColor kCustomText(Qt::white);
const QColor kCustomBorder(QStringLiteral("#0A6B5E"));

// Filled styles take all three custom colours; the others paint no
// background, so they take the custom colours as text and border.
void customise(RPushButton* button)
{
    switch (button->buttonStyle()) {
    case ButtonStyle::Important:
    case ButtonStyle::Primary:
    case ButtonStyle::Secondary:
    case ButtonStyle::Danger:
        button->setCustomColors(kCustomBackground, kCustomText, kCustomBorder);
        break;
    default:
        button->setTextColor(kCustomBackground);
        button->setBorderColor(kCustomBorder);
        break;
    }
}

// Puts a cell's widget into the state its column shows.
void showState(QWidget* widget, int column)
{
    switch (column) {
    case Hover:
        gallery::sendEnter(widget);
        break;
    case Pressed:
        if (auto* three = qobject_cast<RThreeStateButton*>(widget))
            three->setSelected(true);
        else
            gallery::sendPress(widget);
        break;
    case Disabled:
        // RWidget's setEnabled hides QWidget's and moves the state to
        // disabled; a call through QWidget* would leave it painted normal.
        if (auto* three = qobject_cast<RThreeStateButton*>(widget))
            three->setEnabled(false);
        else
            widget->setEnabled(false);
        break;
    default:
        break;
    }
}

class Gallery : public RPanel
{
public:
    Gallery()
        : RPanel(Grid)
    {
        setWindowTitle(QStringLiteral("Push buttons"));
        auto* toggle = new RPushButton(QStringLiteral("Switch theme"), ButtonStyle::Text);
        toggle->setFixedSize(kCell);
        connect(toggle, &QPushButton::clicked, this, [] {
            RAppTheme* theme = RAppTheme::instance();
            theme->setTheme(theme->currentTheme() == DarkTheme ? LightTheme : DarkTheme);
        });
        addGridWidget(toggle, 0, 0);
        const char* heads[]
            = { "normal", "hover", "pressed / selected", "disabled", "custom colour" };
        for (int c = Normal; c <= Custom; ++c)
            addGridWidget(label(QString::fromLatin1(heads[c - 1])), 0, c, Qt::AlignCenter);

        int row = 1;
        for (const Row& r : kRows) {
            addGridWidget(label(QString::fromLatin1(r.name)), row, 0);
            for (int c = Normal; c <= Custom; ++c) {
                auto* button = new RPushButton(QStringLiteral("Button"), r.style);
                button->setFixedSize(kCell);
                if (c == Custom)
                    customise(button);
                addGridWidget(button, row, c);
                m_cells << qMakePair(static_cast<QWidget*>(button), c);
            }
            ++row;
        }
        addGridWidget(label(QStringLiteral("RThreeStateButton")), row, 0);
        for (int c = Normal; c <= Custom; ++c) {
            auto* button = new RThreeStateButton(QStringLiteral("Tab"));
            button->setFixedSize(kCell);
            if (c == Custom)
                button->setBackgroundColor(
                    kCustomBackground, kCustomBackground.lighter(115), kCustomBorder);
            addGridWidget(button, row, c);
            m_cells << qMakePair(static_cast<QWidget*>(button), c);
        }
        setMarginAndSpaceing(16, 10);
        followTheme();
        connect(RAppTheme::instance(), &RAppTheme::themeChanged, this, [this] { followTheme(); });
    }

    void showStates()
    {
        for (const auto& cell : qAsConst(m_cells))
            showState(cell.first, cell.second);
    }

private:
    QLabel* label(const QString& text)
    {
        auto* l = new QLabel(text);
        l->setMinimumHeight(kCell.height());
        m_labels << l;
        return l;
    }

    // The panel's own colours; the buttons follow the theme by themselves,
    // but for Native ones: QPushButton paints their text in the palette's
    // button text, which is set here on each (the disabled group is kept, so
    // that they still look disabled). The button's own sheet resets its
    // palette when it is polished, so it is polished first.
    void followTheme()
    {
        const RAppTheme* theme = RAppTheme::instance();
        setBackgroundColor(theme->mainWindowColors().background);
        for (const auto& cell : qAsConst(m_cells)) {
            auto* button = qobject_cast<RPushButton*>(cell.first);
            if (!button || button->buttonStyle() != ButtonStyle::Native)
                continue;
            button->ensurePolished();
            QPalette palette = button->palette();
            for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
                palette.setColor(group, QPalette::ButtonText, theme->textColor());
            button->setPalette(palette);
        }
        for (QLabel* l : qAsConst(m_labels)) {
            QPalette palette = l->palette();
            palette.setColor(QPalette::WindowText, theme->textColor());
            l->setPalette(palette);
        }
    }

    QList<QPair<QWidget*, int>> m_cells;
    QList<QLabel*> m_labels;
};

GALLERY_PAGE({ QStringLiteral("push-buttons"), [] { return static_cast<QWidget*>(new Gallery); },
    [](QWidget* page) { static_cast<Gallery*>(page)->showStates(); }, false });

} // namespace
