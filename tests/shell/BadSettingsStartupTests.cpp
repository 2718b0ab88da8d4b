// The start-up step on a damaged or unusual settings file, and the editor's use
// afterwards: typing and saving a story, closing, and the next start reading the
// settings file that the close wrote.
#include "MainWindowFixture.h"
#include "shell/CrashRecovery.h"
#include "shell/SplashForm.h"
#include "widgets/ErrorDisplay.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <random>
#include <vector>

namespace qor::test {
namespace {

// What the settings file feeds, as the program holds it.
struct TSettingsState {
    std::vector<TFont> fonts;
    std::string author, title;
    float version = 0, fileVersion = 0;
    int fileMode = 0;
    TColor background = 0;
    bool plainText = false;
    int updateMode = 0, insertMode = 0;
};

TSettingsState CurrentSettings() {
    const TQOREditorRTF& d = *EditorRTF;
    return {{d.PlainFont, d.SpeechFont, d.CommentFont, d.TitleFont, d.ControlFont,
             d.ControlHeadFont, d.KeywordFont, d.RemarkSpan.Font, d.MarkerSpan.Font},
            d.Author,
            d.Title,
            d.Version,
            d.FileVersion,
            d.FileMode,
            MainForm->RTFEdit->BackgroundColor(),
            PlainTextMode,
            ModeNumber(UpdateMode),
            ModeNumber(InsertMode)};
}

// Fonts are compared whole but not printed: a font name may be a megabyte long.
void ExpectSameSettings(const TSettingsState& actual, const TSettingsState& expected) {
    ASSERT_EQ(actual.fonts.size(), expected.fonts.size());
    for (std::size_t i = 0; i < actual.fonts.size(); ++i)
        EXPECT_TRUE(actual.fonts[i] == expected.fonts[i])
            << "font " << i << ": " << actual.fonts[i].Name.substr(0, 40) << " "
            << actual.fonts[i].Size << " " << actual.fonts[i].Style << " " << std::hex
            << actual.fonts[i].Color << std::dec;
    EXPECT_EQ(actual.author, expected.author);
    EXPECT_EQ(actual.title, expected.title);
    EXPECT_FLOAT_EQ(actual.version, expected.version);
    EXPECT_FLOAT_EQ(actual.fileVersion, expected.fileVersion);
    EXPECT_EQ(actual.fileMode, expected.fileMode);
    EXPECT_EQ(actual.background, expected.background);
    EXPECT_EQ(actual.plainText, expected.plainText);
    EXPECT_EQ(actual.updateMode, expected.updateMode);
    EXPECT_EQ(actual.insertMode, expected.insertMode);
}

// Bytes of every value but the brackets that open a section, so that no section
// can appear; NUL, 0xFF and a lone CR are sure to be among them.
std::string BinaryGarbage() {
    std::mt19937 random(20240611);
    const char start[] = "\x00\xff\rName=\xfe\x01\r\r\n\x00";
    std::string bytes(start, sizeof start - 1);
    while (bytes.size() < 8192) {
        const char c = char(random() & 0xFF);
        if (c != '[' && c != ']')
            bytes += c;
    }
    return bytes;
}

// A megabyte of letters, no "/" among them.
std::string Megabyte() {
    std::string text(1 << 20, ' ');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = char('a' + i % 26);
    return text;
}

class BadSettingsTest : public MainWindowTest {
protected:
    // A new run of the program in the same working folder.
    void Restart() {
        forms_.reset();
        forms_ = std::make_unique<TApplicationForms>();
        main_ = MainForm;
        edit_ = MainForm->RTFEdit;
    }

    void TypeBeforeTheLastLine(const char* line) {
        edit_->SetSelStart(edit_->Text().rfind("<END>"));
        edit_->SetSelLength(0);
        QTest::keyClicks(edit_, line);
        QTest::keyClick(edit_, Qt::Key_Return);
    }

    // The editor after this start-up still works: a new story is typed and saved
    // under a name, one more line is typed and an option changed, and closing
    // with Yes saves the story and writes the settings, which the next start
    // reads back without a word.
    void StillUsableThroughTheNextStart() {
        ModalDriver driver;
        if (MainForm->Session.FileModified)
            driver.Then(Press(QMessageBox::Discard)); // "Are you sure to delete all?"
        main_->New1->trigger();
        TypeBeforeTheLastLine("Once upon a time");
        const QString story = folder_.Path("typed.qor");
        driver.Then(ChooseFile(story));
        main_->Saveto1->trigger();
        EXPECT_EQ(edit_->Line(19), "Once upon a time");
        EXPECT_EQ(ReadBytes(story), edit_->Text());

        TypeBeforeTheLastLine("The end.");
        // No file of these tests holds 2: read back, it was written.
        UpdateMode = TUpdateMode::EnterKey;
        EXPECT_TRUE(MainForm->Session.FileModified);
        driver.Then(Press(QMessageBox::Yes)); // "Current file unsaved! Save before quit?"
        EXPECT_TRUE(main_->close());
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(edit_->Line(20), "The end.");
        EXPECT_EQ(ReadBytes(story), edit_->Text());

        const TSettingsState atClose = CurrentSettings();
        Restart();
        StartUp();
        ExpectSameSettings(CurrentSettings(), atClose);
    }

