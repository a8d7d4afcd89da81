// The library style sheet, filled the way the loader fills it and applied to
// a real widget tree: Qt must parse it without a word (a parse error drops the
// whole sheet, an unknown property is reported), its images must be in the
// bundle, and the rules that decide colours must win where they should.

#include "foundation/textfiles.h"
#include "logcapture.h"
#include "media/rlistviewex.h"
#include "media/rlistviewitemex.h"
#include "resources/stylesheetplaceholders_p.h"
#include "shell/rbasedialog.h"
#include "widgets/controls/colorpickerpopup.h"
#include "widgets/controls/rdatetimeedit.h"
#include "widgets/controls/rdoublespinbox.h"
#include "widgets/controls/rdropdownbutton.h"
#include "widgets/controls/riconbutton.h"
#include "widgets/controls/riconeditor.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/controls/rspinbox.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>

namespace {

// Stand-ins that carry the meta-object class names the sheet selects on, so
// that its rules for the library's own widgets are parsed and drawn too
// (the library's real classes where they exist).
class RDoubleComboxEx : public QComboBox
{
    Q_OBJECT
};

// Colours for the placeholder table.
const QColor kPrimary(0x9D, 0x5C, 0xDE);
const QColor kForground(0xE0, 0xE0, 0xE0);

const QStringList kHostOnly = {
    QStringLiteral(":/Skin/Control/btn_slider_0.png"),
    QStringLiteral(":/Skin/Control/btn_slider_1.png"),
    QStringLiteral(":/icons/checkmark.png"),
};

// Read as the loader reads it (UTF-8 through the library's reader, which also
// drops the byte-order mark).
QString rawSheet(const QString& path = QStringLiteral(":/rav.qss"))
{
    return ReadFileX(path);
}

// The image the title bar's maximise button takes from the host's bundle
// (the real dialog in the window asks for it).
const QString kHostTitleImage = QStringLiteral(":/images/Skin/MainTitle/btn_max_2.png");

// Messages that do not speak against the sheet: what the offscreen platform
// says about windows it cannot raise or grab, and the notes on images that
// only a host bundle supplies (Qt's for the sheet's, the library's for the
// title bar's).
QStringList sheetMessages(const LogCapture& log)
{
    QStringList messages = log.messages();
    messages.erase(std::remove_if(messages.begin(), messages.end(),
                       [](const QString& m) {
                           if (m.startsWith(QLatin1String("This plugin does not support")))
                               return true;
                           if (m.startsWith(QLatin1String("scale_image failed:"))
                               && m.contains(kHostTitleImage))
                               return true;
                           const QString missing = QStringLiteral("Could not create pixmap from ");
                           return m.startsWith(missing)
                               && kHostOnly.contains(m.mid(missing.size()));
                       }),
        messages.end());
    return messages;
}

// Filled from what the loader fills it with: the UI scale and the theme.
QString filledSheet(const QString& path = QStringLiteral(":/rav.qss"))
{
    const RAppTheme* theme = RAppTheme::instance();
    return reelkit::fillStyleSheetPlaceholders(
        rawSheet(path), DPIRatio(), theme->primaryColor(), theme->forgroundColor());
}

// The declarations of the first rule whose selector list is exactly `selector`.
QString ruleBody(const QString& sheet, const QString& selector)
{
    const QRegularExpression rule(QStringLiteral("(?:^|\\})\\s*")
        + QRegularExpression::escape(selector) + QStringLiteral("\\s*\\{([^}]*)\\}"));
    return rule.match(sheet).captured(1).simplified();
}

template <typename T> T* add(QGridLayout* grid, T* widget, const QString& objectName = QString())
{
    if (!objectName.isEmpty())
        widget->setObjectName(objectName);
    const int n = grid->count();
    grid->addWidget(widget, n / 6, n % 6);
    return widget;
}

// A window holding one of every kind of widget the sheet styles, in the
// states its rules name (checked, disabled, with children, with an object name).
QMainWindow* buildWindow()
{
    auto* window = new QMainWindow;
    window->menuBar()->setObjectName(QStringLiteral("MainMenuBar"));
    QMenu* menu = window->menuBar()->addMenu(QStringLiteral("File"));
    menu->addAction(QStringLiteral("Open"));
    QAction* check = menu->addAction(QStringLiteral("Check"));
    check->setCheckable(true);
    check->setChecked(true);
    menu->addSeparator();
    auto* group = new QActionGroup(menu);
    QAction* radio = menu->addAction(QStringLiteral("Radio"));
    radio->setCheckable(true);
    radio->setChecked(true);
    group->addAction(radio);
    window->addToolBar(QStringLiteral("Tools"))->setObjectName(QStringLiteral("MainToolBar"));
    window->statusBar()->setObjectName(QStringLiteral("MainStatusBar"));

    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("MainPanel"));
    auto* grid = new QGridLayout(central);
    add(grid, new QLabel(QStringLiteral("Label")));
    add(grid, new QLabel(QStringLiteral("Big")), QStringLiteral("BigTitle"));
    add(grid, new QLabel(QStringLiteral("Message")), QStringLiteral("MsgBoxLable"));
    add(grid, new QCheckBox(QStringLiteral("Check")))->setChecked(true);
    add(grid, new QCheckBox(QStringLiteral("Tri")))->setCheckState(Qt::PartiallyChecked);
    add(grid, new QCheckBox(QStringLiteral("Off")))->setEnabled(false);
    add(grid, new QRadioButton(QStringLiteral("Radio")))->setChecked(true);
    add(grid, new QRadioButton(QStringLiteral("Radio off")));
    add(grid, new QGroupBox(QStringLiteral("Group")));
    add(grid, new QPushButton(QStringLiteral("Push")));
    add(grid, new QPushButton(QStringLiteral("Off")))->setEnabled(false);
    add(grid, new QPushButton(QStringLiteral("Flat")))->setFlat(true);
    for (const char* name : { "BtnDefault", "BtnDialog", "BtnDialogCanel", "BtnHighLight",
             "BtnNormal", "BtnNormalRound", "RDropdownButton", "MainTitleBar_Min",
             "MainTitleBar_Restore", "MainTitleBar_Max", "MainTitleBar_Close" })
        add(grid, new QPushButton(QStringLiteral("B")), QString::fromLatin1(name));
    auto* reset = add(grid, new QPushButton);
    reset->setProperty("type", QStringLiteral("reset"));
    auto* slide = add(grid, new QPushButton);
    slide->setProperty("type", QStringLiteral("slide"));
    auto* bordered = add(grid, new RPushButton);
    bordered->setProperty("has_border", QStringLiteral("yes"));
    add(grid, new RPushButton)->setProperty("has_border", QStringLiteral("no"));
    // The real one, with its menu "RDropdownButtonMenu" and a few entries.
    auto* dropdown = add(grid, new RDropdownButton);
    dropdown->setText(QStringLiteral("Format"));
    dropdown->addAction(QStringLiteral("MP4"), nullptr, nullptr, true);
    dropdown->addAction(QStringLiteral("MKV"), nullptr, nullptr, true);
    dropdown->selectAction(0);
    add(grid, new RIconButton);

