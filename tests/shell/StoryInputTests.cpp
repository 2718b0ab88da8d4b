// What reaches the story from outside the keyboard's plain path: characters the
// code page lacks, and files dropped on the editor.
#include "MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

namespace qor::test {
namespace {

class StoryInputTest : public MainWindowTest {
protected:
    QString StatusText() const { return main_->statusBar()->currentMessage(); }
};

TEST_F(StoryInputTest, PastedCharactersTheCodePageLacksAreNamedAndTheRestIsKept) {
    ShowText("");
    QApplication::clipboard()->setText(QString::fromUtf8("a\u2192b\U0001F600c\u2192 \u00A7d"));
    edit_->paste();
    EXPECT_EQ(edit_->Text(), "a?b?c? \xA7"
                             "d\r\n");
    const QString status = StatusText();
    EXPECT_TRUE(status.contains(QString::fromUtf8("\u2192"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QString::fromUtf8("\U0001F600"))) << status.toStdString();
    EXPECT_EQ(status.count(QString::fromUtf8("\u2192")), 1); // named once
    EXPECT_FALSE(status.contains(QString::fromUtf8("\u00A7")));
}

TEST_F(StoryInputTest, TypedCharactersTheCodePageLacksAreNamed) {
    ShowText("");
    QTest::keyClicks(edit_, "ok");
    EXPECT_TRUE(StatusText().isEmpty()); // nothing to say about storable text
    QTest::sendKeyEvent(QTest::Click, edit_, Qt::Key_unknown, QString::fromUtf8("\u20AC\u2603"),
                        Qt::NoModifier);
    EXPECT_EQ(edit_->Text(), "ok\x80?\r\n");
    EXPECT_TRUE(StatusText().contains(QString::fromUtf8("\u2603")));
    EXPECT_FALSE(StatusText().contains(QString::fromUtf8("\u20AC"))); // the euro sign is 0x80
}

TEST_F(StoryInputTest, AFileDroppedOnTheStoryIsOpenedAfterTheSaveQuestion) {
    const QString path = folder_.Path("dropped.qor");
    EditorRTF->NewDocument();
    edit_->InsertLine(edit_->LineCount() - 1, "Dropped body");
    WriteBytes(path, edit_->Text());
    ShowText("unsaved work\r\n");
    FileModified = true;

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(QUrl::fromLocalFile(path).toString()); // as file managers offer it
    const QPoint at = edit_->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit_->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());

    ModalDriver driver;
    MessageBoxSeen question;
    driver.Then(Press(QMessageBox::No, &question));
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit_->viewport(), &drop);
    EXPECT_EQ(edit_->Text(), "unsaved work\r\n"); // no path typed into the story
    WaitFor([&] { return driver.Pending() == 0u; });
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_TRUE(WaitFor([&] { return edit_->Text().find("Dropped body") != std::string::npos; }));

    EXPECT_EQ(question.caption, "Open File");
    EXPECT_EQ(CurrentFileName, folder_.PathBytes("dropped.qor"));
    EXPECT_TRUE(FileNamed);
    EXPECT_FALSE(FileModified);
}

} // namespace
} // namespace qor::test
