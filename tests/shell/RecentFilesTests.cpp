// File > Recent: the stories last opened or saved, kept in the settings file.
#include "MainWindowFixture.h"
#include "shell/RecentFiles.h"
#include "widgets/Windows1252.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace qor::test {
namespace {

// Drives File > Recent through the real main window: stories are written to the test folder,
// opened or saved by command, and the list is read back from the menu's own actions. Each entry
// carries its full path as data, so most checks compare paths in menu order, newest first.
// Persistence is checked by closing the window, reading the settings file as bytes, then building
// the forms again and starting up. Message boxes are answered by steps queued on a ModalDriver
// before the command that raises them.
class RecentFilesTest : public MainWindowTest {
protected:
    QString Ini() const { return folder_.Path("QOREditor.ini"); }
    // A story saved in the folder, with one body line.
    QString Story(const QString& name, const std::string& line = "body") {
        // The first call builds the template in the editor itself and so replaces whatever text is
        // there; later calls only reuse the string and leave the editor alone.
        if (storyText_.empty()) {
            EditorRTF->NewDocument();
            storyText_ = edit_->Text();
            edit_->SetText({});
            // Building the template must not leave an unsaved story behind, or the next open could
            // stop at the save question.
            MainForm->Session.FileModified = false;
        }
        std::string text = storyText_;
        // Placed before the last end tag, the line closes the body, which is why tests find it at
        // LineCount() - 2. Without that tag insert would throw.
        text.insert(text.rfind("<END>"), line + "\r\n");
        const QString path = folder_.Path(name);
        WriteBytes(path, text);
        return path;
    }
    std::string storyText_; // a new story as the editor writes it
    void Open(const QString& path) {
        RunCommand([&] { main_->OpenDroppedFile(QFile::encodeName(path).toStdString()); });
    }
    // The entries of File > Recent as the user sees them when the menu opens.
    QList<QAction*> Entries() const {
        // The menu is never really opened here, so the signal is sent by hand; it lets the entries
        // catch up with files deleted since the last look.
        emit main_->Recent1->aboutToShow();
        QList<QAction*> shown = main_->Recent1->actions();
        // actions() returns hidden actions too. Only this copy of the list is thinned, not the
        // menu.
        shown.removeIf([](const QAction* entry) { return !entry->isVisible(); });
        return shown;
    }
    QStringList Listed() const {
        QStringList paths;
        for (QAction* entry : Entries())
            paths << entry->data().toString();
        return paths;
    }
    QAction* EntryFor(const QString& path) const {
        for (QAction* entry : Entries())
            if (entry->data().toString() == path)
                return entry;
        return nullptr;
    }
    void Restart() {
        // The old forms must go first: assigning straight away would build the new set while the
        // old one was still alive.
        forms_.reset();
        forms_ = std::make_unique<TApplicationForms>();
        // Both pointers still refer to the destroyed forms and have to be taken again.
        main_ = MainForm;
        edit_ = MainForm->RTFEdit;
    }
};

TEST_F(RecentFilesTest, TheSubmenuEndsTheFileMenuAfterASeparator) {
    const QList<QAction*> items = main_->File1->actions();
    // Stops the test here if there are fewer than nine actions, since items[8] is read below.
    ASSERT_GE(items.size(), 9);
    EXPECT_EQ(items[6], main_->Quit1);
    EXPECT_TRUE(items[7]->isSeparator());
    EXPECT_EQ(items[8], main_->Recent1->menuAction());
    EXPECT_EQ(main_->Recent1->title(), "&Recent");
    // Empty at first: one greyed line says so.
    const QList<QAction*> entries = Entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_FALSE(entries.front()->isEnabled());
}

TEST_F(RecentFilesTest, TheLatestEightComeFirstEachOnce) {
    std::vector<QString> stories;
    for (int i = 1; i <= 10; ++i)
        stories.push_back(Story(QStringLiteral("story%1.qor").arg(i)));
    for (const QString& story : stories)
        Open(story);
    QStringList expected;
    // Ten stories are opened, so index 9 (story10) leads and index 2 (story3) is eighth; story1
    // and story2 have dropped out.
    for (int i = 9; i >= 2; --i)
        expected << stories[static_cast<std::size_t>(i)];
    EXPECT_EQ(Listed(), expected);

    // Opened again, a story moves to the top rather than appearing twice.
    Open(stories[5]);
    // stories[5] moves from fifth place to first. The list still holds eight, so stories[2]
    // remains last and keeps number 8.
    expected.removeAll(stories[5]);
    expected.prepend(stories[5]);
    EXPECT_EQ(Listed(), expected);
    // Numbered access keys in the captions.
    EXPECT_EQ(Entries().front()->text(), "&1 " + stories[5]);
    EXPECT_EQ(Entries().back()->text(), "&8 " + stories[2]);
}

TEST_F(RecentFilesTest, SavedStoriesAreListedAndARelativeNameIsMadeWhole) {
    ShowText("QOR 4,0\r\n<BODY>\r\nnew\r\n<END>\r\n");
    MainForm->Session.FileModified = true;
    const QString saved = folder_.Path("saved.qor");
    {
        ModalDriver driver;
        driver.Then(ChooseFile(saved));
        main_->Saveto1->trigger();
        // Nothing pending means the file dialog did appear and took its queued answer.
        EXPECT_EQ(driver.Pending(), 0u);
    }
    EXPECT_EQ(Listed(), QStringList{saved});

    Story("relative.qor");
    // The bare name is looked up in the current directory, yet the entry must hold the full path.
    Open(QStringLiteral("relative.qor"));
    EXPECT_EQ(Listed(), (QStringList{folder_.Path("relative.qor"), saved}));
    // Saving the story already on top must neither add a second entry nor bring back the relative
    // name.
    main_->Save1->trigger();
    EXPECT_EQ(Listed(), (QStringList{folder_.Path("relative.qor"), saved}));
}

TEST_F(RecentFilesTest, ChoosingAnEntryOpensItAsOpenDoes) {
    const QString first = Story("first.qor", "first body");
    const QString second = Story("second.qor", "second body");
    Open(first);
    Open(second);
    // A modified story is offered for saving first; Discard leaves its file alone.
    edit_->InsertLine(2, "changed");
    // The save question depends on this flag; without it the queued Discard would have nothing to
    // answer.
    ASSERT_TRUE(MainForm->Session.FileModified);
    ModalDriver driver;
    MessageBoxSeen seen;
    driver.Then(Press(QMessageBox::Discard, &seen));
    EntryFor(first)->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(seen.caption, "Open File");
    EXPECT_EQ(seen.text, "Current file unsaved! Save?");
    EXPECT_EQ(edit_->Line(edit_->LineCount() - 2), "first body");
    EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(first).toStdString());
    EXPECT_TRUE(MainForm->Session.FileNamed);
    EXPECT_EQ(ReadBytes(second).find("changed"), std::string::npos);
    EXPECT_EQ(Listed(), (QStringList{first, second}));

