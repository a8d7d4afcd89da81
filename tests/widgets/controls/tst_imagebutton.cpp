// RImageButton: its arrangements, the picture and title colour of each
// state, and the operations that change them.

#include "widgets/controls/rimagebutton.h"
#include "widgets/controls/rlabel.h"
#include "widgettest.h"

#include <QImage>
#include <QLayout>
#include <QSignalSpy>

namespace {

using Type = RImageButton::ImageButtonType;

// One colour for each state, so the middle pixel of the image label's pixmap tells which picture
// is loaded.
const QColor kNormal(Qt::red);
const QColor kHover(Qt::green);
const QColor kSelected(Qt::yellow);
const QColor kDisabled(Qt::blue);

// Finds the image label by elimination: the first RLabel below the button that is not the title.
// Another RLabel inside the button could be returned in its place.
RLabel* imageLabelOf(RImageButton& button)
{
    for (RLabel* label : button.findChildren<RLabel*>()) {
        if (label != button.get_title_label())
            return label;
    }
    return nullptr;
}

// Reads the pixmap the label holds, not the screen, so it also works on a button that was never
// shown. Without a pixmap it returns an invalid QColor, which equals none of the state colours.
QColor pictureColour(RImageButton& button)
{
    const QPixmap pixmap = imageLabelOf(button)->pixmap(Qt::ReturnByValue);
    if (pixmap.isNull())
        return QColor();
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The layout's items in order: "image", "title", "stretch", "space" or a
// nested layout in parentheses.
QString describe(QLayout* layout, RImageButton& button)
{
    QStringList items;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // An item that holds a widget is matched by identity, then nested layouts recurse, and
        // what remains is a spacer. A spacer that can expand in some direction is a stretch, a
        // fixed one a space. An image in its own row above the title reads "stretch (image) space
        // title stretch". An item that fits no branch adds nothing to the text.
        if (item->widget() == button.get_title_label())
            items << QStringLiteral("title");
        else if (item->widget() == imageLabelOf(button))
            items << QStringLiteral("image");
        else if (item->layout())
            items << QLatin1Char('(') + describe(item->layout(), button) + QLatin1Char(')');
        else if (QSpacerItem* spacer = item->spacerItem())
            items << (spacer->expandingDirections() ? QStringLiteral("stretch")
                                                    : QStringLiteral("space"));
    }
    return items.join(QLatin1Char(' '));
}

void showAndWait(QWidget* widget)
{
    widget->show();
    // QVERIFY returns from this helper only: a timeout is recorded as a failure, but the calling
    // test carries on.
    QVERIFY(QTest::qWaitForWindowExposed(widget));
}

} // namespace

// Lets Qt::Alignment be a test data column. It has to stand outside the unnamed namespace and
// before the first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(Qt::Alignment)

class TestImageButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void arrangements_data();
    void arrangements();
    void secondArrangementRefused();
    void states_data();
    void states();
    void statePropertyReachesTheLabels();
    void userSheetKeepsTheTitleColour();
    void samePathChangesNothing();
    void titleColoursAreOpaque();
    void rotation();
    void picturesLoadedAtFirstShow();
    void clickThroughTheLabels();

private:
    QString picture(const QColor& colour, const QString& name, QSize size = QSize(16, 16));

    QTemporaryDir m_dir;
    QString m_normal;
    QString m_hover;
    QString m_selected;
    QString m_disabled;
};

QString TestImageButton::picture(const QColor& colour, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = m_dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

void TestImageButton::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_normal = picture(kNormal, QStringLiteral("normal.png"));
    m_hover = picture(kHover, QStringLiteral("hover.png"));
    m_selected = picture(kSelected, QStringLiteral("selected.png"));
    m_disabled = picture(kDisabled, QStringLiteral("disabled.png"));
}

void TestImageButton::cleanup()
{
    // The sheet belongs to the application, so it is cleared after each test and row to keep one
    // test's rules off the next one's labels.
    qApp->setStyleSheet(QString());
}

