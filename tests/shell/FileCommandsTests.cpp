// File menu: New, Open, Save, Save to, with their questions and dialogs.
#include "MainWindowFixture.h"

#include <QAction>
#include <QFileInfo>

namespace qor::test {
namespace {

class FileCommandsTest : public MainWindowTest {
protected:
    // A story as the editor writes it, with one body line, saved in the folder.
    QString WriteStory(const QString& name, const std::string& bodyLine) {
        EditorRTF->NewDocument();
        edit_->InsertLine(edit_->LineCount() - 1, bodyLine);
        const QString path = folder_.Path(name);
        WriteBytes(path, edit_->Text());
        FileModified = false;
        return path;
    }
};

TEST_F(FileCommandsTest, FileDialogsHaveTheirTitlesAndFilter) {
    EXPECT_EQ(main_->OpenDialog1->windowTitle(), "Open QOR-File");
    EXPECT_EQ(main_->SaveDialog1->windowTitle(), "Save QOR-File");
    for (QFileDialog* d : {main_->OpenDialog1, main_->SaveDialog1}) {
        EXPECT_EQ(d->nameFilters(), QStringList{"QOR-Files (*.qor)"});
        EXPECT_TRUE(d->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(d->defaultSuffix().isEmpty());
    }
}

TEST_F(FileCommandsTest, NewAsksAndOnlyYesStartsANewStory) {
    ShowText("keep me\r\n");
    ModalDriver driver;
    MessageBoxSeen seen;
    driver.Then(Press(QMessageBox::No, &seen));
    main_->New1->trigger();
    EXPECT_EQ(seen.caption, "Confirm");
    EXPECT_EQ(seen.text, "Are you sure to delete all?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(edit_->Text(), "keep me\r\n");

    driver.Then(Press(QMessageBox::Yes));
    main_->New1->trigger();
    EXPECT_EQ(edit_->LineCount(), 20);
    EXPECT_EQ(edit_->Line(19), "<END>");
    EXPECT_TRUE(FileModified);
    EXPECT_FALSE(FileNamed);
}

TEST_F(FileCommandsTest, SaveWithoutANameAsksForOneAndCancelChangesNothing) {
    ShowText("story\r\n");
    FileModified = true;
    ModalDriver driver;
    QString title;
    driver.Then(ChooseFile(QString(), &title));
    main_->Save1->trigger();
    EXPECT_EQ(title, "Save QOR-File");
    EXPECT_TRUE(FileModified);
    EXPECT_FALSE(FileNamed);
    EXPECT_TRUE(CurrentFileName.empty());
    EXPECT_TRUE(QDir(folder_.Path("")).entryList(QDir::Files).isEmpty());
}

TEST_F(FileCommandsTest, SaveToWritesExactlyTheTypedNameAndReplacesWithoutAsking) {
    const QString path = folder_.Path("mystory"); // no extension added
    WriteBytes(path, "old contents");
    ShowText("line one\r\n\xA7SELECT x\r\n");
    FileModified = true;
    ModalDriver driver;
    driver.Then(ChooseFile(path));
    main_->Saveto1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(ReadBytes(path), "line one\r\n\xA7SELECT x\r\n");
    EXPECT_FALSE(QFileInfo::exists(path + ".qor"));
    EXPECT_TRUE(FileNamed);
    EXPECT_FALSE(FileModified);
    EXPECT_EQ(CurrentFileName, folder_.PathBytes("mystory"));

    // Now named: Save writes without a dialog.
    edit_->InsertLine(0, "first");
    main_->Save1->trigger();
    EXPECT_EQ(ReadBytes(path), "first\r\nline one\r\n\xA7SELECT x\r\n");
    EXPECT_FALSE(FileModified);
}

TEST_F(FileCommandsTest, AFailedSaveKeepsTheStoryModified) {
    ShowText("precious\r\n");
    FileModified = true;
    const QString path = folder_.Path("missing-folder/story.qor");
    ModalDriver driver;
    MessageBoxSeen error;
    driver.Then(ChooseFile(path));
    driver.Then(Press(QMessageBox::Ok, &error));
    main_->Saveto1->trigger();
    EXPECT_EQ(error.caption, "QOR Editor");
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_TRUE(error.text.contains("story.qor")) << error.text.toStdString();
    EXPECT_TRUE(FileModified);
    EXPECT_FALSE(FileNamed);
    EXPECT_EQ(CurrentFileName, QFile::encodeName(path).toStdString());

    // And with a name already chosen.
    FileNamed = true;
    driver.Then(Press(QMessageBox::Ok));
    main_->Save1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_TRUE(FileModified);
}

TEST_F(FileCommandsTest, OpenOfAnUnmodifiedStoryShowsTheDialogAtOnce) {
    const QString path = WriteStory("a.qor", "Once upon a time");
    ShowText("welcome\r\n");
    ModalDriver driver;
    QString title;
    driver.Then(ChooseFile(path, &title));
    main_->Open1->trigger();
    EXPECT_EQ(driver.Seen(), QStringList{"Open QOR-File"});
    EXPECT_EQ(edit_->Line(19), "Once upon a time");
    EXPECT_TRUE(FileNamed);
    EXPECT_EQ(CurrentFileName, QFile::encodeName(path).toStdString());
    EXPECT_TRUE(FileModified); // the header rewrite after loading changes lines
}

TEST_F(FileCommandsTest, OpenOfAModifiedStoryAsksFirst) {
    const QString other = WriteStory("other.qor", "Other story");
    struct Case {
        const char* name;
        bool named;
        QMessageBox::StandardButton answer;
        bool chooseSaveName;
        bool savedToCurrent;
        bool savedToChosen;
    };
    const Case cases[] = {
        {"No saves nothing", false, QMessageBox::No, false, false, false},
        {"Yes, unnamed, dialog cancelled", false, QMessageBox::Yes, false, false, false},
        {"Yes, unnamed, name chosen", false, QMessageBox::Yes, true, false, true},
        {"Yes, named", true, QMessageBox::Yes, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString current = folder_.Path("current.qor");
        const QString chosen = folder_.Path("chosen.qor");
        QFile::remove(current);
        QFile::remove(chosen);
        ShowText("unsaved work\r\n");
        FileModified = true;
        FileNamed = c.named;
        CurrentFileName = QFile::encodeName(current).toStdString();

        ModalDriver driver;
        MessageBoxSeen ask;
        driver.Then(Press(c.answer, &ask));
        if (c.answer == QMessageBox::Yes && !c.named)
            driver.Then(ChooseFile(c.chooseSaveName ? chosen : QString()));
        driver.Then(ChooseFile(QString())); // then cancel the open dialog
        main_->Open1->trigger();

        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(ask.caption, "Open File");
        EXPECT_EQ(ask.text, "Current file unsaved! Save?");
        EXPECT_EQ(ask.icon, QMessageBox::Warning);
        EXPECT_EQ(ReadBytes(current), c.savedToCurrent ? "unsaved work\r\n" : "");
        EXPECT_EQ(ReadBytes(chosen), c.savedToChosen ? "unsaved work\r\n" : "");
        EXPECT_TRUE(FileModified); // the open dialog was cancelled
        EXPECT_EQ(FileNamed, c.named);
    }
    (void)other;
}

TEST_F(FileCommandsTest, OpenOfANonStoryShowsTheErrorAndTheLinesUncoloured) {
    const QString path = folder_.Path("notes.qor");
    WriteBytes(path, "shopping list\r\n<BODY>\r\nmilk\r\n");
    ModalDriver driver;
    MessageBoxSeen error;
    driver.Then(ChooseFile(path));
    driver.Then(Press(QMessageBox::Ok, &error));
    main_->Open1->trigger();
    EXPECT_EQ(error.text, "Invalid File Type!");
    EXPECT_EQ(edit_->Text(), "shopping list\r\n<BODY>\r\nmilk\r\n");
    EXPECT_FALSE(IsColoured(15)); // "<BODY>" was not coloured
    EXPECT_TRUE(FileNamed);

    // A later Save writes the lines back to that file.
    edit_->InsertLine(3, "eggs");
    main_->Save1->trigger();
    EXPECT_EQ(ReadBytes(path), "shopping list\r\n<BODY>\r\nmilk\r\neggs\r\n");
}

TEST_F(FileCommandsTest, NewAfterOpenThenSaveReplacesTheOpenedFile) {
    const QString path = WriteStory("a.qor", "Old body");
    ModalDriver driver;
    driver.Then(ChooseFile(path));
    main_->Open1->trigger();
    FileModified = false;
    driver.Then(Press(QMessageBox::Yes));
    main_->New1->trigger();
    main_->Save1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(ReadBytes(path), edit_->Text());
    EXPECT_EQ(edit_->LineCount(), 20);
}

} // namespace
} // namespace qor::test
