// RFolderTextEdit: the chooser it opens, the path it keeps and shows elided,
// and the folders the dialogs remember, read back by the sqlite3 tool.

#include "foundation/folders.h"
#include "shell/rapplication.h"
#include "widgets/controls/rfoldertextedit.h"
#include "widgets/uiscale.h"

#include "dialoganswer.h"
#include "systemtool.h"
#include "widgettest.h"

#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Finds the child by its object name, so renaming it inside the control makes this return null,
// which the callers dereference without a check.
QLineEdit* lineEditOf(RFolderTextEdit& edit)
{
    return edit.findChild<QLineEdit*>(QStringLiteral("IconEditorLineEdit"));
}

// Matches on type alone, whatever the name, so this suits a control with a single push button;
// with a second one the search might return the other.
QPushButton* buttonOf(RFolderTextEdit& edit)
{
    return edit.findChild<QPushButton*>();
}

// Whether the line edit shows its whole text at once: moving the cursor from
// the end back to the start scrolls nothing, so the cursor moves by the
// text's width. The line edit scrolls as it paints.
bool showsWholeText(QLineEdit* edit)
{
    const auto cursorX = [edit] {
        // The grab forces a paint, which brings the scroll offset up to date before the cursor
        // rectangle is read.
        edit->grab();
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    // The end is measured first, so the check leaves the cursor at 0.
    edit->setCursorPosition(edit->text().size());
    const int end = cursorX();
    edit->setCursorPosition(0);
    const int start = cursorX();
    const int advance = edit->fontMetrics().horizontalAdvance(edit->text());
    // One pixel is allowed for rounding. If a text 180 pixels wide sits in a view 150 wide, the
    // cursor can travel only about 150, the difference is -30 and the result is false.
    return qAbs(end - start - advance) <= 1;
}

void clickButton(RFolderTextEdit& edit)
{
    QTest::mouseClick(buttonOf(edit), Qt::LeftButton);
}

} // namespace

class TestFolderTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chooserStartsInTheInitialFolder_data();
    void chooserStartsInTheInitialFolder();
    void chosenPathKeptWholeShownElided_data();
    void chosenPathKeptWholeShownElided();
    void resizeElidesAgain();
    void buttonKeepsItsWidth();

private:
    // Removes the directory and all that was made in it when the test object is destroyed, after
    // the last test.
    QTemporaryDir m_work;
    QString m_start;
    QString m_deep;
    QString m_file;
};

// Qt Test runs this before the other slots and their data functions, so the rows can already use
// the paths set here.
void TestFolderTextEdit::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_start = m_work.filePath(QStringLiteral("start here"));
    // Long enough that neither this path nor the file in it fits a 300 pixel wide control, which
    // the elision tests depend on.
    m_deep = m_work.filePath(
        QStringLiteral("a folder with a rather long name/and another one below it/clips"));
    QVERIFY(QDir().mkpath(m_start));
    QVERIFY(QDir().mkpath(m_deep));
    m_file = m_deep + QStringLiteral("/clip.mp4");
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

void TestFolderTextEdit::chooserStartsInTheInitialFolder_data()
{
    QTest::addColumn<EditType>("type");
    QTest::newRow("folder") << EditType::Folder;
    QTest::newRow("file") << EditType::File;
}

void TestFolderTextEdit::chooserStartsInTheInitialFolder()
{
    QFETCH(EditType, type);
    RFolderTextEdit edit(nullptr, type);
    edit.setInitFolder(m_start);
    QSignalSpy selected(&edit, &RFolderTextEdit::folderSelected);
    DialogAnswer answer;
    // Arranged before the click, because the dialog has come and gone by the time the click
    // returns. The empty string stands for cancelling.
    answerNextFileDialog(&answer, QString());
    clickButton(edit);
    QVERIFY(answer.seen);
    QCOMPARE(answer.openedIn, m_start);
    // Cancelled: nothing chosen, nothing shown.
    QCOMPARE(selected.count(), 0);
    QCOMPARE(edit.getText(), QString());
    QCOMPARE(lineEditOf(edit)->text(), QString());
}