    // Save saves it to its file before the other opens.
    edit_->InsertLine(2, "kept");
    driver.Then(Press(QMessageBox::Save));
    EntryFor(second)->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_NE(ReadBytes(first).find("kept"), std::string::npos);
    EXPECT_EQ(edit_->Line(edit_->LineCount() - 2), "second body");
    EXPECT_EQ(Listed(), (QStringList{second, first}));
}

TEST_F(RecentFilesTest, AStoryNoLongerThereIsGreyedAndLeavesTheListWhenChosen) {
    const QString kept = Story("kept.qor");
    const QString gone = Story("gone.qor");
    const QString deleted = Story("deleted.qor");
    Open(deleted);
    Open(kept);
    Open(gone);
    // Set so that a save question, if one were wrongly asked, would use up the only queued answer
    // and fail the checks on the box.
    MainForm->Session.FileModified = true;
    QFile::remove(deleted);
    EXPECT_TRUE(EntryFor(kept)->isEnabled());
    EXPECT_FALSE(EntryFor(deleted)->isEnabled());

    // Deleted while the menu shows it, then chosen: the user is told, nothing is
    // asked about the modified story, and the entry goes.
    QAction* entry = EntryFor(gone);
    // The entry is fetched before the file goes, because another EntryFor would refresh the menu
    // and grey it.
    ASSERT_TRUE(entry->isEnabled());
    QFile::remove(gone);
    ModalDriver driver;
    MessageBoxSeen seen;
    driver.Then(Press(QMessageBox::Ok, &seen));
    entry->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(seen.caption, "Open File");
    // The save question has the caption "Open File" as well, so it is the path and the icon that
    // identify this warning.
    EXPECT_TRUE(seen.text.contains(gone)) << seen.text.toStdString();
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    // Only the chosen entry goes; the other missing story stays listed, greyed.
    EXPECT_EQ(Listed(), (QStringList{kept, deleted}));
    EXPECT_TRUE(MainForm->Session.FileModified);
}