    add(grid, new QLineEdit);
    add(grid, new QLineEdit(QStringLiteral("text")), QStringLiteral("IconEditorLineEdit"));
    add(grid, new QTextEdit);
    auto* combo = add(grid, new QComboBox);
    combo->addItems({ QStringLiteral("a"), QStringLiteral("b") });
    add(grid, new RDoubleComboxEx);
    add(grid, new QSpinBox);
    add(grid, new QDoubleSpinBox);
    add(grid, new RSpinBox);
    add(grid, new RDoubleSpinBox);
    add(grid, new QDateTimeEdit);
    add(grid, new QTimeEdit);
    add(grid, new QProgressBar)->setValue(40);
    add(grid, new QSlider(Qt::Horizontal));
    add(grid, new QSlider(Qt::Vertical));
    add(grid, new QScrollBar(Qt::Horizontal));
    add(grid, new QScrollBar(Qt::Vertical));
    add(grid, new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));

    auto* list = add(grid, new QListView);
    list->setModel(new QStringListModel({ QStringLiteral("one"), QStringLiteral("two") }, list));
    list->setCurrentIndex(list->model()->index(0, 0));
    add(grid, new RListViewEx);
    for (const char* state : { "normal", "hover", "selected" }) {
        auto* item = add(grid, new RListViewItemEx);
        item->setProperty("state", QString::fromLatin1(state));
        new QLabel(QStringLiteral("item"), item);
    }
    auto* table = add(grid, new QTableWidget(2, 2));
    table->horizontalHeader()->setVisible(true);
    auto* tree = add(grid, new QTreeWidget);
    auto* parent = new QTreeWidgetItem(tree, { QStringLiteral("parent") });
    new QTreeWidgetItem(parent, { QStringLiteral("child") });
    parent->setExpanded(true);
    auto* closed = new QTreeWidgetItem(tree, { QStringLiteral("closed") });
    closed->addChild(new QTreeWidgetItem);
    add(grid, new QCalendarWidget);
    auto* tabs = add(grid, new QTabWidget);
    tabs->addTab(new QWidget, QStringLiteral("One"));
    tabs->addTab(new QWidget, QStringLiteral("Two"));
    auto* splitter = add(grid, new QSplitter);
    splitter->addWidget(new QWidget);
    splitter->addWidget(new QWidget);
    auto* scroll = add(grid, new QScrollArea);
    scroll->setWidget(new QLabel(QStringLiteral("scrolled")));

    auto* titleBar = add(grid, new QWidget, QStringLiteral("RTitleBar"));
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->addWidget(new QLabel(QStringLiteral("Title")));
    auto* title = new QLabel(QStringLiteral("Main"));
    title->setObjectName(QStringLiteral("MainTitleBar_Title"));
    titleLayout->addWidget(title);
    titleLayout->addWidget(new QPushButton(QStringLiteral("x")));
    add(grid, new QWidget, QStringLiteral("RTitleBar_ToolBar"));
    add(grid, new QWidget, QStringLiteral("TitleBarSplit"));
    add(grid, new QWidget, QStringLiteral("DialogPanel"));
    add(grid, new QWidget, QStringLiteral("MessageBoxPanel"));
    add(grid, new QWidget, QStringLiteral("PanelDateTimeCalendar"));
    // The real one, with a few swatches and its more-colours button; in the
    // grid it is a child, not a pop-up window.
    auto* colours = add(grid, new ColorPickerPopup(-1, true));
    colours->insertColor(Qt::red, QStringLiteral("Red"), -1);
    colours->insertColor(Qt::blue, QStringLiteral("Blue"), -1);
    add(grid, new RIconEditor)->setText(QStringLiteral("path"));
    add(grid, new RDateTimeEdit);
    add(grid, new RDateTimeEdit(nullptr, RDateTimeEdit::DateType::Time));
    window->setCentralWidget(central);
    return window;
}

} // namespace