void TestFolderTextEdit::chosenPathKeptWholeShownElided_data()
{
    QTest::addColumn<EditType>("type");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("remembered");
    // A chosen folder is remembered itself; for a chosen file it is the folder holding it, under
    // another key.
    QTest::newRow("folder") << EditType::Folder << m_deep << "LastSaveFolder" << m_deep;
    QTest::newRow("file") << EditType::File << m_file << "LastSelectDir" << m_deep;
}

void TestFolderTextEdit::chosenPathKeptWholeShownElided()
{
    QFETCH(EditType, type);
    QFETCH(QString, choice);
    QFETCH(QString, key);
    QFETCH(QString, remembered);
    RFolderTextEdit edit(nullptr, type);
    edit.setFileFilter(QStringLiteral("Videos (*.mp4)"));
    edit.resize(300, 30);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy selected(&edit, &RFolderTextEdit::folderSelected);
    DialogAnswer answer;
    answerNextFileDialog(&answer, choice);
    clickButton(edit);
    QVERIFY(answer.seen);

    // The test paths are built with forward slashes, while the signal and getText() give the
    // platform's separators.
    const QString native = QDir::toNativeSeparators(choice);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), native);
    QCOMPARE(edit.getText(), native);
    QLineEdit* line = lineEditOf(edit);
    const QString shown = line->text();
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    // What stands before the ellipsis must be an unchanged start of the path: "/tmp/a fol…/clips"
    // is checked as "/tmp/a fol".
    QVERIFY(native.startsWith(shown.left(shown.indexOf(QChar(0x2026)))));
    // Section -1 is the last path component, "clips" for the folder row and "clip.mp4" for the
    // file row, and it must survive the elision.
    QVERIFY2(shown.endsWith(native.section(QDir::separator(), -1)), qPrintable(shown));
    // Has to come before showsWholeText(), which sets the cursor to 0 itself and would hide a
    // wrong position.
    QCOMPARE(line->cursorPosition(), 0);
    QVERIFY2(showsWholeText(line), qPrintable(shown));

    // The folder the dialog remembered, as the sqlite3 tool reads the file.
    const QString database = getAppDataFolder() + QStringLiteral("property_config.db");
    QCOMPARE(
        sqlite(database, QStringLiteral("select val from config_table where name='%1';").arg(key)),
        remembered);
}

void TestFolderTextEdit::resizeElidesAgain()
{
    RFolderTextEdit edit(nullptr, EditType::File);
    edit.resize(360, 30);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setText(m_file);
    QLineEdit* line = lineEditOf(edit);
    const QString wide = line->text();
    edit.resize(220, 30);
    // Lets events still queued after the resize reach the control before the text is read again.
    QCoreApplication::processEvents();
    const QString narrow = line->text();
    // Fewer characters at 220 than at 360 show that the text was elided afresh for the new width.
    QVERIFY2(narrow.size() < wide.size(), qPrintable(wide + " / " + narrow));
    QVERIFY2(
        narrow.endsWith(QDir::toNativeSeparators(QStringLiteral("/clip.mp4"))), qPrintable(narrow));
    QVERIFY2(showsWholeText(line), qPrintable(narrow));
    // Resizing changes only what is shown; the stored path stays whole.
    QCOMPARE(edit.getText(), QDir::toNativeSeparators(m_file));
}

void TestFolderTextEdit::buttonKeepsItsWidth()
{
    // The conversion cuts off the fraction: at a ratio of 1.25, 27.5 becomes 27.
    const int width = int(22 * DPIRatio());
    RFolderTextEdit edit;
    edit.resize(300, 30);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QCOMPARE(buttonOf(edit)->width(), width);
    edit.setThemeColor(Qt::red);
    QCoreApplication::processEvents();
    QCOMPARE(buttonOf(edit)->width(), width);
    // The minimum is checked as well as the current width, so that a layout short of room cannot
    // squeeze the button after a colour change.
    QCOMPARE(buttonOf(edit)->minimumWidth(), width);
}

int main(int argc, char** argv)
{
    // Comes before the application object, since Qt reads environment settings such as the
    // platform plugin while constructing it.
    widgettest::prepareEnvironment();
    RApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("FolderEditTest"));
    TestFolderTextEdit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_foldertextedit.moc"
