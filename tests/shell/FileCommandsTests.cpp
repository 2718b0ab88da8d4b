// File menu: New, Open, Save, Save to, with their questions and dialogs.
#include "MainWindowFixture.h"

#include "core/Errors.h"
#include "core/FileIO.h"
#include "shell/RecentFiles.h"

#include <QAction>
#include <QFileInfo>
#include <QStatusBar>
#include <QTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qor::test {
namespace {

// Each test queues its answers on a ModalDriver before it triggers the command, because a modal
// dialog holds the command up until it is answered. The steps are used in the order in which they
// were queued, so that order also states which dialog must come first. Afterwards a test compares
// the session's flags and name, the editor's text and the bytes on disk, since a command can get
// one of them right and another wrong.
class FileCommandsTest : public MainWindowTest {
protected:
    // A story as the editor writes it, with one body line, saved in the folder.
    QString WriteStory(const QString& name, const std::string& bodyLine) {
        // A new document has 20 lines with "<END>" at index 19, so inserting at LineCount() - 1
        // puts the body line at index 19 and moves "<END>" to 20. Tests that open such a file look
        // for their text in Line(19).
        EditorRTF->NewDocument();
        edit_->InsertLine(edit_->LineCount() - 1, bodyLine);
        const QString path = folder_.Path(name);
        WriteBytes(path, edit_->Text());
        // The insert above marked the story as modified. Without this reset the next New or Open
        // would first ask about unsaved work and use up a queued answer meant for another dialog.
        // The name in the session is not touched, so the story on screen does not count as saved
        // under this path.
        MainForm->Session.FileModified = false;
        return path;
    }
};

TEST_F(FileCommandsTest, FileDialogsHaveTheirTitlesAndFilter) {
    EXPECT_EQ(main_->OpenDialog1->windowTitle(), "Open QOR-File");
    EXPECT_EQ(main_->SaveDialog1->windowTitle(), "Save QOR-File");
    for (QFileDialog* d : {main_->OpenDialog1, main_->SaveDialog1})
        EXPECT_EQ(d->nameFilters(), QStringList{"QOR-Files (*.qor)"});
    // QFileDialog appends a default suffix to a name typed without one. The open dialog must have
    // none, so that a typed name is looked up exactly as it stands; adding ".qor" belongs to
    // saving.
    EXPECT_TRUE(main_->OpenDialog1->defaultSuffix().isEmpty());
}

TEST_F(FileCommandsTest, NewAsksOnlyForAModifiedStoryAndStartsAnUnmodifiedOne) {
    ShowText("keep me\r\n");
    ModalDriver driver; // no question: nothing would be lost
    main_->New1->trigger();
    EXPECT_EQ(driver.Seen(), QStringList{});
    EXPECT_EQ(edit_->LineCount(), 20);
    EXPECT_EQ(edit_->Line(19), "<END>");
    // A new, untouched story is unmodified, so closing or opening asks nothing.
    EXPECT_FALSE(MainForm->Session.FileModified);
    EXPECT_FALSE(main_->isWindowModified());
    EXPECT_FALSE(MainForm->Session.FileNamed);

    // This pushes "<END>" from index 19 to 20. Finding it at 19 again after the second New proves
    // that the typed line is gone.
    edit_->InsertLine(19, "typed");
    ASSERT_TRUE(MainForm->Session.FileModified);
    MessageBoxSeen seen;
    driver.Then(Press(QMessageBox::Discard, &seen));
    main_->New1->trigger();
    EXPECT_EQ(seen.caption, "Confirm");
    EXPECT_EQ(seen.text, "Are you sure to delete all?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_EQ(edit_->Line(19), "<END>");
    EXPECT_FALSE(MainForm->Session.FileModified);
}

// New, Open and a dropped file ask one question about a modified story; Cancel,
// and Escape with it, leaves the story as it was and goes no further.
TEST_F(FileCommandsTest, CancelOrEscapeInTheQuestionKeepsTheModifiedStory) {
    // A readable file, so nothing but the answer to the question keeps Open or Drop from loading
    // it. It must be written before the loop, because WriteStory replaces the text in the editor.
    const QString other = WriteStory("other.qor", "Other story");
    const QString current = folder_.Path("current.qor");
    struct Command {
        const char* name;
        std::function<void()> run;
    };
    // Three commands with two ways of refusing give six passes, and each pass sets up the text and
    // the session afresh.
    const Command commands[] = {
        {"New", [this] { main_->New1->trigger(); }},
        {"Open", [this] { main_->Open1->trigger(); }},
        {"Drop",
         [this, &other] {
             main_->RunFormCommand(
                 [&] { main_->OpenDroppedFile(QFile::encodeName(other).toStdString()); });
         }},
    };
    for (const Command& command : commands) {
        for (const bool escape : {false, true}) {
            SCOPED_TRACE(testing::Message() << command.name << (escape ? " Escape" : " Cancel"));
            ShowText("unsaved work\r\n");
            MainForm->Session.FileModified = true;
            MainForm->Session.FileNamed = true;
            // The session names a file that does not exist on disk. A command that saved in spite
            // of the refusal would create it, which the last check of the pass would notice.
            MainForm->Session.CurrentFileName = QFile::encodeName(current).toStdString();
            ModalDriver driver; // a file dialog after the question would fail the test
            MessageBoxSeen seen;
            if (escape)
                driver.Then([&seen](QWidget* w) {
                    // Press records the buttons for the Cancel pass; this step has to do so
                    // itself, and before the key, while the box is still open. The cast holds only
                    // as long as the first modal window is the question.
                    seen.buttons = static_cast<QMessageBox*>(w)->standardButtons();
                    QTest::keyClick(w, Qt::Key_Escape);
                });
            else
                driver.Then(Press(QMessageBox::Cancel, &seen));
            command.run();
            EXPECT_EQ(driver.Pending(), 0u);
            EXPECT_EQ(driver.Seen().size(), 1);
            EXPECT_EQ(seen.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            EXPECT_EQ(edit_->Text(), "unsaved work\r\n");
            EXPECT_TRUE(MainForm->Session.FileModified);
            EXPECT_TRUE(MainForm->Session.FileNamed);
            EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(current).toStdString());
            EXPECT_FALSE(QFileInfo::exists(current));
        }
    }
}

TEST_F(FileCommandsTest, SaveWithoutANameAsksForOneAndCancelChangesNothing) {
    ShowText("story\r\n");
    MainForm->Session.FileModified = true;
    ModalDriver driver;
    QString title;
    // An empty path makes ChooseFile cancel the dialog, and the title is recorded before that.
    driver.Then(ChooseFile(QString(), &title));
    main_->Save1->trigger();
    EXPECT_EQ(title, "Save QOR-File");
    EXPECT_TRUE(MainForm->Session.FileModified);
    EXPECT_FALSE(MainForm->Session.FileNamed);
    EXPECT_TRUE(MainForm->Session.CurrentFileName.empty());
    // The name dialog was cancelled, so not even an empty file may have been created in the
    // folder.
    EXPECT_TRUE(QDir(folder_.Path("")).entryList(QDir::Files).isEmpty());
}

TEST_F(FileCommandsTest, SaveToGivesATypedNameTheStoryExtension) {
    const QString path = folder_.Path("mystory");
    // The byte 0xA7 has to reach the file as that single byte. A save that encoded the text as
    // UTF-8 would write 0xC2 0xA7 and fail the comparison.
    ShowText("line one\r\n\xA7SELECT x\r\n");
    MainForm->Session.FileModified = true;
    ModalDriver driver;
    driver.Then(ChooseFile(path));
    main_->Saveto1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(ReadBytes(path + ".qor"), "line one\r\n\xA7SELECT x\r\n");
    // The extension must be part of the name that is written, not added by a second write: no file
    // with the bare name may be left beside mystory.qor.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(MainForm->Session.FileNamed);
    EXPECT_FALSE(MainForm->Session.FileModified);
    EXPECT_EQ(MainForm->Session.CurrentFileName, folder_.PathBytes("mystory.qor"));

    // Now named: Save writes without a dialog.
    edit_->InsertLine(0, "first");
    main_->Save1->trigger();
    EXPECT_EQ(ReadBytes(path + ".qor"), "first\r\nline one\r\n\xA7SELECT x\r\n");
    EXPECT_FALSE(MainForm->Session.FileModified);
}

TEST_F(FileCommandsTest, SaveToKeepsAFileWhenTheReplaceQuestionIsDenied) {
    const QString path = folder_.Path("old.qor");
    WriteBytes(path, "old contents");
    ShowText("new story\r\n");
    MainForm->Session.FileModified = true;
    ModalDriver driver;
    MessageBoxSeen question;
    // Three steps for one command: the replace question comes up while the save dialog is still
    // open, and No leads back to that dialog instead of ending it. Without the third step nothing
    // would close it.
    driver.Then(ChooseFile(path));
    driver.Then(Press(QMessageBox::No, &question));
    driver.Then(ChooseFile(QString())); // the dialog stays open: cancel it
    main_->Saveto1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_TRUE(question.text.contains("already exists")) << question.text.toStdString();
    EXPECT_EQ(ReadBytes(path), "old contents");
    EXPECT_TRUE(MainForm->Session.FileModified);
    EXPECT_FALSE(MainForm->Session.FileNamed);
}

TEST_F(FileCommandsTest, SaveToReplacesAFileWhenTheUserAgrees) {
    const QString path = folder_.Path("old.qor");
    // The old contents are 12 bytes long and the new story is 11. A save that wrote over the old
    // bytes without shortening the file would leave one of them at the end, so the comparison of
    // the whole file covers that too.
    WriteBytes(path, "old contents");
    ShowText("new story\r\n");
    MainForm->Session.FileModified = true;
    ModalDriver driver;
    driver.Then(ChooseFile(path));
    driver.Then(Press(QMessageBox::Yes));
    main_->Saveto1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(ReadBytes(path), "new story\r\n");
    EXPECT_TRUE(MainForm->Session.FileNamed);
    EXPECT_FALSE(MainForm->Session.FileModified);
}

TEST_F(FileCommandsTest, NewForgetsTheFileNameSoSaveAsksForOne) {
    const QString path = WriteStory("kept.qor", "Precious body");
    // Taken before the story is opened, to prove at the end that neither New nor the cancelled
    // Save wrote to the file.
    const std::string before = ReadBytes(path);
    ModalDriver driver;
    driver.Then(ChooseFile(path));
    main_->Open1->trigger();
    ASSERT_TRUE(MainForm->Session.FileNamed);

    main_->New1->trigger(); // unmodified: no question
    // Both parts of the name have to go. If the session stayed named, the next Save would write
    // the empty new story over kept.qor without asking.
    EXPECT_FALSE(MainForm->Session.FileNamed);
    EXPECT_TRUE(MainForm->Session.CurrentFileName.empty());

    QString title;
    driver.Then(ChooseFile(QString(), &title));
    main_->Save1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(title, "Save QOR-File");
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(FileCommandsTest, AFailedSaveKeepsTheStoryModified) {
    ShowText("precious\r\n");
    MainForm->Session.FileModified = true;
    // The folder is not created, so the write fails whatever rights the user running the test has.
    const QString path = folder_.Path("missing-folder/story.qor");
    ModalDriver driver;
    MessageBoxSeen error;
    driver.Then(ChooseFile(path));
    // The error box follows the file dialog within the same command, so its answer must be queued
    // before the trigger as well.
    driver.Then(Press(QMessageBox::Ok, &error));
    main_->Saveto1->trigger();
    EXPECT_EQ(error.caption, "QOR Editor");
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_TRUE(error.text.contains("story.qor")) << error.text.toStdString();
    EXPECT_TRUE(MainForm->Session.FileModified);
    EXPECT_FALSE(MainForm->Session.FileNamed);
    // The chosen path stays in the session although the save failed. That does not make the story
    // named: FileNamed decides whether Save asks for a name, and it is still false.
    EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(path).toStdString());

    // And with a name already chosen.
    MainForm->Session.FileNamed = true;
    // With FileNamed set, Save goes straight to the same missing folder. One step is enough this
    // time, as no file dialog comes before the error.
    driver.Then(Press(QMessageBox::Ok));
    main_->Save1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_TRUE(MainForm->Session.FileModified);
}

TEST_F(FileCommandsTest, OpenOfAnUnmodifiedStoryShowsTheDialogAtOnce) {
    const QString path = WriteStory("a.qor", "Once upon a time");
    // WriteStory left the story's text in the editor. Replacing it makes sure that the line found
    // at index 19 later was read from the file.
    ShowText("welcome\r\n");
    ModalDriver driver;
    QString title;
    driver.Then(ChooseFile(path, &title));
    main_->Open1->trigger();
    // Comparing the whole list shows that the file dialog was the one modal window, with no
    // question before it.
    EXPECT_EQ(driver.Seen(), QStringList{"Open QOR-File"});
    EXPECT_EQ(edit_->Line(19), "Once upon a time");
    EXPECT_TRUE(MainForm->Session.FileNamed);
    EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(path).toStdString());
    EXPECT_FALSE(MainForm->Session.FileModified); // a story as the editor writes it opens unchanged
}

TEST_F(FileCommandsTest, OpenOfAModifiedStoryAsksFirst) {
    const QString other = WriteStory("other.qor", "Other story");
    // The fields up to chooseSaveName set up a case and its answers, and the rest is what must
    // come of it. The open dialog follows unless the user backed out of saving, since going on
    // then would lose the text.
    struct Case {
        const char* name;
        bool named;
        QMessageBox::StandardButton answer;
        bool chooseSaveName; // in the name dialog of Save
        bool savedToCurrent;
        bool savedToChosen;
        bool openDialogFollows;
    };
    // Take the third row: the story is unnamed and the answer is Save, so the name dialog comes up
    // and gets chosen.qor. The text is written there, the story becomes named and unmodified, and
    // the open dialog follows. In the second row the name dialog is cancelled, which ends the
    // whole command with nothing written.
    const Case cases[] = {
        {"Discard saves nothing", false, QMessageBox::Discard, false, false, false, true},
        {"Save, unnamed, dialog cancelled", false, QMessageBox::Save, false, false, false, false},
        {"Save, unnamed, name chosen", false, QMessageBox::Save, true, false, true, true},
        {"Save, named", true, QMessageBox::Save, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString current = folder_.Path("current.qor");
        const QString chosen = folder_.Path("chosen.qor");
        // A file left by an earlier case could be taken for a write of this one, and an existing
        // chosen.qor would also bring up the replace question, for which no answer is queued.
        QFile::remove(current);
        QFile::remove(chosen);
        ShowText("unsaved work\r\n");
        MainForm->Session.FileModified = true;
        MainForm->Session.FileNamed = c.named;
        MainForm->Session.CurrentFileName = QFile::encodeName(current).toStdString();

        ModalDriver driver;
        MessageBoxSeen ask;
        driver.Then(Press(c.answer, &ask));
        // The queue follows the path through the command: the question, then the name dialog if an
        // unnamed story is to be saved, then the open dialog if the command gets that far. A step
        // left over shows up in Pending() below.
        if (c.answer == QMessageBox::Save && !c.named)
            driver.Then(ChooseFile(c.chooseSaveName ? chosen : QString()));
        if (c.openDialogFollows)
            driver.Then(ChooseFile(QString())); // then cancel the open dialog
        main_->Open1->trigger();

        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(ask.caption, "Open File");
        EXPECT_EQ(ask.text, "Current file unsaved! Save?");
        EXPECT_EQ(ask.icon, QMessageBox::Warning);
        // ReadBytes gives an empty string for a file that does not exist, so "" means here that
        // nothing was saved.
        EXPECT_EQ(ReadBytes(current), c.savedToCurrent ? "unsaved work\r\n" : "");
        EXPECT_EQ(ReadBytes(chosen), c.savedToChosen ? "unsaved work\r\n" : "");
        // Saved, or still unsaved as the open dialog was cancelled.
        EXPECT_EQ(MainForm->Session.FileModified, !(c.savedToCurrent || c.savedToChosen));
        // The path in the session was set in every case, even for an unnamed story, so the flag is
        // what tells whether the story has a file of its own.
        EXPECT_EQ(MainForm->Session.FileNamed, c.named || c.savedToChosen);
        EXPECT_EQ(edit_->Text(), "unsaved work\r\n");
    }
    (void)other;
}

// A file that cannot be read changes nothing: not the text, not the name (so the
// next Save still writes the story's own file), not the modified flag.
TEST_F(FileCommandsTest, AnOpenThatFailsChangesNothing) {
    const QString story = WriteStory("mine.qor", "My story");
    // A folder whose name ends like a story's: the extension alone must not be enough for it to be
    // opened.
    QDir().mkpath(folder_.Path("a folder.qor"));
    struct Case {
        const char* name;
        QString path;
        bool drop;
    };
    const Case cases[] = {
        {"typo in the open dialog", folder_.Path("mien.qor"), false},
        {"a folder dropped", folder_.Path("a folder.qor"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalDriver driver;
        // Each pass starts from the story opened from disk. The second pass reads what the first
        // one saved, so it begins with one "unsaved line" and ends with two; the text to compare
        // with is therefore taken anew each time.
        driver.Then(ChooseFile(story));
        main_->Open1->trigger();
        ASSERT_EQ(driver.Pending(), 0u);
        edit_->InsertLine(19, "unsaved line");
        const std::string text = edit_->Text();
        ASSERT_TRUE(MainForm->Session.FileModified);

        MessageBoxSeen error;
        // Discard is answered before the file turns out to be unreadable. The old text must
        // survive even so, which means that the new file has to be read before the story on screen
        // is given up.
        driver.Then(Press(QMessageBox::Discard));
        // A drop already brings its path along, so no file dialog may be queued for it.
        if (!c.drop)
            driver.Then(ChooseFile(c.path));
        driver.Then(Press(QMessageBox::Ok, &error));
        if (c.drop)
            main_->RunFormCommand(
                [&] { main_->OpenDroppedFile(QFile::encodeName(c.path).toStdString()); });
        else
            main_->Open1->trigger();
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(error.caption, "QOR Editor");
        EXPECT_TRUE(error.text.contains(QFileInfo(c.path).fileName())) << error.text.toStdString();
        EXPECT_EQ(edit_->Text(), text);
        EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(story).toStdString());
        EXPECT_TRUE(MainForm->Session.FileNamed);
        EXPECT_TRUE(MainForm->Session.FileModified);
        EXPECT_TRUE(main_->isWindowModified());

        // Proves that the session still points to the story's own file. It also leaves the story
        // unmodified, so that the next pass can open it without a question.
        main_->Save1->trigger();
        EXPECT_EQ(ReadBytes(story), text);
        // isFile() suits both cases: it is false for the name that was never created and for the
        // folder, which does still exist.
        EXPECT_FALSE(QFileInfo(c.path).isFile());
    }
}

TEST_F(FileCommandsTest, AHeaderThatCannotBeReadShowsTheLinesUnnamedAndSaysWhy) {
    const QString kept = WriteStory("kept.qor", "Kept");
    const QString path = folder_.Path("notes.qor");
    const std::string notes = "shopping list\r\n<BODY>\r\nmilk\r\n";
    WriteBytes(path, notes);
    ModalDriver driver;
    // A named story is opened first so that there is a name to lose. If it outlived the next open,
    // Save would write the shopping list over kept.qor.
    driver.Then(ChooseFile(kept));
    main_->Open1->trigger();
    ASSERT_TRUE(MainForm->Session.FileNamed);

    MessageBoxSeen error;
    driver.Then(ChooseFile(path));
    // Unlike a file that cannot be read at all, this one is still shown: the message explains why,
    // the lines replace the old story, and the name is dropped.
    driver.Then(Press(QMessageBox::Ok, &error));
    main_->Open1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(error.caption, "Open File");
    EXPECT_TRUE(error.text.contains("Invalid File Type!")) << error.text.toStdString();
    EXPECT_TRUE(error.text.contains("notes.qor")) << error.text.toStdString();
    EXPECT_TRUE(error.text.contains("unnamed and unchanged")) << error.text.toStdString();
    EXPECT_EQ(edit_->Text(), notes);
    // "shopping list" and its CR LF take 15 bytes, so offset 15 is the "<" of "<BODY>".
    EXPECT_FALSE(IsColoured(15)); // "<BODY>" was not coloured
    EXPECT_FALSE(MainForm->Session.FileNamed);
    EXPECT_TRUE(MainForm->Session.CurrentFileName.empty());
    EXPECT_FALSE(MainForm->Session.FileModified);

    // Unnamed, so a later Save asks for a name and writes neither file.
    edit_->InsertLine(3, "eggs");
    QString title;
    driver.Then(ChooseFile(QString(), &title));
    main_->Save1->trigger();
    EXPECT_EQ(title, "Save QOR-File");
    EXPECT_EQ(ReadBytes(path), notes);
    EXPECT_EQ(ReadBytes(kept).find("eggs"), std::string::npos);
}

// Saving writes CR LF after every line and no byte-order mark: a file opened
// otherwise is unsaved from the start, and the status bar says what will change.
TEST_F(FileCommandsTest, OpeningAFileThatSavingWouldChangeMarksItModified) {
    WriteStory("model.qor", "Body");
    const std::string model = ReadBytes(folder_.Path("model.qor"));
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = model;
        // The search goes on behind the inserted text, so a replacement that contained the
        // searched text would not be found again and replaced without end.
        for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
            text.replace(at, from.size(), to);
        return text;
    };
    // An empty told means that the file already has the form in which it would be saved. It then
    // expects no message and an unmodified story, so one field drives both checks.
    struct Case {
        const char* name;
        std::string bytes;
        bool converted; // answers the UTF-8 offer with Yes
        QString told;
    };
    // All five cases differ from the model in their bytes but must give the same text in the
    // editor. The fourth cuts off the last two bytes, the final CR LF. The last one starts with a
    // byte-order mark, which brings up the UTF-8 offer as well.
    const Case cases[] = {
        {"CR LF", model, false, {}},
        {"LF", replaced("\r\n", "\n"), false, "LF line ends will be saved as CR LF."},
        {"CR", replaced("\r\n", "\r"), false, "CR line ends will be saved as CR LF."},
        {"no final line end", model.substr(0, model.size() - 2), false,
         "A line end will be added after the last line."},
        {"byte-order mark", "\xEF\xBB\xBF" + model, true,
         "The UTF-8 byte-order mark will not be saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder_.Path("opened.qor");
        WriteBytes(path, c.bytes);
        // A message left by the previous case could otherwise pass for this one's, or spoil the
        // case that expects none.
        main_->statusBar()->clearMessage();
        ModalDriver driver;
        driver.Then(ChooseFile(path));
        if (c.converted)
            driver.Then(Press(QMessageBox::Yes));
        main_->Open1->trigger();
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(edit_->Text(), model);
        EXPECT_EQ(MainForm->Session.FileModified, !c.told.isEmpty());
        EXPECT_EQ(main_->isWindowModified(), MainForm->Session.FileModified);
        if (c.told.isEmpty())
            EXPECT_TRUE(main_->statusBar()->currentMessage().isEmpty());
        else
            EXPECT_TRUE(main_->statusBar()->currentMessage().contains(c.told))
                << main_->statusBar()->currentMessage().toStdString();
        main_->SetStoryModified(false); // no question before the next case
    }
}

TEST_F(FileCommandsTest, OpenOffersToConvertAStorySavedAsUtf8) {
    // The editor's own story, then saved by another editor as UTF-8.
    WriteStory("latin.qor", "\xA7SELECT Caf\xE9 \x80");
    std::string utf8;
    for (const char ch : ReadBytes(folder_.Path("latin.qor"))) {
        // Plain char may be signed, and 0xE9 would then be negative and fail both comparisons
        // below.
        const auto byte = static_cast<unsigned char>(ch);
        // Codes from 0xA0 up become two bytes: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
        // The euro sign, 0x80 in the story, needs its own branch because its Unicode number is
        // U+20AC and takes three bytes. The arrow is added there as a character that the story's
        // single-byte encoding does not have.
        if (byte == 0x80)
            utf8 += "\xE2\x82\xAC \xE2\x86\x92"; // the euro sign, and an arrow
        else if (byte >= 0xA0)
            utf8 += {static_cast<char>(0xC0 | byte >> 6), static_cast<char>(0x80 | (byte & 0x3F))};
        else
            utf8 += ch;
    }
    const QString path = folder_.Path("utf8.qor");
    WriteBytes(path, utf8);

    for (const bool convert : {true, false}) {
        SCOPED_TRACE(convert);
        // The first pass ends with a modified story. ShowText leaves an unmodified one, so the
        // second pass gets no question about unsaved work.
        ShowText("welcome\r\n");
        ModalDriver driver;
        MessageBoxSeen offer;
        driver.Then(ChooseFile(path));
        driver.Then(Press(convert ? QMessageBox::Yes : QMessageBox::No, &offer));
        main_->Open1->trigger();
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(offer.caption, "Open File");
        EXPECT_TRUE(offer.text.contains("UTF-8")) << offer.text.toStdString();
        // The offer names the characters that would be lost. The arrow is one of them; the euro
        // sign is not, as it can be kept as 0x80.
        EXPECT_TRUE(offer.text.contains(QString::fromUtf8("\u2192")));
        EXPECT_FALSE(offer.text.contains(QString::fromUtf8("\u20AC")));
        // After Yes the arrow has become "?" and the other characters are single bytes again.
        // After No the bytes of the file are shown as they are, so the section sign takes up two
        // characters and the euro sign three.
        EXPECT_EQ(edit_->Line(19), convert ? "\xA7SELECT Caf\xE9 \x80 ?"
                                           : "\xC2\xA7SELECT Caf\xC3\xA9 "
                                             "\xE2\x82\xAC \xE2\x86\x92");
        EXPECT_EQ(MainForm->Session.FileModified,
                  convert); // converted text is not what the file holds
        EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(path).toStdString());
    }
}

// The modified mark follows the undo history's saved point, as in Kate.
TEST_F(FileCommandsTest, UndoBackToTheSavedTextLeavesTheStoryUnmodified) {
    const QString path = WriteStory("tale.qor", "Body");
    ModalDriver driver;
    driver.Then(ChooseFile(path));
    main_->Open1->trigger();
    ASSERT_FALSE(MainForm->Session.FileModified);

    edit_->SetSelStart(edit_->Text().find("Body"));
    edit_->SetSelLength(0);
    // Typed as real key presses, so the change enters the undo history like a user's edit and the
    // undo below has a step to take back.
    QTest::keyClicks(edit_, "x");
    EXPECT_TRUE(MainForm->Session.FileModified);
    EXPECT_TRUE(main_->isWindowModified());
    edit_->undo();
    // The unmodified mark is justified here by the contents: after the undo the editor holds
    // exactly what is on disk.
    EXPECT_EQ(ReadBytes(path), edit_->Text());
    EXPECT_FALSE(MainForm->Session.FileModified);
    EXPECT_FALSE(main_->isWindowModified()); // the title loses its "*"
    edit_->redo();
    EXPECT_TRUE(MainForm->Session.FileModified);

    // Saved with the "x": that is the saved point now, in both directions.
    main_->Save1->trigger();
    EXPECT_FALSE(MainForm->Session.FileModified);
    edit_->undo();
    EXPECT_TRUE(MainForm->Session.FileModified);
    EXPECT_TRUE(main_->isWindowModified());
    edit_->redo();
    EXPECT_FALSE(MainForm->Session.FileModified);
    EXPECT_FALSE(main_->isWindowModified());
}

// A story given on the command line takes the way of File > Open.
TEST_F(FileCommandsTest, TheCommandLineStoryIsOfferedTheUtf8ConversionAndListed) {
    WriteBytes(folder_.Path("QOREditor.ini"), "[Editor]\r\nBGColor=000000\r\n");
    WriteStory("latin.qor", "Caf\xE9");
    std::string utf8 = ReadBytes(folder_.Path("latin.qor"));
    // Exchanges the four bytes of the word for its five bytes in UTF-8, leaving the rest of the
    // story as the editor wrote it.
    utf8.replace(utf8.find("Caf\xE9"), 4, "Caf\xC3\xA9");
    const QString path = folder_.Path("utf8.qor");
    WriteBytes(path, utf8);
    // Must be set before StartUp, which reads the story to open from here. The box that comes up
    // during the start is answered by the steps passed to StartUp.
    main_->ParamStrings = {path};
    MessageBoxSeen offer;
    StartUp({Press(QMessageBox::Yes, &offer)});
    EXPECT_EQ(offer.caption, "Open File");
    EXPECT_TRUE(offer.text.contains("UTF-8")) << offer.text.toStdString();
    EXPECT_EQ(edit_->Line(19), "Caf\xE9");
    EXPECT_TRUE(MainForm->Session.FileNamed);
    EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(path).toStdString());
    EXPECT_TRUE(MainForm->Session.FileModified); // converted: not what the file holds
    // The list holds the absolute form of the path, and just one entry: opening at the start must
    // not list the story twice.
    EXPECT_EQ(main_->RecentFiles().Paths(),
              std::vector<std::string>{AbsoluteStoryPath(QFile::encodeName(path).toStdString())});
}

// Opens the FIFO for writing whenever a reader waits on it, so that an editor
// that tried to read it fails the test instead of hanging it.
class FifoUnblocker {
public:
    // Opening a FIFO for writing with O_NONBLOCK fails at once while nobody has it open for
    // reading, so a successful open means that a reader is there. That open also releases a reader
    // blocked in its own open, and the close right after it gives the reader an end of file.
    explicit FifoUnblocker(std::string path)
        : path_(std::move(path)), thread_([this] {
              while (!done_) {
                  const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd >= 0) {
                      readerWaited_ = true;
                      ::close(fd);
                  }
                  // Keeps the loop from taking a whole processor. A blocked reader is still there
                  // at the next round, so it waits about 20 ms at most before it is released.
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~FifoUnblocker() {
        // The flag must be set before the join, or the loop would never end. The join itself is
        // needed because destroying a thread that is still joinable ends the program.
        done_ = true;
        thread_.join();
    }
    bool ReaderWaited() const { return readerWaited_; }

private:
    std::string path_;
    // Written by one thread and read by the other, as is readerWaited_, so both have to be atomic.
    std::atomic<bool> done_{false};
    std::atomic<bool> readerWaited_{false};
    // Must stay the last member. Members are initialised in the order of their declaration, and
    // the thread uses the path and both flags as soon as it starts.
    std::thread thread_;
};

TEST_F(FileCommandsTest, AFifoIsRefusedWithoutWaitingAndChangesNothing) {
    const QString story = WriteStory("mine.qor", "My story");
    const QString fifo = folder_.Path("pipe.qor");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ModalDriver driver;
    driver.Then(ChooseFile(story));
    main_->Open1->trigger();
    edit_->InsertLine(19, "unsaved");
    const std::string text = edit_->Text();

    FifoUnblocker unblocker(QFile::encodeName(fifo).toStdString());
    // Both passes work on the same unsaved text, with no reopening in between. The first refusal
    // must leave the story modified, or the Discard queued for the second would find no question
    // to answer.
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "dropped" : "open dialog");
        MessageBoxSeen error;
        driver.Then(Press(QMessageBox::Discard));
        if (!drop)
            driver.Then(ChooseFile(fifo));
        driver.Then(Press(QMessageBox::Ok, &error));
        if (drop)
            main_->RunFormCommand(
                [&] { main_->OpenDroppedFile(QFile::encodeName(fifo).toStdString()); });
        else
            main_->Open1->trigger();
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(error.caption, "QOR Editor");
        EXPECT_TRUE(error.text.contains("pipe.qor")) << error.text.toStdString();
        EXPECT_EQ(edit_->Text(), text);
        EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(story).toStdString());
        EXPECT_TRUE(MainForm->Session.FileModified);
    }
    // Checked after both ways of opening: the refusal must come from looking at the kind of file,
    // not from a read that happened to be released.
    EXPECT_FALSE(unblocker.ReaderWaited());
}

TEST_F(FileCommandsTest, OpeningAStoryRemovesWhatAKilledSaveOfItLeftBehind) {
    const QString story = WriteStory("mine.qor", "My story");
    const QString stale = folder_.Path("mine.qor.Ab3xYz");  // a save killed while writing
    const QString other = folder_.Path("other.qor.Ab3xYz"); // another story's
    // "backup" has six characters, just like "Ab3xYz", so the length of the ending alone must not
    // decide which file is removed.
    const QString backup = folder_.Path("mine.qor.backup"); // the author's own file
    for (const QString& path : {stale, other, backup})
        WriteBytes(path, "half a story");

    ModalDriver driver;
    driver.Then(ChooseFile(story));
    main_->Open1->trigger();
    ASSERT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(story).toStdString());
    // One file goes and two stay: the cleaning up must match both the name of the opened story and
    // the form of the ending.
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(backup));
}

} // namespace
} // namespace qor::test
