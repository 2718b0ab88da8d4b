// The start-up step, the settings file and the close request.
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"
#include "core/FontDescriptor.h"
#include "shell/SplashForm.h"
#include "tagdialogs/SectionsForm.h"
#include "widgets/ErrorDisplay.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <sys/resource.h>

namespace qor::test {
namespace {

// The exact bytes a first start must write, key order and CR LF line ends included, because the
// first test compares the whole file. Versions carry a decimal comma. Other tests write this text
// before StartUp so that a settings file is found and no message box needs an answer.
const char* const DefaultSettingsFile =
    "[Plain Font]\r\nName=Arial\r\nColor=00ff00\r\nStyle=\r\nSize=12\r\n"
    "[Speech Font]\r\nName=Arial\r\nColor=00ffff\r\nStyle=\r\nSize=12\r\n"
    "[Comment Font]\r\nName=Arial\r\nColor=ff0000\r\nStyle=I\r\nSize=12\r\n"
    "[Remark Font]\r\nName=Arial\r\nColor=c0c0c0\r\nStyle=I\r\nSize=12\r\n"
    "[Title Font]\r\nName=Arial\r\nColor=ffff00\r\nStyle=B\r\nSize=20\r\n"
    "[Keyword Font]\r\nName=Arial\r\nColor=ff0000\r\nStyle=B\r\nSize=12\r\n"
    "[Control Font]\r\nName=Arial\r\nColor=0000ff\r\nStyle=B\r\nSize=12\r\n"
    "[Control Header Font]\r\nName=Arial\r\nColor=0000ff\r\nStyle=\r\nSize=12\r\n"
    "[Marker Font]\r\nName=Arial\r\nColor=0000ff\r\nStyle=\r\nSize=12\r\n"
    "[Defaults]\r\nAuthor=New Author\r\nInitVersion=1,0\r\nQORVersion=4,0\r\nQORMode=0\r\n"
    "Title=New QOR-File\r\n"
    "[Editor]\r\nBGColor=000000\r\nPlainText=0\r\nUpdateMode=0\r\nInsertMode=0\r\n";

class StartupTest : public MainWindowTest {
protected:
    // Builds an expected font from a name/size/style/colour descriptor. "Arial/20/B/ffff00" equals
    // the [Title Font] section with Name=Arial, Size=20, Style=B and Color=ffff00; an empty style
    // leaves two slashes in a row.
    static TFont Decoded(const char* descriptor) {
        TFont f;
        DecodeFont(f, descriptor);
        return f;
    }
    // Path of the settings file in the test's folder. What a test writes here before StartUp
    // decides what the start-up step reads.
    QString Ini() const { return folder_.Path("QOREditor.ini"); }
};

// No settings file is written first, so StartUp takes the missing-file path: it reports, writes
// the defaults, then runs on those values.
TEST_F(StartupTest, FirstStartWritesTheDefaultsAndReadsThemBack) {
    MessageBoxSeen seen;
    StartUp({Press(QMessageBox::Ok, &seen)});
    EXPECT_EQ(seen.caption, "StartUp Error");
    EXPECT_EQ(seen.text, "INI-File cannot be found!\nGenerating new default INI...");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(ReadBytes(Ini()), DefaultSettingsFile);

    EXPECT_EQ(EditorRTF->PlainFont, Decoded("Arial/12//00ff00"));
    EXPECT_EQ(EditorRTF->TitleFont, Decoded("Arial/20/B/ffff00"));
    EXPECT_EQ(EditorRTF->MarkerSpan.Font, Decoded("Arial/12//0000ff"));
    EXPECT_EQ(edit_->BackgroundColor(), clBlack);
    EXPECT_EQ(edit_->BaseFont(), EditorRTF->PlainFont);
    EXPECT_FALSE(FirstRun);
    EXPECT_FALSE(MainForm->Session.FileModified);
    EXPECT_TRUE(main_->isVisible());
    // The welcome text stays; quitting at once writes nothing and asks nothing.
    EXPECT_EQ(edit_->Line(6), "Click on File > New to create a new QOR-File");
    // Replaces the settings with a stub as a probe. If closing wrote the settings, the stub would
    // gain keys and the comparison after it would fail.
    WriteBytes(Ini(), "[Editor]\r\n");
    EXPECT_TRUE(main_->close());
    EXPECT_EQ(ReadBytes(Ini()), "[Editor]\r\n");
}

TEST_F(StartupTest, MissingKeysTakeTheLoadDefaults) {
    // With one key present, the others fall back to the load defaults. These differ from what a
    // new file holds: white text on white here, coloured text on black there.
    WriteBytes(Ini(), "[Editor]\r\nUpdateMode=3\r\n");
    StartUp();
    const TFont white = Decoded("Arial/12//ffffff");
    for (const TFont* f :
         {&EditorRTF->PlainFont, &EditorRTF->SpeechFont, &EditorRTF->CommentFont,
          &EditorRTF->TitleFont, &EditorRTF->ControlFont, &EditorRTF->ControlHeadFont,
          &EditorRTF->KeywordFont, &EditorRTF->RemarkSpan.Font, &EditorRTF->MarkerSpan.Font})
        EXPECT_EQ(*f, white);
    EXPECT_EQ(edit_->BackgroundColor(), clWhite);
    EXPECT_FALSE(PlainTextMode);
    EXPECT_EQ(UpdateMode, TUpdateMode::Manual);
    EXPECT_TRUE(main_->UpdateView1->isEnabled());
    EXPECT_EQ(EditorRTF->Author, "New Author");
    EXPECT_FLOAT_EQ(EditorRTF->FileVersion, 1.0f);
}

TEST_F(StartupTest, ValuesAreReadAsTheFileWritesThem) {
    // The values probe the conversions: 40 letters are cut to 30, 300 is kept in one byte as 300 -
    // 256 = 44, "2,5" reads as 2.5, and the non-number "x" gives the KeyUp mode.
    WriteBytes(Ini(), "[Defaults]\r\nAuthor=" + std::string(40, 'a') +
                          "\r\nQORMode=300\r\nInitVersion=2,5\r\n"
                          "[Editor]\r\nPlainText=1\r\nUpdateMode=x\r\nInsertMode=1\r\n"
                          "BGColor=FF0000\r\n");
    StartUp();
    EXPECT_EQ(EditorRTF->Author, std::string(30, 'a'));
    EXPECT_EQ(EditorRTF->FileMode, 44);
    EXPECT_FLOAT_EQ(EditorRTF->FileVersion, 2.5f);
    EXPECT_TRUE(PlainTextMode);
    EXPECT_EQ(UpdateMode, TUpdateMode::KeyUp);
    EXPECT_EQ(InsertMode, TInsertMode::AtTextEnd);
    // The six digits run blue, green, red, so FF0000 is blue rather than red.
    EXPECT_EQ(edit_->BackgroundColor(), clBlue);
    // PlainText=1 makes the editor take PlainTextFont as its base font instead of the plain font
    // from the settings.
    EXPECT_EQ(edit_->BaseFont(), *PlainTextFont); // Courier New 10 white
    EXPECT_EQ(edit_->BaseFont().Name, "Courier New");
}

TEST_F(StartupTest, AVersionWithAFullStopStopsTheSettingsButNotTheStory) {
    // A full stop is not accepted as the decimal separator, so InitVersion fails to convert.
    // Title=Read is a probe: a title that is still different afterwards shows that reading ended
    // at the error.
    WriteBytes(Ini(), "[Defaults]\r\nInitVersion=1.5\r\nTitle=Read\r\nQORVersion=3,0\r\n");
    const QString story = folder_.Path("story.qor");
    WriteBytes(story, "QOR 4,0\r\n<BODY>\r\nbody\r\n<END>\r\n");
    main_->ParamStrings = {story};
    MessageBoxSeen error;
    StartUp({Press(QMessageBox::Ok, &error)});
    EXPECT_EQ(error.caption, "QOR Editor");
    // The message has to lead the user to the bad entry, so it must name the value, the file, the
    // section and the key.
    for (const char* part : {"1.5", "QOREditor.ini", "[Defaults]", "InitVersion"})
        EXPECT_TRUE(error.text.contains(part)) << part << " in " << error.text.toStdString();
    EXPECT_NE(EditorRTF->Title, "Read"); // later keys were not read
    EXPECT_EQ(edit_->Line(19), "body");  // the story was opened all the same
    EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(story).toStdString());
    EXPECT_FALSE(FirstRun);
}

TEST_F(StartupTest, AVersionBeyondSinglePrecisionStopsTheStartUpStep) {
    // 1E39 is a well-formed number but lies above the single precision maximum of about 3.4E38, so
    // it must be reported rather than stored as infinity.
    WriteBytes(Ini(), "[Defaults]\r\nQORVersion=1E39\r\nTitle=Read\r\n");
    MessageBoxSeen error;
    StartUp({Press(QMessageBox::Ok, &error)});
    EXPECT_EQ(error.caption, "QOR Editor");
    EXPECT_TRUE(error.text.contains("1E39")) << error.text.toStdString();
    EXPECT_FLOAT_EQ(EditorRTF->Version, 4.0f);
}

TEST_F(StartupTest, TheCommandLineStory) {
    WriteBytes(Ini(), DefaultSettingsFile);
    const QString story = folder_.Path("story.qor");
    WriteBytes(story, "QOR 3,0\r\n<BODY>\r\nOnce\r\n<END>\r\n");

    main_->ParamStrings = {story};
    StartUp();
    // The file says 3,0; the loaded text carries a rebuilt header with 4,0.
    EXPECT_EQ(edit_->Line(0), "QOR 4,0");
    EXPECT_EQ(edit_->Line(19), "Once");
    // The story is named by its path: Save writes it back without asking.
    EXPECT_TRUE(MainForm->Session.FileNamed);
    EXPECT_EQ(MainForm->Session.CurrentFileName, folder_.PathBytes("story.qor"));
    edit_->InsertLine(20, "Twice");
    ModalDriver noDialog; // a file dialog here would fail the test
    main_->Save1->trigger();
    EXPECT_EQ(edit_->Line(20), "Twice");
    EXPECT_EQ(ReadBytes(story), edit_->Text());
}

TEST_F(StartupTest, TwoArgumentsOpenNothingAndAMissingFileSaysSo) {
    WriteBytes(Ini(), DefaultSettingsFile);
    const QString story = folder_.Path("story.qor");
    WriteBytes(story, "QOR 4,0\r\n<BODY>\r\nOnce\r\n<END>\r\n");
    // Taken before StartUp, so that the later comparison proves the two arguments left the text
    // alone.
    const std::string welcome = edit_->Text();
    main_->ParamStrings = {story, story};
    StartUp();
    EXPECT_EQ(edit_->Text(), welcome);

    // A name that looks like markup shows as it is written.
    const QString missing = folder_.Path("<b>missing</b>.qor");
    main_->ParamStrings = {missing};
    MessageBoxSeen seen;
    // The settings file exists by now, so the single queued answer belongs to the box about the
    // story.
    StartUp({Press(QMessageBox::Ok, &seen)});
    EXPECT_EQ(seen.caption, "StartUp Error");
    EXPECT_EQ(seen.shown, "Cannot open File '" + missing + "'");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    // A story that did not open is not named by that path.
    EXPECT_FALSE(MainForm->Session.FileNamed);
    EXPECT_TRUE(MainForm->Session.CurrentFileName.empty());
}

TEST_F(StartupTest, AFolderThatCannotTakeTheSettingsFileRunsOnDefaults) {
    MessageBoxSeen missing, cannotWrite;
    {
        // The limit lasts for this block alone: start-up runs under it, and the checks and the
        // close below run without it.
        const FileSizeLimit noWrites(0);
        // The answers are used in order: first the report of the missing file, then the report
        // that the new one cannot be written.
        StartUp({Press(QMessageBox::Ok, &missing), Press(QMessageBox::Ok, &cannotWrite)});
    }

    EXPECT_EQ(missing.text, "INI-File cannot be found!\nGenerating new default INI...");
    EXPECT_EQ(cannotWrite.caption, "StartUp Error");
    EXPECT_TRUE(cannotWrite.text.contains("QOREditor.ini")) << cannotWrite.text.toStdString();
    // The failed write must not leave an empty or partial file, which a later start would read as
    // a settings file with missing keys.
    EXPECT_FALSE(QFileInfo::exists(Ini()));
    // The editor runs on the values a new file would have held, not on white text
    // on a white background.
    EXPECT_EQ(EditorRTF->PlainFont, Decoded("Arial/12//00ff00"));
    EXPECT_EQ(EditorRTF->SpeechFont, Decoded("Arial/12//00ffff"));
    EXPECT_EQ(EditorRTF->TitleFont, Decoded("Arial/20/B/ffff00"));
    EXPECT_EQ(EditorRTF->RemarkSpan.Font, Decoded("Arial/12/I/c0c0c0"));
    EXPECT_EQ(EditorRTF->MarkerSpan.Font, Decoded("Arial/12//0000ff"));
    EXPECT_EQ(edit_->BackgroundColor(), clBlack);
    EXPECT_EQ(edit_->BaseFont(), EditorRTF->PlainFont);
    EXPECT_EQ(EditorRTF->Title, "New QOR-File");
    EXPECT_FALSE(PlainTextMode);

    // Closing a modified story does not fail again over the settings.
    MainForm->Session.FileModified = true;
    ModalDriver driver;
    // One answer is queued, for the question about the unsaved story. The write limit is gone by
    // now, so the absent file checked below shows that closing did not try to write the settings
    // again.
    driver.Then(Press(QMessageBox::No));
    EXPECT_TRUE(main_->close());
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_FALSE(QFileInfo::exists(Ini()));
}

// Starts each test with a settings file of the user's own and a modified story that has no name
// yet, so closing asks the question and Yes leads to a file dialog.
class CloseTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // The comment line, the spaces around BGColor and the unknown key make any rewrite
        // visible: saving turns "  BGColor = 123456 " into "BGColor=123456".
        WriteBytes(Ini(), "; my settings\r\n[Editor]\r\n  BGColor = 123456 \r\nMine=kept\r\n");
        StartUp();
        ShowText("QOR 4,0\r\n<BODY>\r\nwork\r\n<END>\r\n");
        // Set after the text is shown, since an unmodified story closes without a question.
        MainForm->Session.FileModified = true;
    }
    // Closes, answering the question; true when the window closed.
    bool CloseAnswering(QMessageBox::StandardButton answer,
                        std::initializer_list<ModalDriver::Step> more = {}) {
        // The steps must be queued before close(), which does not return until its dialogs are
        // answered. The question comes first, then the steps in `more`, such as a file dialog or
        // an error box.
        ModalDriver driver;
        MessageBoxSeen seen;
        driver.Then(Press(answer, &seen));
        for (const auto& step : more)
            driver.Then(step);
        const bool closed = main_->close();
        // A step left over means that an expected dialog never appeared.
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(seen.caption, "Quit Editor");
        EXPECT_EQ(seen.text, "Current file unsaved! Save before quit?");
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        return closed;
    }
    // Must stay equal to the bytes SetUp writes; the tests compare against it to show that the
    // settings were not saved.
    const std::string untouched =
        "; my settings\r\n[Editor]\r\n  BGColor = 123456 \r\nMine=kept\r\n";
};