    QString Ini() const { return folder_.Path("QOREditor.ini"); }
};

// Load defaults of the settings file: what a file without any key gives.
TSettingsState LoadDefaults() {
    const TFont white = MakeFont("Arial", 12, 0, clWhite);
    return {std::vector<TFont>(9, white),
            "New Author",
            "New QOR-File",
            4.0f,
            1.0f,
            0,
            clWhite,
            false,
            0,
            0};
}

TEST_F(BadSettingsTest, BinaryGarbageReadsAsAFileWithoutKeys) {
    WriteBytes(Ini(), BinaryGarbage());
    StartUp(); // the file exists: no message
    ExpectSameSettings(CurrentSettings(), LoadDefaults());
    EXPECT_FALSE(main_->UpdateView1->isEnabled());
    EXPECT_EQ(edit_->BaseFont(), EditorRTF->PlainFont);
    StillUsableThroughTheNextStart();
}

// A value that does not convert ends the reading of the settings at its key, and
// the error says where it stands; the command-line story still opens.
TEST_F(BadSettingsTest, GarbageInAColourStopsTheSettingsAtThatKey) {
    WriteBytes(Ini(), std::string("[Editor]\r\nUpdateMode=3\r\nInsertMode=1\r\nBGColor=zz\xff") +
                          '\0' + "q\r\n");
    const QString story = folder_.Path("story.qor");
    WriteBytes(story, "QOR 4,0\r\n<BODY>\r\nOnce\r\n<END>\r\n");
    main_->ParamStrings = {story};
    const TColor background = edit_->BackgroundColor();

    MessageBoxSeen error;
    StartUp({Press(QMessageBox::Ok, &error)});
    EXPECT_EQ(error.caption, "QOR Editor");
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttons, QMessageBox::Ok);
    for (const char* part : {"zz", "QOREditor.ini", "[Editor]", "BGColor"})
        EXPECT_TRUE(error.text.contains(part)) << part << " in " << error.text.toStdString();
    // Keys read before the colour keep their values; the colour is not applied.
    EXPECT_EQ(UpdateMode, TUpdateMode::Manual);
    EXPECT_EQ(InsertMode, TInsertMode::AtTextEnd);
    EXPECT_EQ(edit_->BackgroundColor(), background);
    EXPECT_EQ(edit_->Line(19), "Once");
    EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(story).toStdString());
    EXPECT_FALSE(FirstRun);
    StillUsableThroughTheNextStart();
}

TEST_F(BadSettingsTest, AFontSizeBeyondAnIntegerIsNamedAndRecoveryIsStillOffered) {
    WriteBytes(Ini(), "[Plain Font]\r\nName=Courier New\r\nSize=99999999999999\r\n");
    const QString story = folder_.Path("story.qor");
    WriteBytes(story, "QOR 4,0\r\n<BODY>\r\nOnce\r\n<END>\r\n");
    main_->ParamStrings = {story};
    {
        // An editor that ended without a clean close left its unsaved work.
        TCrashRecovery crashed([] { return std::string("lost work\r\n"); },
                               [] { return std::string(); }, [] { return true; }, 600000);
        ASSERT_TRUE(crashed.WriteIfModified());
    }

    MessageBoxSeen error, recover;
    StartUp({Press(QMessageBox::Ok, &error), Press(QMessageBox::No, &recover)});
    for (const char* part : {"99999999999999", "QOREditor.ini", "[Plain Font]", "Size"})
        EXPECT_TRUE(error.text.contains(part)) << part << " in " << error.text.toStdString();
    EXPECT_EQ(recover.caption, "Recover");
    EXPECT_EQ(edit_->Line(19), "Once");
    EXPECT_TRUE(MainForm->Session.FileNamed);
    EXPECT_TRUE(QDir(folder_.Path("")).entryList({"QOREditor.*.recovery"}).isEmpty());
}

TEST_F(BadSettingsTest, AMegabyteValueIsTakenAsTheKeySays) {
    const std::string huge = Megabyte();
    WriteBytes(Ini(), "[Plain Font]\r\nName=" + huge +
                          "\r\nSize=14\r\n[Defaults]\r\nAuthor=" + huge + "\r\nTitle=Short\r\n");
    StartUp();
    EXPECT_EQ(EditorRTF->Author, huge.substr(0, 30));
    EXPECT_EQ(EditorRTF->Title, "Short"); // the keys after a huge one are read as usual
    EXPECT_TRUE(EditorRTF->PlainFont == MakeFont(huge, 14, 0, clWhite))
        << EditorRTF->PlainFont.Name.size() << " " << EditorRTF->PlainFont.Size;
    EXPECT_TRUE(edit_->BaseFont() == EditorRTF->PlainFont);
    StillUsableThroughTheNextStart();
}

TEST_F(BadSettingsTest, ARepeatedSectionCountsOnlyWhereItFirstStands) {
    WriteBytes(Ini(),
               "[Editor]\r\nUpdateMode=3\r\nBGColor=FF0000\r\n"
               "[Plain Font]\r\nName=Courier New\r\nSize=14\r\n"
               "[editor]\r\nUpdateMode=1\r\nInsertMode=1\r\nBGColor=00FF00\r\nPlainText=1\r\n"
               "[Plain Font]\r\nName=Times\r\nSize=30\r\nColor=0000ff\r\n");
    StartUp();
    EXPECT_EQ(UpdateMode, TUpdateMode::Manual);
    EXPECT_TRUE(main_->UpdateView1->isEnabled());
    EXPECT_EQ(edit_->BackgroundColor(), clBlue);
    // Keys that only the second one holds are not found.
    EXPECT_EQ(InsertMode, TInsertMode::AtCaret);
    EXPECT_FALSE(PlainTextMode);
    EXPECT_EQ(EditorRTF->PlainFont, MakeFont("Courier New", 14, 0, clWhite));
    // Closing writes into the first one, where the next start reads.
    StillUsableThroughTheNextStart();
}

} // namespace
} // namespace qor::test
