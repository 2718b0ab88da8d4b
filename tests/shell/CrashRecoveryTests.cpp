// The copies of unsaved work that survive a crash: one per running editor, offered
// at the next start once their editor no longer runs.
#include "MainWindowFixture.h"
#include "shell/CrashRecovery.h"
#include "shell/SplashForm.h"
#include "widgets/ErrorDisplay.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <memory>

namespace qor::test {
namespace {

// Another editor in the same working folder, as far as its copy goes.
struct TOtherEditor {
    explicit TOtherEditor(std::string story, std::string path = {})
        : text(std::move(story)), storyPath(std::move(path)) {}
    std::string text;
    std::string storyPath;
    bool modified = true;
    TCrashRecovery recovery{[this] { return text; }, [this] { return storyPath; },
                            [this] { return modified; }, 600000};
};

class CrashRecoveryTest : public MainWindowTest {
protected:
    // The files of copies and of their locks in the working folder.
    QStringList Copies() const { return Files("QOREditor.*.recovery"); }
    QStringList Locks() const { return Files("QOREditor.*.recovery.lock"); }
    QStringList Files(const char* pattern) const {
        return QDir(folder_.Path(QString())).entryList({QString::fromLatin1(pattern)}, QDir::Files);
    }

    // A copy left by an editor that has ended without a clean close.
    std::string LeaveCopy(const std::string& text, const std::string& storyPath = {}) {
        TOtherEditor ended(text, storyPath);
        EXPECT_TRUE(ended.recovery.WriteIfModified());
        return ended.recovery.FileName();
    }

