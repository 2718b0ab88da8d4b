// Another program writes the story's file while the editor has it open: the
// editor notices, reloads an unmodified story, asks about a modified one, and
// never saves over the other writer's file without asking.
#include "MainWindowFixture.h"
#include "shell/StoryFileWatcher.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <cstdio>
#include <functional>

namespace qor::test {
namespace {

// A wait returns as soon as its condition holds, so the high limit costs time in a failing run and
// not in a passing one.
constexpr int Patience = 20000; // ms a condition may take on a loaded machine

// The story as the editor writes it, with these body lines.
std::string StoryWith(std::initializer_list<const char*> lines) {
    // Each line ends in CRLF, so {"Their version"} gives "QOR 4,0", "<BODY>", "Their version" and
    // "<END>" on four lines. An empty list leaves the other three.
    std::string text = "QOR 4,0\r\n<BODY>\r\n";
    for (const char* line : lines)
        text.append(line).append("\r\n");
    return text + "<END>\r\n";
}

// How another program writes the file.
enum class Writer { Renames, WritesInPlace };

// Renaming puts a finished file with another inode at the path, while writing in place keeps the
// file and changes its bytes. The function returns void because ASSERT_EQ needs that; a failed
// rename leaves this function but does not stop the calling test.
void WriteAsAnotherProgram(const QString& path, const std::string& bytes, Writer writer) {
    if (writer == Writer::WritesInPlace) {
        WriteBytes(path, bytes);
        return;
    }
    // The temporary file lies in the same folder, so the rename stays within one file system.
    // std::rename replaces an existing target, which QFile::rename refuses to do.
    const QString temporary = path + ".new";
    WriteBytes(temporary, bytes);
    ASSERT_EQ(
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()),
        0);
}

// Each test starts with path_ open and unmodified, and with opened_ holding the text as it was
// loaded.
class StoryOnDiskTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        path_ = folder_.Path("story.qor");
        // The story as the editor would write it: opening it changes nothing.
        EditorRTF->NewDocument();
        for (int i = 1; i <= 8; ++i)
            edit_->InsertLine(edit_->LineCount() - 1, "Line " + std::to_string(i));
        WriteBytes(path_, edit_->Text());
        // Other text goes on screen first, so opened_ can't simply be what was left over from
        // building the file.
        ShowText("welcome\r\n");
        ModalDriver driver;
        // The answer is queued before Open is triggered, because the dialog blocks until something
        // answers it.
        driver.Then(ChooseFile(path_));
        main_->Open1->trigger();
        ASSERT_EQ(driver.Pending(), 0u);
        ASSERT_FALSE(MainForm->Session.FileModified);
        opened_ = edit_->Text();
    }

    // qWaitFor runs the event loop between checks, so notices of file changes and the dialogs they
    // raise are handled while the test waits.
    static bool WaitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, Patience);
    }
    // Lines count from 0 here, as block numbers do, and CaretLine() counts the same way.
    void CaretToLine(int line) {
        QTextCursor caret = edit_->textCursor();
        caret.setPosition(edit_->document()->findBlockByNumber(line).position());
        edit_->setTextCursor(caret);
    }
    int CaretLine() const { return edit_->textCursor().blockNumber(); }

    QString path_;
    std::string opened_;
};

TEST_F(StoryOnDiskTest, AnUnmodifiedStoryIsReloadedKeepingTheCaretLine) {
    for (const Writer writer : {Writer::Renames, Writer::WritesInPlace}) {
        SCOPED_TRACE(writer == Writer::Renames ? "renames" : "writes in place");
        CaretToLine(22);
        const std::string theirs = ReadBytes(path_).insert(
            opened_.find("Line 1"),
            writer == Writer::Renames ? "Their line\r\n" : "Another line\r\n");
        WriteAsAnotherProgram(path_, theirs, writer);
        EXPECT_TRUE(WaitFor([&] { return edit_->Text() == theirs; }));
        EXPECT_EQ(CaretLine(), 22);
        EXPECT_FALSE(MainForm->Session.FileModified);
        EXPECT_TRUE(MainForm->Session.FileNamed);
        EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(path_).toStdString());
    }
}