class TestStyleSheet : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void placeholders_data();
    void placeholders();
    void onlyKnownPlaceholders();
    void appliesWithoutMessages();
    void unfilledSheetIsRejected();
    void urlsResolve_data();
    void urlsResolve();
    void effectiveColours_data();
    void effectiveColours();
    void dialogPanelPaints();
    void namesTheLibraryReliesOn_data();
    void namesTheLibraryReliesOn();
    void listItemStateRules_data();
    void listItemStateRules();
};

void TestStyleSheet::cleanup()
{
    qApp->setStyleSheet(QString());
}

void TestStyleSheet::placeholders_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("expected");
    QTest::newRow("menu height, blank goes too")
        << "min-height: %menu_item_heightpx;" << 0.96 << "min-height:17.28px;";
    QTest::newRow("ratio 1") << "min-height: %menu_item_heightpx;" << 1.0 << "min-height:18px;";
    QTest::newRow("ratio 1.25") << "h: %menu_item_heightpx" << 1.25 << "h:22.5px";
    QTest::newRow("six digits") << "h: %menu_item_height" << 1.0 / 3 << "h:6";
    QTest::newRow("without the blank it stays")
        << "h:%menu_item_height" << 1.0 << "h:%menu_item_height";
    QTest::newRow("colours") << "a:%primary_color;b:%forground_color;c:%windows_color" << 1.0
                             << "a:#9d5cde;b:#e0e0e0;c:#9d5cde";
    QTest::newRow("every occurrence")
        << "%forground_color %forground_color" << 1.0 << "#e0e0e0 #e0e0e0";
    QTest::newRow("case-sensitive")
        << "%Primary_color %FORGROUND_COLOR" << 1.0 << "%Primary_color %FORGROUND_COLOR";
}