void TestImageButton::arrangements_data()
{
    QTest::addColumn<Type>("type");
    QTest::addColumn<QString>("items");
    QTest::addColumn<bool>("imageShown");
    QTest::addColumn<bool>("titleShown");
    QTest::addColumn<Qt::Alignment>("alignment");
    // An invalid QSize() in a row means that the title size is not checked.
    QTest::addColumn<QSize>("titleSize"); // after show, when the image label is hidden
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    QTest::newRow("image left") << Type::ImageLeft << "stretch image space title stretch" << true
                                << true << left << QSize();
    QTest::newRow("image right") << Type::ImageRight << "space title space image space" << true
                                 << true << Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                                 << QSize();
    // The explicit Qt::Alignment is needed because AlignCenter alone is a plain enum value, and Qt
    // Test rejects data whose type differs from the column's.
    QTest::newRow("image top") << Type::ImageTop << "stretch (image) space title stretch" << true
                               << true << Qt::Alignment(Qt::AlignCenter) << QSize();
    QTest::newRow("image only") << Type::ImageOnly << "stretch image stretch" << true << false
                                << left << QSize();
    // 80 by 32 is four fifths of the 100 by 40 button that arrangements() sets up.
    QTest::newRow("image background") << Type::ImageBackground << "stretch title stretch" << false
                                      << true << Qt::Alignment(Qt::AlignCenter) << QSize(80, 32);
    // 95 by 38 is 95 percent of the same 100 by 40 button, so a change of that size means new
    // numbers here and in the row above.
    QTest::newRow("text only") << Type::TextOnly << "stretch title stretch" << false << true << left
                               << QSize(95, 38);
}

void TestImageButton::arrangements()
{
    QFETCH(Type, type);
    QFETCH(QString, items);
    QFETCH(bool, imageShown);
    QFETCH(bool, titleShown);
    QFETCH(Qt::Alignment, alignment);
    QFETCH(QSize, titleSize);
    RImageButton button(type, 6);
    button.set_title(QStringLiteral("Title"));
    QVERIFY(button.layout());
    // Checked before the first show: the constructor that takes a type has to build the layout
    // itself.
    QCOMPARE(describe(button.layout(), button), items);
    QCOMPARE(button.get_title_label()->alignment(), alignment);
    // A fixed size keeps the layout from resizing the button, which the expected title sizes
    // depend on.
    button.setFixedSize(100, 40);
    showAndWait(&button);
    // isVisible() is true only once the window is shown as well, so these checks have to follow
    // showAndWait.
    QCOMPARE(imageLabelOf(button)->isVisible(), imageShown);
    QCOMPARE(button.get_title_label()->isVisible(), titleShown);
    if (titleSize.isValid())
        QCOMPARE(button.get_title_label()->size(), titleSize);
}

void TestImageButton::secondArrangementRefused()
{
    RImageButton button(Type::ImageLeft, 4);
    QLayout* first = button.layout();
    // Has to be registered before the call that warns. It also makes the warning compulsory, as Qt
    // Test fails the test if the message never arrives.
    QTest::ignoreMessage(QtWarningMsg, "RImageButton: the button already has an arrangement");
    button.create_text_button();
    QCOMPARE(button.layout(), first);
    // The button is never shown, so isVisible() would be false in any case; isHidden() tells
    // whether the label was hidden explicitly. The text arrangement hides the image label, so this
    // proves that the refused call changed nothing halfway.
    QVERIFY(!imageLabelOf(button)->isHidden());
}

// Each row gives the steps to play after the show and the picture and title sheet expected at the
// end. Selected shares the title colour of hover and differs only in its picture, so both columns
// are needed to tell the states apart.
void TestImageButton::states_data()
{
    QTest::addColumn<bool>("isStatic");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QColor>("picture");
    QTest::addColumn<QString>("titleSheet");
    QTest::newRow("normal") << false << "" << kNormal << "color: #ffffff;";
    QTest::newRow("hover") << false << "enter" << kHover << "color: #1296db;";
    QTest::newRow("hover, leave") << false << "enter leave" << kNormal << "color: #ffffff;";
    QTest::newRow("selected") << false << "select" << kSelected << "color: #1296db;";
    QTest::newRow("disabled") << false << "disable" << kDisabled << "color: #808080;";
    // A static button keeps its normal look whether it is hovered or disabled.
    QTest::newRow("static, hover") << true << "enter" << kNormal << "color: #ffffff;";
    QTest::newRow("static, disabled") << true << "disable" << kNormal << "color: #ffffff;";
    // Made static while hovered: back to normal on leaving.
    QTest::newRow("hover, static, leave")
        << false << "enter static leave" << kNormal << "color: #ffffff;";
    // Turning static does not reset the look by itself: the hover picture stays until the pointer
    // leaves, as the row above shows.
    QTest::newRow("hover, static") << false << "enter static" << kHover << "color: #1296db;";
}

