// RIconButton: which picture it paints after a sequence of pointer, show and
// enable events, read back from its centre pixel.

#include "widgets/controls/riconbutton.h"
#include "widgettest.h"

#include <QImage>

namespace {

using widgettest::pixelAt;

// Three colours that share no channel, so one pixel read back names the picture painted. PNG is
// lossless, which lets the tests compare exact values.
const QColor kNormal(Qt::red);
const QColor kHover(Qt::green);
const QColor kDisabled(Qt::blue);

} // namespace

// Each row of centrePixel is a script of steps played on a new button, and only the pixel left at
// the end is compared. The three pictures are written once and shared by the rows, while the tests
// with special needs make their own picture or style sheet.
class TestIconButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void centrePixel_data();
    void centrePixel();
    void rotatedPicture();
    void propertyRepolishes();

private:
    // A square one-colour PNG in the temporary folder.
    QString picture(const QColor& colour, const QString& name);

    QTemporaryDir m_dir;
    QString m_normal;
    QString m_hover;
    QString m_disabled;
};

QString TestIconButton::picture(const QColor& colour, const QString& name)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = m_dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

void TestIconButton::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_normal = picture(kNormal, QStringLiteral("normal.png"));
    m_hover = picture(kHover, QStringLiteral("hover.png"));
    m_disabled = picture(kDisabled, QStringLiteral("disabled.png"));
}

void TestIconButton::cleanup()
{
    // Runs after every test and data row, failed ones included, so the application-wide sheet set
    // in propertyRepolishes cannot reach the next test.
    qApp->setStyleSheet(QString());
}

void TestIconButton::centrePixel_data()
{
    QTest::addColumn<bool>("hoverPath");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("normal") << true << "show" << kNormal;
    QTest::newRow("enter") << true << "show enter" << kHover;
    QTest::newRow("enter, leave") << true << "show enter leave" << kNormal;
    // With no hover picture the button keeps the normal one instead of going blank.
    QTest::newRow("empty hover path") << false << "show enter" << kNormal;
    QTest::newRow("shown while disabled") << true << "disable show" << kDisabled;
    // Enabling alone does not change the picture; the next row shows that the following enter
    // does.
    QTest::newRow("shown while disabled, enabled") << true << "disable show enable" << kDisabled;
    QTest::newRow("enabled again, enter") << true << "disable show enable enter" << kHover;
    // Disabling a shown button leaves its picture alone too. The two rows below expect the
    // disabled picture only after the next enter or leave.
    QTest::newRow("disabled after show") << true << "show disable" << kNormal;
    QTest::newRow("disabled after show, enter") << true << "show disable enter" << kDisabled;
    QTest::newRow("disabled after show, leave") << true << "show enter disable leave" << kDisabled;
}

void TestIconButton::centrePixel()
{
    QFETCH(bool, hoverPath);
    QFETCH(QString, steps);
    QFETCH(QColor, expected);
    RIconButton button;
    button.resize(40, 40);
    button.setImage(m_normal, hoverPath ? m_hover : QString(), m_disabled, QSize(20, 20), 0);
    // Steps are separated by exactly one space. A new step word needs its own branch below, since
    // an unknown one is passed over silently.
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("show")) {
            button.show();
            QVERIFY(QTest::qWaitForWindowExposed(&button));
        } else if (step == QLatin1String("disable")) {
            button.setEnabled(false);
        } else if (step == QLatin1String("enable")) {
            button.setEnabled(true);
        } else if (step == QLatin1String("enter")) {
            widgettest::hover(&button);
        } else if (step == QLatin1String("leave")) {
            widgettest::unhover(&button);
        }
    }
    QCOMPARE(pixelAt(&button, QPoint(20, 20)), expected);
}

// A picture half red (left) and half green, turned a quarter clockwise:
// red on top.
void TestIconButton::rotatedPicture()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::green);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixelColor(x, y, Qt::red);
    const QString path = m_dir.filePath(QStringLiteral("halves.png"));
    QVERIFY(image.save(path, "PNG"));
    RIconButton button;
    button.resize(40, 40);
    button.setImage(path, QString(), QString(), QSize(20, 20), 90);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // A 20-pixel picture centred in 40 pixels covers 10 to 29 and its halves meet at 20, so 13 and
    // 27 lie well inside each half, away from any blending at the seam.
    QCOMPARE(pixelAt(&button, QPoint(20, 13)), QColor(Qt::red));
    QCOMPARE(pixelAt(&button, QPoint(20, 27)), QColor(Qt::green));
}

// A sheet rule on a dynamic property takes effect at once.
void TestIconButton::propertyRepolishes()
{
    qApp->setStyleSheet(QStringLiteral("RIconButton[kind='alert'] { background: #00c000; }"));
    RIconButton button;
    button.resize(40, 40);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // Shows that the rule does not match yet; without this the final comparison could pass for a
    // button that was green from the start.
    QVERIFY(pixelAt(&button, QPoint(3, 3)) != QColor(0, 192, 0));
    // Qt does not re-evaluate property selectors when a dynamic property changes, so the colour
    // (0xc0 is 192) appears only if this call also re-polishes the button.
    button.setPropertyQss("kind", QStringLiteral("alert"));
    QCOMPARE(pixelAt(&button, QPoint(3, 3)), QColor(0, 192, 0));
}

WIDGET_TEST_MAIN(TestIconButton)
#include "tst_iconbutton.moc"
