// Save of a named story whose file changed under the editor after it was opened:
// the file vanished, was made read-only or unreadable, its folder became read-only, or the
// disk filled up. A save that cannot be done must say so, leave the old file as it
// was and keep the story in the editor, still unsaved.
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFileDevice>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace qor::test {
namespace {

const QFileDevice::Permissions ReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions FolderOpen = ReadWrite | QFileDevice::ExeOwner;

enum class Mishap { Vanished, ReadOnly, Unreadable, FolderReadOnly, DiskFull };

struct MishapCase {
    const char* name;
    Mishap mishap;
    bool permissionBased; // root writes anyway: such a case cannot fail as root
};

const MishapCase MishapCases[] = {
    {"Vanished", Mishap::Vanished, false},    {"ReadOnly", Mishap::ReadOnly, true},
    {"Unreadable", Mishap::Unreadable, true}, {"FolderReadOnly", Mishap::FolderReadOnly, true},
    {"DiskFull", Mishap::DiskFull, false},
};

void PrintTo(const MishapCase& c, std::ostream* out) {
    *out << c.name;
}

class BadStoryFileTest : public MainWindowTest, public ::testing::WithParamInterface<MishapCase> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QDir().mkpath(folder_.Path("stories"));
    }
    void TearDown() override {
        // Whatever the case did, the temporary folder must be removable again.
        QFile::setPermissions(folder_.Path("stories"), FolderOpen);
        QFile::setPermissions(StoryPath(), ReadWrite);
        MainWindowTest::TearDown();
    }
    QString StoryPath() const { return folder_.Path("stories/story.qor"); }
    QStringList StoriesFolder() const {
        return QDir(folder_.Path("stories"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // A story as the editor writes it, opened with File > Open (so it has a name),
    // then changed by a new body line.
    void OpenAndChangeAStory() {
        EditorRTF->NewDocument();
        edit_->InsertLine(edit_->LineCount() - 1, "The door creaks open.");
        edit_->InsertLine(edit_->LineCount() - 1, "\"Who is there?\" (a whisper)");
        WriteBytes(StoryPath(), edit_->Text());
        ShowText("welcome\r\n");

        ModalDriver driver;
        driver.Then(ChooseFile(StoryPath()));
        main_->Open1->trigger();
        ASSERT_EQ(driver.Pending(), 0u);
        ASSERT_TRUE(MainForm->Session.FileNamed);
        edit_->InsertLine(edit_->LineCount() - 1, "A cold wind \xA7$1blows\xA7%.");
        ASSERT_TRUE(MainForm->Session.FileModified);
    }

    void Befall(Mishap mishap) {
        switch (mishap) {
        case Mishap::Vanished:
            ASSERT_TRUE(QFile::remove(StoryPath()));
            break;
        case Mishap::ReadOnly:
            ASSERT_TRUE(QFile::setPermissions(StoryPath(), QFileDevice::ReadOwner));
            break;
        case Mishap::Unreadable:
            ASSERT_TRUE(QFile::setPermissions(StoryPath(), {}));
            break;
        case Mishap::FolderReadOnly:
            ASSERT_TRUE(QFile::setPermissions(folder_.Path("stories"),
                                              QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            break;
        case Mishap::DiskFull:
            break; // only while saving, see SaveNamedStory
        }
    }

    // File > Save, answering an error box if one comes.
    void SaveNamedStory(Mishap mishap, MessageBoxSeen& error) {
        ModalDriver driver;
        if (mishap != Mishap::Vanished)
            driver.Then(Press(QMessageBox::Ok, &error));
        {
            std::optional<FileSizeLimit> fullDisk;
            if (mishap == Mishap::DiskFull)
                fullDisk.emplace(64); // well below the size of the story
            main_->Save1->trigger();
        }
        EXPECT_EQ(driver.Pending(), 0u);
    }
};

TEST_P(BadStoryFileTest, SaveAfterTheFileChangedUnderTheEditor) {
    const MishapCase& c = GetParam();
    if (c.permissionBased && geteuid() == 0)
        GTEST_SKIP() << "running as root, which may write whatever the permissions say";

    ASSERT_NO_FATAL_FAILURE(OpenAndChangeAStory());
    const std::string oldBytes = ReadBytes(StoryPath());
    const std::string story = edit_->Text();
    const std::string name = MainForm->Session.CurrentFileName;
    ASSERT_NE(oldBytes, story);

    ASSERT_NO_FATAL_FAILURE(Befall(c.mishap));
    MessageBoxSeen error;
    SaveNamedStory(c.mishap, error);
    QFile::setPermissions(folder_.Path("stories"), FolderOpen);
    QFile::setPermissions(StoryPath(), ReadWrite);

    EXPECT_EQ(edit_->Text(), story);
    EXPECT_EQ(MainForm->Session.CurrentFileName, name);
    EXPECT_TRUE(MainForm->Session.FileNamed);
    EXPECT_EQ(StoriesFolder(), QStringList{"story.qor"}); // no temporary file left behind

    if (c.mishap == Mishap::Vanished) {
        // The user asked to save: the file is simply written again.
        EXPECT_TRUE(error.caption.isEmpty()) << error.text.toStdString();
        EXPECT_EQ(ReadBytes(StoryPath()), story);
        EXPECT_FALSE(MainForm->Session.FileModified);
        return;
    }

    EXPECT_EQ(error.caption, "QOR Editor");
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttons, QMessageBox::Ok);
    EXPECT_TRUE(error.text.contains(QFile::decodeName(QByteArray::fromStdString(name))))
        << error.text.toStdString();
    EXPECT_EQ(ReadBytes(StoryPath()), oldBytes);
    EXPECT_TRUE(MainForm->Session.FileModified);

    // The story is still all there: Save to another place writes every line.
    const QString elsewhere = folder_.Path("elsewhere.qor");
    ModalDriver driver;
    driver.Then(ChooseFile(elsewhere));
    main_->Saveto1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(ReadBytes(elsewhere), story);
    EXPECT_FALSE(MainForm->Session.FileModified);
}

INSTANTIATE_TEST_SUITE_P(Mishaps, BadStoryFileTest, ::testing::ValuesIn(MishapCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace qor::test
