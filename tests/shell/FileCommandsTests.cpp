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
    for (QFileDialog* d : {main_->OpenDialog1, main_->SaveDialog1})
        EXPECT_EQ(d->nameFilters(), QStringList{"QOR-Files (*.qor)"});
    EXPECT_TRUE(main_->OpenDialog1->defaultSuffix().isEmpty());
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

TEST_F(FileCommandsTest, SaveToGivesATypedNameTheStoryExtension) {
    const QString path = folder_.Path("mystory");
    ShowText("line one\r\n\xA7SELECT x\r\n");
    FileModified = true;
    ModalDriver driver;
    driver.Then(ChooseFile(path));
    main_->Saveto1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(ReadBytes(path + ".qor"), "line one\r\n\xA7SELECT x\r\n");
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(FileNamed);
    EXPECT_FALSE(FileModified);
    EXPECT_EQ(CurrentFileName, folder_.PathBytes("mystory.qor"));

    // Now named: Save writes without a dialog.
    edit_->InsertLine(0, "first");
    main_->Save1->trigger();
    EXPECT_EQ(ReadBytes(path + ".qor"), "first\r\nline one\r\n\xA7SELECT x\r\n");
    EXPECT_FALSE(FileModified);
}

TEST_F(FileCommandsTest, SaveToKeepsAFileWhenTheReplaceQuestionIsDenied) {
    const QString path = folder_.Path("old.qor");
    WriteBytes(path, "old contents");
    ShowText("new story\r\n");
    FileModified = true;
    ModalDriver driver;
    MessageBoxSeen question;
    driver.Then(ChooseFile(path));
    driver.Then(Press(QMessageBox::No, &question));
    driver.Then(ChooseFile(QString())); // the dialog stays open: cancel it
    main_->Saveto1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_TRUE(question.text.contains("already exists")) << question.text.toStdString();
    EXPECT_EQ(ReadBytes(path), "old contents");
    EXPECT_TRUE(FileModified);
    EXPECT_FALSE(FileNamed);
}

TEST_F(FileCommandsTest, SaveToReplacesAFileWhenTheUserAgrees) {
    const QString path = folder_.Path("old.qor");
    WriteBytes(path, "old contents");
    ShowText("new story\r\n");
    FileModified = true;
    ModalDriver driver;
    driver.Then(ChooseFile(path));
    driver.Then(Press(QMessageBox::Yes));
    main_->Saveto1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(ReadBytes(path), "new story\r\n");
    EXPECT_TRUE(FileNamed);
    EXPECT_FALSE(FileModified);
}

TEST_F(FileCommandsTest, NewForgetsTheFileNameSoSaveAsksForOne) {
    const QString path = WriteStory("kept.qor", "Precious body");
    const std::string before = ReadBytes(path);
    ModalDriver driver;
    driver.Then(ChooseFile(path));
    main_->Open1->trigger();
    ASSERT_TRUE(FileNamed);

    driver.Then(Press(QMessageBox::Yes));
    main_->New1->trigger();
    EXPECT_FALSE(FileNamed);
    EXPECT_TRUE(CurrentFileName.empty());

    QString title;
    driver.Then(ChooseFile(QString(), &title));
    main_->Save1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(title, "Save QOR-File");
    EXPECT_EQ(ReadBytes(path), before);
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
    EXPECT_FALSE(FileModified); // a story as the editor writes it opens unchanged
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

TEST_F(FileCommandsTest, OpenOffersToConvertAStorySavedAsUtf8) {
    // The editor's own story, then saved by another editor as UTF-8.
    WriteStory("latin.qor", "\xA7SELECT Caf\xE9 \x80");
    std::string utf8;
    for (const char ch : ReadBytes(folder_.Path("latin.qor"))) {
        const auto byte = static_cast<unsigned char>(ch);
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
        ShowText("welcome\r\n");
        ModalDriver driver;
        MessageBoxSeen offer;
        driver.Then(ChooseFile(path));
        driver.Then(Press(convert ? QMessageBox::Yes : QMessageBox::No, &offer));
        main_->Open1->trigger();
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(offer.caption, "Open File");
        EXPECT_TRUE(offer.text.contains("UTF-8")) << offer.text.toStdString();
        EXPECT_TRUE(offer.text.contains(QString::fromUtf8("\u2192")));
        EXPECT_FALSE(offer.text.contains(QString::fromUtf8("\u20AC")));
        EXPECT_EQ(edit_->Line(19), convert ? "\xA7SELECT Caf\xE9 \x80 ?"
                                           : "\xC2\xA7SELECT Caf\xC3\xA9 "
                                             "\xE2\x82\xAC \xE2\x86\x92");
        EXPECT_EQ(FileModified, convert); // converted text is not what the file holds
        EXPECT_EQ(CurrentFileName, QFile::encodeName(path).toStdString());
    }
}

} // namespace
} // namespace qor::test