void TestStyleSheet::placeholders()
{
    QFETCH(QString, input);
    QFETCH(qreal, ratio);
    QFETCH(QString, expected);
    QCOMPARE(reelkit::fillStyleSheetPlaceholders(input, ratio, kPrimary, kForground), expected);
}

// Every "%" in the stored sheet starts a placeholder the loader fills, so a
// filled sheet has none left.
void TestStyleSheet::onlyKnownPlaceholders()
{
    const QString raw = rawSheet();
    QVERIFY(!raw.isEmpty());
    QVERIFY(raw.contains(QStringLiteral(" %menu_item_heightpx")));
    QVERIFY(raw.contains(QStringLiteral("%forground_color")));
    const QString filled = filledSheet();
    QVERIFY2(!filled.contains(QLatin1Char('%')),
        qPrintable(filled.mid(filled.indexOf(QLatin1Char('%')) - 20, 60)));
    const QString height = QString::number(DPIRatio() * 18, 'g', 6);
    QVERIFY(filled.contains(QStringLiteral("min-height:%1px;").arg(height)));
    QVERIFY(!rawSheet(QStringLiteral(":/rav_mac.qss")).contains(QLatin1Char('%')));
}

void TestStyleSheet::appliesWithoutMessages()
{
    for (const QString& path : { QStringLiteral(":/rav.qss"), QStringLiteral(":/rav_mac.qss") }) {
        LogCapture log;
        const QString sheet = path.endsWith(QLatin1String("rav.qss"))
            ? filledSheet()
            : filledSheet() + filledSheet(path);
        qApp->setStyleSheet(sheet);
        QScopedPointer<QMainWindow> window(buildWindow());
        window->resize(1400, 1000);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        window->grab();
        for (QWidget* child : window->findChildren<QWidget*>())
            child->grab();
        for (QMenu* menu : window->findChildren<QMenu*>()) {
            menu->popup(QPoint(10, 10));
            menu->grab();
            menu->hide();
        }
        RBaseDialog dialog;
        auto* title = new QLabel(QStringLiteral("Title"), &dialog);
        title->setObjectName(QStringLiteral("BigTitle"));
        dialog.grab();
        const QStringList messages = sheetMessages(log);
        QVERIFY2(messages.isEmpty(), qPrintable(path + ": " + messages.join(" | ")));
        qApp->setStyleSheet(QString());
    }
}

// The harness above would see a broken sheet: one unfilled placeholder is
// enough for Qt to give up on the whole sheet.
void TestStyleSheet::unfilledSheetIsRejected()
{
    LogCapture log;
    qApp->setStyleSheet(rawSheet());
    QLabel label(QStringLiteral("x"));
    label.ensurePolished();
    QVERIFY(log.contains(QStringLiteral("Could not parse application stylesheet")));
    QVERIFY(label.palette().color(QPalette::WindowText) != QColor(QStringLiteral("#F9FAFB")));
}