// An entry that is there but cannot be read (here a folder now holds its name)
// says why and changes nothing: the next Save writes the story's own file, not
// the entry's.
TEST_F(RecentFilesTest, AnEntryThatCannotBeReadChangesNothing) {
    const QString mine = Story("mine.qor", "mine");
    const QString other = Story("other.qor", "other");
    Open(other);
    Open(mine);
    edit_->InsertLine(2, "unsaved");
    const std::string text = edit_->Text();
    // Taken while the file still exists. The folder made below keeps the name present, so the
    // failure comes from reading, not from a missing path.
    QAction* entry = EntryFor(other);
    ASSERT_TRUE(QFile::remove(other));
    ASSERT_TRUE(QDir().mkdir(other));

    ModalDriver driver;
    MessageBoxSeen error;
    // The steps are used in order: first the save question, then the read error.
    driver.Then(Press(QMessageBox::Discard));
    driver.Then(Press(QMessageBox::Ok, &error));
    entry->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(error.caption, "QOR Editor");
    EXPECT_TRUE(error.text.contains(other)) << error.text.toStdString();
    // Discard was answered, but the unsaved line must survive because the other story never
    // loaded.
    EXPECT_EQ(edit_->Text(), text);
    EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(mine).toStdString());
    EXPECT_TRUE(MainForm->Session.FileModified);

    main_->Save1->trigger();
    EXPECT_EQ(ReadBytes(mine), text);
    EXPECT_TRUE(QFileInfo(other).isDir());
}

TEST_F(RecentFilesTest, TheListIsKeptAsWindows1252AndUnstorablePathsAreNotRemembered) {
    StartUp({Press(QMessageBox::Ok)});
    // What the first start wrote; the list is expected after these bytes, with the bytes
    // themselves unchanged.
    const std::string before = ReadBytes(Ini());
    const QString accented = Story(QStringLiteral("caf\u00E9.qor"));
    const QString plain = Story(QStringLiteral("plain.qor"));
    // These characters have no place in Windows-1252, so the story opens but is not listed.
    const QString foreign = Story(QStringLiteral("\u6545\u4E8B.qor"));
    Open(accented);
    Open(plain);
    Open(foreign);
    EXPECT_EQ(Listed(), (QStringList{plain, accented}));

    EXPECT_TRUE(main_->close()); // nothing unsaved: only the list is written
    const std::string written = ReadBytes(Ini());
    ASSERT_EQ(written.substr(0, before.size()), before);
    const std::string accentedBytes = EncodeWindows1252(accented);
    EXPECT_EQ(written.substr(before.size()), "[Recent]\r\nFile1=" + EncodeWindows1252(plain) +
                                                 "\r\nFile2=" + accentedBytes + "\r\n");
    // One byte, E9, stands for the accented letter; UTF-8 would have written C3 A9.
    EXPECT_NE(accentedBytes.find('\xE9'), std::string::npos);

    Restart();
    StartUp();
    EXPECT_EQ(Listed(), (QStringList{plain, accented}));
    EntryFor(accented)->trigger();
    EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(accented).toStdString());
    EXPECT_EQ(Listed(), (QStringList{accented, plain}));

    // A shorter list empties the keys it no longer needs.
    QAction* entry = EntryFor(plain);
    QFile::remove(plain);
    ModalDriver driver;
    driver.Then(Press(QMessageBox::Ok));
    entry->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_TRUE(main_->close());
    // File2 stays as a key with no value, and the next start must read it as no entry.
    EXPECT_EQ(ReadBytes(Ini()).substr(before.size()),
              "[Recent]\r\nFile1=" + accentedBytes + "\r\nFile2=\r\n");
    Restart();
    StartUp();
    EXPECT_EQ(Listed(), QStringList{accented});
}

TEST_F(RecentFilesTest, AStoredListIsReadWithoutDuplicatesOrGaps) {
    const QString a = Story("a.qor");
    const QString b = Story("b.qor");
    // File2 is a gap and File4 repeats File1: reading has to go on past the gap to reach b, then
    // skip the second a.
    WriteBytes(Ini(), "[Recent]\r\nFile1=" + EncodeWindows1252(a) + "\r\nFile2=\r\nFile3=" +
                          EncodeWindows1252(b) + "\r\nFile4=" + EncodeWindows1252(a) + "\r\n");
    StartUp();
    EXPECT_EQ(Listed(), (QStringList{a, b}));
}

} // namespace
} // namespace qor::test