    void StartUpAnswering(std::initializer_list<ModalDriver::Step> answers) {
        WriteBytes(folder_.Path("QOREditor.ini"), "[Editor]\r\nBGColor=000000\r\n");
        StartUp(answers);
    }
};

TEST_F(CrashRecoveryTest, ACopyIsWrittenOnlyWhileTheStoryIsModified) {
    TOtherEditor editor("QOR 4,0\r\nunsaved\r\n", "/stories/tale.qor");
    editor.modified = false;
    EXPECT_FALSE(editor.recovery.WriteIfModified());
    EXPECT_TRUE(Copies().isEmpty());

    editor.modified = true;
    EXPECT_TRUE(editor.recovery.WriteIfModified());
    const QString copy = QString::fromStdString(editor.recovery.FileName());
    EXPECT_EQ(Copies(), QStringList{copy});
    EXPECT_EQ(ReadBytes(folder_.Path(copy)), "Story=/stories/tale.qor\nQOR 4,0\r\nunsaved\r\n");
    editor.text += "more\r\n";
    editor.storyPath.clear();
    editor.recovery.WriteIfModified();
    EXPECT_EQ(ReadBytes(folder_.Path(copy)), "Story=\nQOR 4,0\r\nunsaved\r\nmore\r\n");

    editor.recovery.Discard();
    EXPECT_TRUE(Copies().isEmpty());
    EXPECT_TRUE(Locks().isEmpty());
}

TEST_F(CrashRecoveryTest, EditorsInOneFolderKeepTheirCopiesApart) {
    auto first = std::make_unique<TOtherEditor>("first\r\n", "/a.qor");
    auto second = std::make_unique<TOtherEditor>("second\r\n", "/b.qor");
    first->recovery.WriteIfModified();
    second->recovery.WriteIfModified();
    EXPECT_NE(first->recovery.FileName(), second->recovery.FileName());
    EXPECT_EQ(Copies().size(), 2);
    // Both still run: neither copy is left behind.
    EXPECT_TRUE(first->recovery.LeftBehind().empty());
    EXPECT_TRUE(TOtherEditor("third\r\n").recovery.LeftBehind().empty());

    // A clean end of one removes its copy only.
    first->recovery.Discard();
    EXPECT_EQ(Copies(), QStringList{QString::fromStdString(second->recovery.FileName())});

    // The other one crashes: its copy is offered, to one starting editor at a time.
    const std::string crashed = second->recovery.FileName();
    second.reset();
    TOtherEditor starting(""), startingToo("");
    {
        std::vector<TLeftCopy> offered = starting.recovery.LeftBehind();
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_EQ(offered[0].FileName(), crashed);
        EXPECT_EQ(offered[0].StoryPath(), "/b.qor");
        EXPECT_EQ(offered[0].Text(), "second\r\n");
        EXPECT_TRUE(startingToo.recovery.LeftBehind().empty());
    }
    std::vector<TLeftCopy> offered = startingToo.recovery.LeftBehind();
    ASSERT_EQ(offered.size(), 1u);
    offered[0].Discard();
    EXPECT_TRUE(Copies().isEmpty());
    EXPECT_TRUE(Locks().isEmpty());
}

TEST_F(CrashRecoveryTest, YesRestoresTheWorkUnderTheNameOfItsStory) {
    const std::string work =
        "QOR 4,0\r\n<TITLE>\r\nLost and found\r\n<BODY>\r\n$$Start\r\n<END>\r\n";
    const std::string story = folder_.PathBytes("lost.qor");
    const std::string left = LeaveCopy(work, story);
    MessageBoxSeen seen;
    StartUpAnswering({Press(QMessageBox::Yes, &seen)});
    EXPECT_EQ(seen.caption, "Recover");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(seen.text.contains(QString::fromStdString(story))) << seen.text.toStdString();
    EXPECT_EQ(edit_->Text(), work);
    EXPECT_EQ(EditorRTF->Title, "Lost and found");
    EXPECT_TRUE(MainForm->Session.FileModified);
    EXPECT_TRUE(MainForm->Session.FileNamed);
    EXPECT_EQ(MainForm->Session.CurrentFileName, story);
    EXPECT_EQ(edit_->FontAt(27), EditorRTF->MarkerSpan.Font); // coloured
    // The work now lives in this editor's own copy.
    ASSERT_EQ(Copies().size(), 1);
    EXPECT_NE(Copies()[0].toStdString(), left);

    // Save writes the story it belongs to, without asking, and removes the copy.
    main_->Save1->trigger();
    EXPECT_EQ(ReadBytes(folder_.Path("lost.qor")), work);
    EXPECT_TRUE(Copies().isEmpty());
}

TEST_F(CrashRecoveryTest, WorkOnAStoryWithoutANameIsRestoredUnnamed) {
    LeaveCopy("QOR 4,0\r\n<BODY>\r\nnew\r\n<END>\r\n");
    MessageBoxSeen seen;
    StartUpAnswering({Press(QMessageBox::Yes, &seen)});
    EXPECT_TRUE(seen.text.contains("without a name")) << seen.text.toStdString();
    EXPECT_FALSE(MainForm->Session.FileNamed);
    EXPECT_TRUE(MainForm->Session.CurrentFileName.empty());

    ModalDriver driver;
    driver.Then(ChooseFile(folder_.Path("found.qor")));
    main_->Save1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(ReadBytes(folder_.Path("found.qor")), "QOR 4,0\r\n<BODY>\r\nnew\r\n<END>\r\n");
    EXPECT_TRUE(Copies().isEmpty());
}

TEST_F(CrashRecoveryTest, NoDeletesEachCopyInTurn) {
    LeaveCopy("old work\r\n");
    LeaveCopy("older work\r\n");
    const std::string welcome = edit_->Text();
    MessageBoxSeen first, second;
    StartUpAnswering({Press(QMessageBox::No, &first), Press(QMessageBox::No, &second)});
    EXPECT_EQ(first.caption, "Recover");
    EXPECT_EQ(second.caption, "Recover");
    EXPECT_TRUE(Copies().isEmpty());
    EXPECT_TRUE(Locks().isEmpty());
    EXPECT_EQ(edit_->Text(), welcome);
    EXPECT_FALSE(MainForm->Session.FileModified);
}

TEST_F(CrashRecoveryTest, TheCopyOfARunningEditorIsNotOffered) {
    TOtherEditor running("still typing\r\n");
    running.recovery.WriteIfModified();
    StartUpAnswering({}); // no question
    EXPECT_EQ(Copies(), QStringList{QString::fromStdString(running.recovery.FileName())});
}

TEST_F(CrashRecoveryTest, NewAndACleanCloseRemoveOnlyTheEditorsOwnCopy) {
    TOtherEditor running("still typing\r\n");
    running.recovery.WriteIfModified();
    const QStringList othersOnly{QString::fromStdString(running.recovery.FileName())};
    LeaveCopy("x\r\n");
    StartUpAnswering({Press(QMessageBox::Yes)});
    EXPECT_EQ(Copies().size(), 2); // the running editor's and this one's

    ModalDriver driver;
    driver.Then(Press(QMessageBox::Discard)); // "Are you sure to delete all?"
    main_->New1->trigger();
    EXPECT_EQ(Copies(), othersOnly);

    MainForm->Session.FileModified = false;
    EXPECT_TRUE(main_->close());
    EXPECT_EQ(Copies(), othersOnly);
    EXPECT_EQ(ReadBytes(folder_.Path(othersOnly[0])), "Story=\nstill typing\r\n");
}

// Work the user chose to discard must not come back after a later crash; work
// still in the editor, because the other story could not be opened, keeps its copy.
TEST_F(CrashRecoveryTest, DiscardedChangesTakeTheirCopyWithThem) {
    const std::string work = "QOR 4,0\r\n<BODY>\r\nabandoned\r\n<END>\r\n";
    const QString other = folder_.Path("other.qor");
    WriteBytes(other, "QOR 4,0\r\n<BODY>\r\nother\r\n<END>\r\n");
    LeaveCopy(work);
    StartUpAnswering({Press(QMessageBox::Yes)});
    ASSERT_TRUE(MainForm->Session.FileModified);
    ASSERT_EQ(Copies().size(), 1); // this editor's own now

    ModalDriver driver;
    driver.Then(Press(QMessageBox::Discard));
    driver.Then(ChooseFile(folder_.Path("missing.qor")));
    driver.Then(Press(QMessageBox::Ok)); // cannot open
    main_->Open1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(edit_->Text(), work);
    EXPECT_EQ(Copies().size(), 1);

    driver.Then(Press(QMessageBox::Discard));
    driver.Then(ChooseFile(other));
    main_->Open1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_NE(edit_->Text().find("\r\nother\r\n"), std::string::npos);
    EXPECT_TRUE(Copies().isEmpty());
    EXPECT_TRUE(Locks().isEmpty());
}

} // namespace
} // namespace qor::test
