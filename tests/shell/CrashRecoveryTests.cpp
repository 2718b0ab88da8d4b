// The copy of unsaved work that survives a crash.
#include "MainWindowFixture.h"
#include "shell/CrashRecovery.h"
#include "shell/ErrorDisplay.h"
#include "shell/SplashForm.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>

namespace qor::test {
namespace {

class CrashRecoveryTest : public MainWindowTest {
protected:
    QString Copy() const { return folder_.Path("QOREditor.recovery"); }
    void StartUpAnswering(QMessageBox::StandardButton answer, MessageBoxSeen* seen) {
        WriteBytes(folder_.Path("QOREditor.ini"), "[Editor]\r\nBGColor=000000\r\n");
        ModalDriver driver;
        driver.Then([](QWidget* w) { static_cast<TSplashForm*>(w)->Button1->click(); });
        driver.Then(Press(answer, seen));
        FirstRun = true;
        RunCommand([this] { main_->Timer1Timer(); });
        EXPECT_EQ(driver.Pending(), 0u);
    }
};

TEST_F(CrashRecoveryTest, ACopyIsWrittenOnlyWhileTheStoryIsModified) {
    std::string text = "QOR 4,0\r\nunsaved\r\n";
    bool modified = false;
    TCrashRecovery recovery([&] { return text; }, [&] { return modified; }, 60000);
    recovery.WriteIfModified();
    EXPECT_FALSE(recovery.Exists());
    modified = true;
    recovery.WriteIfModified();
    EXPECT_EQ(ReadBytes(Copy()), text);
    text += "more\r\n";
    recovery.WriteIfModified();
    EXPECT_EQ(recovery.Read(), text);
    recovery.Discard();
    EXPECT_FALSE(QFileInfo::exists(Copy()));
}

TEST_F(CrashRecoveryTest, YesRestoresTheWorkAsAModifiedStoryWithoutAName) {
    const std::string work =
        "QOR 4,0\r\n<TITLE>\r\nLost and found\r\n<BODY>\r\n$$Start\r\n<END>\r\n";
    WriteBytes(Copy(), work);
    MessageBoxSeen seen;
    StartUpAnswering(QMessageBox::Yes, &seen);
    EXPECT_EQ(seen.caption, "Recover");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(edit_->Text(), work);
    EXPECT_EQ(EditorRTF->Title, "Lost and found");
    EXPECT_TRUE(FileModified);
    EXPECT_FALSE(FileNamed);
    EXPECT_EQ(edit_->FontAt(27), EditorRTF->MarkerSpan.Font); // coloured

    // Saving it removes the copy.
    ModalDriver driver;
    driver.Then(ChooseFile(folder_.Path("found.qor")));
    main_->Save1->trigger();
    EXPECT_EQ(ReadBytes(folder_.Path("found.qor")), work);
    EXPECT_FALSE(QFileInfo::exists(Copy()));
}

TEST_F(CrashRecoveryTest, NoDeletesTheCopy) {
    WriteBytes(Copy(), "old work\r\n");
    const std::string welcome = edit_->Text();
    MessageBoxSeen seen;
    StartUpAnswering(QMessageBox::No, &seen);
    EXPECT_EQ(seen.caption, "Recover");
    EXPECT_FALSE(QFileInfo::exists(Copy()));
    EXPECT_EQ(edit_->Text(), welcome);
    EXPECT_FALSE(FileModified);
}

TEST_F(CrashRecoveryTest, ACleanCloseAndNewRemoveTheCopy) {
    WriteBytes(Copy(), "x\r\n");
    ModalDriver driver;
    driver.Then(Press(QMessageBox::Yes));
    main_->New1->trigger();
    EXPECT_FALSE(QFileInfo::exists(Copy()));

    WriteBytes(Copy(), "x\r\n");
    FileModified = false;
    EXPECT_TRUE(main_->close());
    EXPECT_FALSE(QFileInfo::exists(Copy()));
}

} // namespace
} // namespace qor::test