TEST_F(CloseTest, CancelKeepsTheProgramOpenAndWritesNothing) {
    EXPECT_FALSE(CloseAnswering(QMessageBox::Cancel));
    EXPECT_EQ(ReadBytes(Ini()), untouched);
    EXPECT_TRUE(MainForm->Session.FileModified);
}

TEST_F(CloseTest, NoWritesTheSettingsKeepingTheFilesOwnLines) {
    // The two versions cover both written forms: 2.0 becomes "2" without decimals, 4.5 becomes
    // "4,5" with a comma.
    EditorRTF->FileVersion = 2.0f;
    EditorRTF->Version = 4.5f;
    EditorRTF->Author = "Ann";
    EXPECT_TRUE(CloseAnswering(QMessageBox::No));
    const std::string ini = ReadBytes(Ini());
    // Searching backwards from position 0 can match at the very start alone, so this checks that
    // the file still begins with the user's comment and section.
    EXPECT_EQ(ini.rfind("; my settings\r\n[Editor]\r\n", 0), 0u) << ini;
    EXPECT_NE(ini.find("BGColor=123456\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Mine=kept\r\n"), std::string::npos);
    EXPECT_NE(ini.find("InitVersion=2\r\n"), std::string::npos);
    EXPECT_NE(ini.find("QORVersion=4,5\r\n"), std::string::npos);
    EXPECT_NE(ini.find("Author=Ann\r\n"), std::string::npos);
    // The section was absent from the file SetUp wrote, so the font is the white load default. It
    // is now added, with its colour in capital digits.
    EXPECT_NE(ini.find("[Plain Font]\r\nName=Arial\r\nColor=FFFFFF\r\nStyle=\r\nSize=12\r\n"),
              std::string::npos)
        << ini;
}