void TestStyleSheet::urlsResolve_data()
{
    QTest::addColumn<QString>("path");
    QStringList seen;
    const QString sheets = filledSheet() + filledSheet(QStringLiteral(":/rav_mac.qss"));
    const QRegularExpression url(QStringLiteral("url\\(\\s*([^)\\s]+)\\s*\\)"));
    auto it = url.globalMatch(sheets);
    while (it.hasNext()) {
        const QString path = it.next().captured(1);
        if (!seen.contains(path)) {
            seen << path;
            QTest::newRow(qPrintable(path)) << path;
        }
    }
    QVERIFY(seen.size() > 40);
}

void TestStyleSheet::urlsResolve()
{
    QFETCH(QString, path);
    QVERIFY(path.startsWith(QLatin1String(":/")));
    if (kHostOnly.contains(path)) {
        QVERIFY(!QFile::exists(path));
        return;
    }
    QVERIFY2(QFile::exists(path), "not in the bundle");
    QImageReader reader(path);
    QVERIFY2(!reader.read().isNull(), qPrintable(reader.errorString()));
}

void TestStyleSheet::effectiveColours_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("expected");
    // The closing block re-styles these and wins over the earlier rules.
    QTest::newRow("label text") << "label" << int(QPalette::WindowText) << QColor("#F9FAFB");
    QTest::newRow("check box text") << "checkbox" << int(QPalette::WindowText) << QColor("#cdd6f4");
    QTest::newRow("line edit text") << "lineedit" << int(QPalette::Text) << QColor("#333333");
    QTest::newRow("line edit base") << "lineedit" << int(QPalette::Base) << QColor(Qt::white);
    // Edits keep the earlier block's colours.
    QTest::newRow("spin box text") << "spinbox" << int(QPalette::Text) << QColor(33, 33, 33);
    QTest::newRow("spin box base") << "spinbox" << int(QPalette::Base) << QColor(220, 220, 220);
}

void TestStyleSheet::effectiveColours()
{
    QFETCH(QString, kind);
    QFETCH(int, role);
    QFETCH(QColor, expected);
    qApp->setStyleSheet(filledSheet());
    QScopedPointer<QWidget> widget;
    if (kind == QLatin1String("label"))
        widget.reset(new QLabel(QStringLiteral("text")));
    else if (kind == QLatin1String("checkbox"))
        widget.reset(new QCheckBox(QStringLiteral("text")));
    else if (kind == QLatin1String("lineedit"))
        widget.reset(new QLineEdit(QStringLiteral("text")));
    else
        widget.reset(new QSpinBox);
    widget->ensurePolished();
    QCOMPARE(widget->palette().color(QPalette::ColorRole(role)), expected);
}

