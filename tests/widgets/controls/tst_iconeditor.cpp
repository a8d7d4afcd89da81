// RIconEditor: the button signal from the button and from Return, the text
// shown from its start, the heights at show and the placeholder colour
// under the library style sheet.

#include "widgets/controls/riconbutton.h"
#include "widgets/controls/riconeditor.h"
#include "widgets/uiscale.h"
#include "widgettest.h"

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

int scaled(int size)
{
    return int(size * DPIRatio());
}

QLineEdit* lineEditOf(RIconEditor& editor)
{
    return editor.findChild<QLineEdit*>(QStringLiteral("IconEditorLineEdit"));
}

RIconButton* buttonOf(RIconEditor& editor)
{
    return editor.findChild<RIconButton*>();
}

} // namespace

class TestIconEditor : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void buttonSignal_data();
    void buttonSignal();
    void buttonClick();
    void textShownFromItsStart();
    void heightKeptOverShows();
    void fixedEditorHeight();
    void placeholderGreyUnderLibrarySheet();
};

void TestIconEditor::cleanup()
{
    qApp->setStyleSheet(QString());
}

void TestIconEditor::buttonSignal_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("emitted");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 0;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 0;
}

void TestIconEditor::buttonSignal()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, emitted);
    RIconEditor editor;
    QLineEdit* edit = lineEditOf(editor);
    QVERIFY(edit);
    QVERIFY(edit->isReadOnly());
    QSignalSpy clicked(&editor, &RIconEditor::signalBtnClicked);
    QSignalSpy returnPressed(edit, &QLineEdit::returnPressed);
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), emitted);
    // Return is consumed by the editor; the line edit never sees it.
    if (key == Qt::Key_Return)
        QCOMPARE(returnPressed.count(), 0);
}

void TestIconEditor::buttonClick()
{
    RIconEditor editor;
    QSignalSpy clicked(&editor, &RIconEditor::signalBtnClicked);
    QTest::mouseClick(buttonOf(editor), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

void TestIconEditor::textShownFromItsStart()
{
    RIconEditor editor;
    const QString path = QStringLiteral("/a/rather/long/folder/name/that/does/not/fit/clip.mp4");
    editor.setText(path);
    QCOMPARE(editor.getText(), path);
    QCOMPARE(lineEditOf(editor)->cursorPosition(), 0);
}

// A layout that gives the editor its size hint (which follows the line
// edit's fixed height) in a fixed-size dialog: the field keeps its height.
void TestIconEditor::heightKeptOverShows()
{
    QDialog dialog;
    dialog.setFixedSize(300, 120);
    auto* layout = new QVBoxLayout(&dialog);
    auto* editor = new RIconEditor;
    layout->addWidget(editor);
    layout->addStretch();
    QLineEdit* edit = lineEditOf(*editor);
    for (int show = 0; show < 4; ++show) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::processEvents();
        QCOMPARE(edit->height(), scaled(25) - 2);
        QCOMPARE(buttonOf(*editor)->size(), QSize(scaled(22), scaled(25) - 2));
        dialog.hide();
        QCoreApplication::processEvents();
    }
}

void TestIconEditor::fixedEditorHeight()
{
    RIconEditor editor;
    editor.setFixedSize(200, 40);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(lineEditOf(editor)->height(), 38);
    QCOMPARE(buttonOf(editor)->size(), QSize(scaled(22), 38));
}

// The sheet gives line edits in an icon editor dark text; the placeholder
// stays grey: no pixel of it is as dark as that text.
void TestIconEditor::placeholderGreyUnderLibrarySheet()
{
    qApp->setStyleSheet(widgettest::librarySheet());
    RIconEditor editor;
    editor.setPlaceholderText(QStringLiteral("Choose a folder"));
    editor.resize(240, 30);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QLineEdit* edit = lineEditOf(editor);
    QCOMPARE(edit->palette().color(QPalette::PlaceholderText), QColor(128, 128, 128));
    const QImage image = edit->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    QVERIFY2(darkest < 200, "no placeholder drawn");
    QVERIFY2(darkest >= 120, qPrintable(QString::number(darkest)));
}

WIDGET_TEST_MAIN(TestIconEditor)
#include "tst_iconeditor.moc"