TEST_F(CloseTest, YesWithoutANameAndTheDialogCancelledKeepsTheStory) {
    // An empty name stands for a cancelled file dialog. Without a saved story the close is called
    // off before the settings are touched.
    EXPECT_FALSE(CloseAnswering(QMessageBox::Yes, {ChooseFile(QString())}));
    EXPECT_EQ(ReadBytes(Ini()), untouched);
    EXPECT_TRUE(MainForm->Session.FileModified);
}

TEST_F(CloseTest, YesSavesTheStoryThenTheSettings) {
    const QString story = folder_.Path("saved.qor");
    EXPECT_TRUE(CloseAnswering(QMessageBox::Yes, {ChooseFile(story)}));
    EXPECT_EQ(ReadBytes(story), "QOR 4,0\r\n<BODY>\r\nwork\r\n<END>\r\n");
    EXPECT_NE(ReadBytes(Ini()), untouched);
}

TEST_F(CloseTest, SettingsThatCannotBeWrittenKeepTheProgramOpen) {
    MessageBoxSeen error;
    {
        // Answering No skips the story, so the settings are the one thing written under the limit.
        const FileSizeLimit fullDisk(0);
        EXPECT_FALSE(CloseAnswering(QMessageBox::No, {Press(QMessageBox::Ok, &error)}));
    }
    EXPECT_EQ(error.caption, "QOR Editor");
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_TRUE(error.text.contains("QOREditor.ini")) << error.text.toStdString();
    // The failed write must leave the old settings whole, not cut short.
    EXPECT_EQ(ReadBytes(Ini()), untouched);
    EXPECT_TRUE(main_->isVisible());
    EXPECT_TRUE(MainForm->Session.FileModified);
}