TEST_F(StoryOnDiskTest, AModifiedStoryAsksWhetherToReloadOverwriteOrSaveElsewhere) {
    const QString elsewhere = folder_.Path("mine.qor");
    struct Case {
        const char* answer;
        bool textIsTheirs;
        bool diskIsMine;
        bool elsewhereIsMine;
        bool modifiedAfter;
    };
    // Cancel comes last because it leaves the story modified and different from the file. The
    // other cases end unmodified, so the line inserted at the start of the next one is what marks
    // the story as changed.
    const Case cases[] = {
        {"Reload", true, false, false, false},
        {"Overwrite", false, true, false, false},
        {"Save to...", false, false, true, false},
        {"Cancel", false, false, false, true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The third case saves here and the fourth expects nothing of its own in this place, so no
        // case starts with a file left by an earlier one.
        QFile::remove(elsewhere);
        edit_->InsertLine(20, "My line " + std::to_string(++round));
        const std::string mine = edit_->Text();
        ASSERT_TRUE(MainForm->Session.FileModified);

        ModalDriver driver;
        MessageBoxSeen seen;
        driver.Then(PressButton(QString::fromLatin1(c.answer), &seen));
        if (c.elsewhereIsMine)
            driver.Then(ChooseFile(elsewhere));
        std::string theirs = opened_;
        theirs.replace(theirs.find("Line 1"), 6, "Their version " + std::to_string(round));
        WriteAsAnotherProgram(path_, theirs, Writer::Renames);
        ASSERT_TRUE(
            WaitFor([&] { return driver.Pending() == 0 && !QApplication::activeModalWidget(); }));

        EXPECT_EQ(seen.caption, "File Changed");
        EXPECT_TRUE(seen.text.contains(path_)) << seen.text.toStdString();
        // Comparing the two booleans also checks the outcomes that must not happen. After Cancel
        // the text is not theirs, the file is still theirs and nothing of mine is elsewhere.
        EXPECT_EQ(edit_->Text() == theirs, c.textIsTheirs);
        EXPECT_EQ(ReadBytes(path_) == mine, c.diskIsMine);
        EXPECT_EQ(ReadBytes(path_) == theirs, !c.diskIsMine);
        EXPECT_EQ(ReadBytes(elsewhere) == mine, c.elsewhereIsMine);
        EXPECT_EQ(MainForm->Session.FileModified, c.modifiedAfter);
        if (c.elsewhereIsMine) {
            // The story is the one saved elsewhere now: back to the first file.
            EXPECT_EQ(MainForm->Session.CurrentFileName,
                      QFile::encodeName(elsewhere).toStdString());
            // One answer is enough: the story has just been saved elsewhere, so opening another
            // file raises no save question.
            driver.Then(ChooseFile(path_));
            main_->Open1->trigger();
            ASSERT_EQ(driver.Pending(), 0u);
        }
        if (c.modifiedAfter) {
            // Cancelled: Save asks again before it writes over their file.
            MessageBoxSeen again;
            driver.Then(PressButton(QStringLiteral("Cancel"), &again));
            main_->Save1->trigger();
            EXPECT_EQ(driver.Pending(), 0u);
            EXPECT_EQ(again.caption, "File Changed");
            EXPECT_EQ(ReadBytes(path_), theirs);
            EXPECT_TRUE(MainForm->Session.FileModified);
        }
    }
}

TEST_F(StoryOnDiskTest, SaveAsksWhenTheFileChangedSinceItWasOpened) {
    edit_->InsertLine(20, "My line");
    const std::string mine = edit_->Text();
    const std::string theirs = StoryWith({"Their version"});
    // Written and saved over at once: the check before saving notices, whatever
    // the watch has seen so far.
    WriteAsAnotherProgram(path_, theirs, Writer::WritesInPlace);
    ModalDriver driver;
    MessageBoxSeen seen;
    driver.Then(PressButton(QStringLiteral("Overwrite"), &seen));
    main_->Save1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(seen.caption, "File Changed");
    EXPECT_EQ(ReadBytes(path_), mine);
    EXPECT_FALSE(MainForm->Session.FileModified);
}

TEST_F(StoryOnDiskTest, AFileDeletedOnDiskKeepsTheTextAndMarksItModified) {
    ASSERT_TRUE(QFile::remove(path_));
    // The text is no longer stored anywhere on disk, so it counts as modified even though nobody
    // edited it.
    EXPECT_TRUE(WaitFor([] { return MainForm->Session.FileModified; }));
    EXPECT_EQ(edit_->Text(), opened_);
    EXPECT_TRUE(MainForm->Session.FileNamed);
    EXPECT_TRUE(main_->isWindowModified());

    ModalDriver driver; // Save writes it again without a question
    main_->Save1->trigger();
    EXPECT_EQ(ReadBytes(path_), opened_);
    EXPECT_FALSE(MainForm->Session.FileModified);
}

TEST_F(StoryOnDiskTest, TheEditorsOwnSaveIsNoOtherWriter) {
    edit_->InsertLine(20, "Mine");
    ModalDriver driver; // any question fails the test
    main_->Save1->trigger();
    main_->CheckStoryOnDisk();
    // The second save matters: by now the file differs from the one opened, because the editor
    // itself wrote it. Comparing with the file as first opened would raise a question here.
    edit_->InsertLine(20, "More");
    main_->Save1->trigger();
    main_->CheckStoryOnDisk();
    EXPECT_EQ(driver.Seen(), QStringList{});
    EXPECT_EQ(ReadBytes(path_), edit_->Text());
    EXPECT_FALSE(MainForm->Session.FileModified);
}

TEST(FileIdentityTest, TellsAnotherWritersFileApart) {
    TempWorkingFolder folder;
    const QString path = folder.Path("a.qor");
    const std::string name = QFile::encodeName(path).toStdString();
    EXPECT_FALSE(TFileIdentity::Of(name).Exists);
    WriteBytes(path, "one");
    const TFileIdentity first = TFileIdentity::Of(name);
    EXPECT_TRUE(first.Exists);
    EXPECT_EQ(first, TFileIdentity::Of(name));
    // Same size, written again: the time tells; renamed over: the inode tells.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Both texts are three bytes long, so the size can't tell them apart. The file is written
        // again at each check because one write may fall within the same step of the file system's
        // clock as the first.
        WriteBytes(path, "two");
        return TFileIdentity::Of(name) != first;
    }));
    WriteBytes(path + ".new", "two");
    // Taken while the old file and the ".new" one both exist, so the two can't share an inode
    // number. After the rename the path must therefore show a different one.
    const TFileIdentity second = TFileIdentity::Of(name);
    ASSERT_EQ(std::rename((name + ".new").c_str(), name.c_str()), 0);
    EXPECT_NE(TFileIdentity::Of(name).Inode, second.Inode);
}

} // namespace
} // namespace qor::test
