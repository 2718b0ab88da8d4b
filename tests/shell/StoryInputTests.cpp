// What reaches the story from outside the keyboard's plain path: characters the
// code page lacks, and files dropped on the editor.
#include "MainWindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <QUrl>

namespace qor::test {
namespace {

class StoryInputTest : public MainWindowTest {
protected:
    QString StatusText() const { return main_->statusBar()->currentMessage(); }
};

// Pasting asks first, naming each character once; the rest goes in without them,
// no "?" in their place.
TEST_F(StoryInputTest, PastedCharactersTheCodePageLacksAreNamedBeforeTheRestIsInserted) {
    ShowText("");
    QApplication::clipboard()->setText(QString::fromUtf8("a\u2192b\U0001F600c\u2192 \u00A7d"));
    ModalDriver driver;
    QString asked;
    QStringList buttons;
    driver.Then([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        asked = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        // Escape cancels.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    edit_->paste();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(edit_->Text(), "");
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Cancel", "Insert the rest"}));
    EXPECT_TRUE(asked.contains(QString::fromUtf8("\u2192"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QString::fromUtf8("\U0001F600"))) << asked.toStdString();
    EXPECT_EQ(asked.count(QString::fromUtf8("\u2192")), 1); // named once
    EXPECT_FALSE(asked.contains(QString::fromUtf8("\u00A7")));

    driver.Then(PressButton(QStringLiteral("Insert the rest")));
    edit_->paste();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(edit_->Text(), "abc \xA7"
                             "d\r\n");
    EXPECT_TRUE(StatusText().contains(QString::fromUtf8("\u2192"))) << StatusText().toStdString();
}

// A typed character the code page lacks is not inserted; a note beside the caret
// names it.
TEST_F(StoryInputTest, TypedCharactersTheCodePageLacksAreLeftOutAndNamedAtTheCaret) {
    ASSERT_TRUE(ShowWindow());
    ShowText("");
    edit_->setFocus();
    QTest::keyClicks(edit_, "ok");
    EXPECT_TRUE(StatusText().isEmpty()); // nothing to say about storable text
    QTest::sendKeyEvent(QTest::Click, edit_, Qt::Key_unknown, QString::fromUtf8("\u20AC\u2603"),
                        Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, edit_, Qt::Key_unknown, QString::fromUtf8("\u0416"),
                        Qt::NoModifier);
    EXPECT_EQ(edit_->Text(), "ok\x80\r\n"); // the euro sign is 0x80
    QTRY_VERIFY(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8("\u0416")))
        << QToolTip::text().toStdString();
    EXPECT_TRUE(StatusText().contains(QString::fromUtf8("\u0416")));
    EXPECT_FALSE(StatusText().contains(QString::fromUtf8("\u20AC")));
    // Beside the caret, not somewhere else on the screen.
    const QPoint caret = edit_->viewport()->mapToGlobal(edit_->cursorRect().center());
    const QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            tip = w;
    ASSERT_NE(tip, nullptr);
    EXPECT_LT((tip->geometry().topLeft() - caret).manhattanLength(), 80);
    QToolTip::hideText();
}

TEST_F(StoryInputTest, AFileDroppedOnTheStoryIsOpenedAfterTheSaveQuestion) {
    const QString path = folder_.Path("dropped.qor");
    EditorRTF->NewDocument();
    edit_->InsertLine(edit_->LineCount() - 1, "Dropped body");
    WriteBytes(path, edit_->Text());
    ShowText("unsaved work\r\n");
    MainForm->Session.FileModified = true;

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(QUrl::fromLocalFile(path).toString()); // as file managers offer it
    const QPoint at = edit_->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit_->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());

    ModalDriver driver;
    MessageBoxSeen question;
    driver.Then(Press(QMessageBox::Discard, &question));
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit_->viewport(), &drop);
    EXPECT_EQ(edit_->Text(), "unsaved work\r\n"); // no path typed into the story
    WaitFor([&] { return driver.Pending() == 0u; });
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_TRUE(WaitFor([&] { return edit_->Text().find("Dropped body") != std::string::npos; }));

    EXPECT_EQ(question.caption, "Open File");
    EXPECT_EQ(MainForm->Session.CurrentFileName, folder_.PathBytes("dropped.qor"));
    EXPECT_TRUE(MainForm->Session.FileNamed);
    EXPECT_FALSE(MainForm->Session.FileModified);
}

} // namespace
} // namespace qor::test