void TestStyleSheet::dialogPanelPaints()
{
    qApp->setStyleSheet(filledSheet());
    QWidget window;
    window.resize(120, 80);
    auto* panel = new QWidget(&window);
    panel->setObjectName(QStringLiteral("DialogPanel"));
    panel->setGeometry(10, 10, 100, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab().toImage();
    QCOMPARE(image.pixelColor(60, 40), QColor(46, 45, 59));
}

void TestStyleSheet::namesTheLibraryReliesOn_data()
{
    QTest::addColumn<QString>("fragment");
    for (const char* name : { "RPushButton", "RBaseDialog", "RIconEditor", "RIconButton",
             "RDateTimeEdit", "RListViewEx", "RListViewItemEx", "RDropdownButton", "RSpinBox",
             "RDoubleSpinBox", "ColorPickerPopup" })
        QTest::newRow(name) << QString::fromLatin1(name);
    for (const char* name :
        { "DialogPanel", "MessageBoxPanel", "BigTitle", "BtnDialog", "BtnDialogCanel", "BtnDefault",
            "BtnHighLight", "MsgBoxLable", "MainToolBar", "MainStatusBar", "MainPanel",
            "MainMenuBar", "RTitleBar", "RTitleBar_ToolBar", "TitleBarSplit", "MainTitleBar_Min",
            "MainTitleBar_Restore", "MainTitleBar_Max", "MainTitleBar_Close", "MainTitleBar_Title",
            "IconEditorLineEdit", "PanelDateTimeCalendar", "RDropdownButtonMenu" })
        QTest::newRow(name) << QLatin1Char('#') + QString::fromLatin1(name);
}

// The names the library's code gives its widgets (class names, object names)
// must be the ones the sheet selects on: the rules that name one change how
// some widget carrying it is drawn. With those rules made to match nothing,
// that widget's picture must change.
void TestStyleSheet::namesTheLibraryReliesOn()
{
    QFETCH(QString, fragment);
    const QString sheet = filledSheet();
    const QRegularExpression word(
        QRegularExpression::escape(fragment) + QStringLiteral("(?![A-Za-z0-9_-])"));
    // Only selectors change; the declarations stay, so the sheet still parses.
    QString renamed;
    const QRegularExpression rule(QStringLiteral("([^{}]*)(\\{[^}]*\\})"));
    int selectorHits = 0;
    for (auto it = rule.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString selectors = m.captured(1);
        // A rule naming it matches nothing any more, whatever else it names:
        // "QPushButton" beside "RPushButton" would still reach the subclass.
        const bool names = selectors.contains(word);
        selectorHits += names ? 1 : 0;
        renamed += (names ? QStringLiteral("\nNoSuchClass ") : selectors) + m.captured(2);
    }
    QVERIFY2(selectorHits > 0, "no selector names it");

    // The widgets of the test window and the dialog, popped menu and nested
    // title the window cannot hold, that carry the name.
    QScopedPointer<QMainWindow> window(buildWindow());
    window->resize(1400, 1000);
    RBaseDialog dialog;
    dialog.setObjectName(QStringLiteral("DialogPanel"));
    auto* title = new QLabel(QStringLiteral("Title"), &dialog);
    title->setObjectName(QStringLiteral("BigTitle"));
    QMenu menu;
    menu.setObjectName(QStringLiteral("RDropdownButtonMenu"));
    menu.addAction(QStringLiteral("Item"));
    QList<QWidget*> carriers;
    const auto collect = [&](QWidget* root) {
        QList<QWidget*> all = root->findChildren<QWidget*>();
        all.prepend(root);
        for (QWidget* w : qAsConst(all)) {
            const bool carries = fragment.startsWith(QLatin1Char('#'))
                ? w->objectName() == fragment.mid(1)
                : w->inherits(fragment.toLatin1().constData());
            if (carries)
                carriers << w;
        }
    };
    collect(window.data());
    collect(&dialog);
    collect(&menu);
    QVERIFY2(!carriers.isEmpty(), "no widget carries the name");

    const auto pictures = [&](const QString& applied) {
        qApp->setStyleSheet(applied);
        window->show();
        QList<QImage> images;
        for (QWidget* w : qAsConst(carriers)) {
            w->ensurePolished();
            if (w->size().isEmpty())
                w->resize(qMax(w->sizeHint().width(), 40), qMax(w->sizeHint().height(), 20));
            images << w->grab().toImage();
        }
        return images;
    };
    const QList<QImage> styled = pictures(sheet);
    const QList<QImage> unmatched = pictures(renamed);
    bool differs = false;
    for (int i = 0; i < styled.size(); ++i)
        differs = differs || styled.at(i) != unmatched.at(i);
    QVERIFY2(differs, "its rules change no widget that carries it");
}

// The pixels of these belong to the list item itself; here only the rules.
void TestStyleSheet::listItemStateRules_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("declaration");
    QTest::newRow("normal") << "RListViewItemEx[state='normal']"
                            << "border: 1px solid rgba(150, 150, 150, 0.4);";
    QTest::newRow("hover") << "RListViewItemEx[state='hover']"
                           << "border: 2px solid rgb(181, 100, 50);";
    QTest::newRow("selected") << "RListViewItemEx[state='selected']"
                              << "border: 3px solid rgb(0, 255, 0);";
}

void TestStyleSheet::listItemStateRules()
{
    QFETCH(QString, selector);
    QFETCH(QString, declaration);
    QCOMPARE(ruleBody(rawSheet(), selector), declaration);
}

QTEST_MAIN(TestStyleSheet)
#include "tst_stylesheet.moc"