void TestImageButton::states()
{
    QFETCH(bool, isStatic);
    QFETCH(QString, steps);
    // This local hides the member function picture() for the rest of the test.
    QFETCH(QColor, picture);
    QFETCH(QString, titleSheet);
    RImageButton button(m_normal, QSize(16, 16));
    button.create_image_left_button(4);
    button.set_title(QStringLiteral("Title"));
    button.set_images(m_normal, m_hover, m_selected, m_disabled);
    button.set_as_static(isStatic);
    button.resize(120, 40);
    showAndWait(&button);
    // The "normal" row has an empty script, and skipping empty parts gives it no steps at all.
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("enter"))
            widgettest::hover(&button);
        else if (step == QLatin1String("leave"))
            widgettest::unhover(&button);
        else if (step == QLatin1String("select"))
            button.setSelected(true);
        else if (step == QLatin1String("disable"))
            button.setEnabled(false);
        else if (step == QLatin1String("static"))
            button.set_as_static(true);
    }
    QCOMPARE(pictureColour(button), picture);
    // Compares the sheet as text, so its spacing, lower-case digits and final semicolon count as
    // well as the colour.
    QCOMPARE(button.get_title_label()->styleSheet(), titleSheet);
}

// The labels carry the state too and are re-polished, so an application
// sheet rule on the state reaches them (the image label, whose own sheet
// never changes, shows it).
void TestImageButton::statePropertyReachesTheLabels()
{
    qApp->setStyleSheet(QStringLiteral("RLabel[state='hover'] { background: #00a000; }"));
    RImageButton button(m_normal, QSize(16, 16));
    button.create_image_left_button(4);
    // The pane is larger than the 16-pixel picture: centred in 24 pixels it covers 4 to 19. That
    // leaves (1, 1) on the label's background, where the sheet rule shows, and (12, 12) on the
    // picture.
    button.set_icon_pane_size(24, 24);
    button.set_title(QStringLiteral("Title"));
    button.resize(120, 40);
    showAndWait(&button);
    RLabel* image = imageLabelOf(button);
    // Taken before hovering, so that the green found later can only come from the state rule.
    QVERIFY(widgettest::pixelAt(image, QPoint(1, 1)) != QColor(0, 160, 0));
    widgettest::hover(&button);
    QCOMPARE(image->property("state").toString(), QStringLiteral("hover"));
    QCOMPARE(button.get_title_label()->property("state").toString(), QStringLiteral("hover"));
    QCOMPARE(widgettest::pixelAt(image, QPoint(1, 1)), QColor(0, 160, 0));
    // Only a normal picture was given, so hovering changes the background but keeps that picture.
    QCOMPARE(widgettest::pixelAt(image, QPoint(12, 12)), kNormal);
}

void TestImageButton::userSheetKeepsTheTitleColour()
{
    RImageButton button(Type::TextOnly, 0);
    // With this set, the button leaves the title's sheet alone. The sheet below has to survive
    // both the show and the hover, either of which could otherwise write a state colour over it.
    button.set_user_qss_file(true);
    button.get_title_label()->setStyleSheet(QStringLiteral("color: #445566;"));
    button.resize(100, 40);
    showAndWait(&button);
    widgettest::hover(&button);
    QCOMPARE(button.get_title_label()->styleSheet(), QStringLiteral("color: #445566;"));
}