TEST_F(CloseTest, ASavedStoryWhoseSettingsCannotBeWrittenStaysOpenUntilTheNextClose) {
    // A folder where the settings file was: not writable, even for root.
    QFile::remove(Ini());
    // A write limit would also stop the story from being saved. A folder in place of the settings
    // file makes the settings alone fail, after the story is on disk.
    ASSERT_TRUE(QDir().mkdir(Ini()));
    const QString story = folder_.Path("saved.qor");
    EXPECT_FALSE(CloseAnswering(QMessageBox::Yes, {ChooseFile(story), Press(QMessageBox::Ok)}));
    EXPECT_EQ(ReadBytes(story), "QOR 4,0\r\n<BODY>\r\nwork\r\n<END>\r\n");
    EXPECT_TRUE(main_->isVisible());
    // Nothing is unsaved any more, so the next close neither asks nor writes.
    EXPECT_FALSE(MainForm->Session.FileModified);
    // No answers are queued here. The settings path is still a folder, so another attempt to write
    // it would fail again and keep the window open.
    EXPECT_TRUE(main_->close());
}

TEST_F(CloseTest, AFailedSaveKeepsTheProgramOpen) {
    // The parent folder does not exist, so the story cannot be created. The last step below
    // confirms the error box, and the settings must not be written after that.
    const QString story = folder_.Path("no-such-folder/saved.qor");
    EXPECT_FALSE(CloseAnswering(QMessageBox::Yes, {ChooseFile(story), Press(QMessageBox::Ok)}));
    EXPECT_EQ(ReadBytes(Ini()), untouched);
    EXPECT_TRUE(MainForm->Session.FileModified);
}

TEST_F(StartupTest, QuitEndsTheProgramWhileTheSectionsWindowIsOpen) {
    WriteBytes(Ini(), DefaultSettingsFile);
    StartUp();
    // Opens a second window. Qt's default is to end the loop when the last window closes, so a
    // sections window left visible could keep the program running after Quit.
    main_->ViewSections1->trigger();
    ASSERT_TRUE(SectionsForm->isVisible());

    // The application's event loop runs until the program would end; a loop still
    // running long after Quit counts as a program that stays open.
    QTimer::singleShot(0, main_, [this] { main_->Quit1->trigger(); });
    // Guards against a hang: after 10 seconds it ends the loop with code 1, which the check for 0
    // below tells apart from a normal end.
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    QObject::connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stillRunning.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(main_->isVisible());
}

} // namespace
} // namespace qor::test