void TestImageButton::samePathChangesNothing()
{
    RImageButton button(m_normal, QSize(16, 16));
    // The spy counts from here on, so signals sent during construction do not matter.
    QSignalSpy changed(&button, &RWidget::signal_property_changed);
    button.set_image(m_normal);
    QCOMPARE(changed.count(), 0);
    button.set_image(m_hover);
    QCOMPARE(changed.count(), 1);
    // The new picture is in place without a show, because the constructor already gave the picture
    // size.
    QCOMPARE(pictureColour(button), kHover);
    // Compared with the current path, not the first one: repeating the latest picture leaves the
    // count at 1.
    button.set_image(m_hover);
    QCOMPARE(changed.count(), 1);
}

void TestImageButton::titleColoursAreOpaque()
{
    RImageButton button(Type::TextOnly, 0);
    // The first colour is for the normal state, the second for hover. Their alphas, 128 and 10,
    // are dropped: the colours read back equal ones built without an alpha, which are fully
    // opaque.
    button.set_title_stytle(QColor(1, 2, 3, 128), QColor(4, 5, 6, 10));
    button.resize(100, 40);
    showAndWait(&button);
    QCOMPARE(button.get_title_label()->textColor(), QColor(1, 2, 3));
    widgettest::hover(&button);
    QCOMPARE(button.get_title_label()->textColor(), QColor(4, 5, 6));
}

void TestImageButton::rotation()
{
    // Deliberately not square: a quarter turn has to swap 20 by 10 into 10 by 20, which a square
    // picture could not show.
    const QString wide = picture(kNormal, QStringLiteral("wide.png"), QSize(20, 10));
    RImageButton button(wide, QSize(20, 10));
    QCOMPARE(imageLabelOf(button)->pixmap(Qt::ReturnByValue).size(), QSize(20, 10));
    button.set_image_rotate(90);
    QCOMPARE(imageLabelOf(button)->pixmap(Qt::ReturnByValue).size(), QSize(10, 20));
}

// set_image_and_title leaves the size unset: the pictures load at the first
// show, at the size of the (fixed) icon pane, and show at once.
void TestImageButton::picturesLoadedAtFirstShow()
{
    RImageButton button(Type::ImageLeft, 4);
    button.set_icon_pane_size(24, 24);
    button.set_image_and_title(m_normal, m_hover, QStringLiteral("Open"));
    QCOMPARE(button.get_title_label()->text(), QStringLiteral("Open"));
    // No pixmap yet, although the paths are set. This check has to come before the show, which
    // does the loading.
    QVERIFY(imageLabelOf(button)->pixmap(Qt::ReturnByValue).isNull());
    button.resize(120, 40);
    showAndWait(&button);
    // The files are 16 by 16, so this size shows that the picture was scaled to the pane.
    QCOMPARE(imageLabelOf(button)->pixmap(Qt::ReturnByValue).size(), QSize(24, 24));
    QCOMPARE(pictureColour(button), kNormal);
    widgettest::hover(&button);
    QCOMPARE(pictureColour(button), kHover);
}

// A click on either label reaches the button, as the window system routes it.
void TestImageButton::clickThroughTheLabels()
{
    QWidget window;
    window.resize(200, 80);
    auto* button = new RImageButton(m_normal, QSize(16, 16), &window);
    button->create_image_left_button(4);
    button->set_title(QStringLiteral("Title"));
    button->setGeometry(10, 10, 120, 40);
    showAndWait(&window);
    QSignalSpy clicked(button, &RWidget::clicked);
    for (QWidget* label : { static_cast<QWidget*>(button->get_title_label()),
             static_cast<QWidget*>(imageLabelOf(*button)) }) {
        const QPoint at = label->mapTo(&window, label->rect().center());
        // childAt() skips widgets that are transparent for mouse events, so finding the button at
        // a label's centre proves that the label lets the pointer through.
        QVERIFY(window.childAt(at) == button);
        // Sent to the window rather than to the label, so that Qt looks up the receiver itself; a
        // click aimed straight at a widget would bypass that lookup.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QCOMPARE(clicked.count(), 2);
}

WIDGET_TEST_MAIN(TestImageButton)
#include "tst_imagebutton.moc"
