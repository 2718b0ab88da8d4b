// The three QOR menu commands on the whole program: a story is loaded, a statement
// is inserted at the caret or at the text end, and the saved file is compared
// byte for byte.
#include "DialogSteps.h"
#include "MainWindowFixture.h"
#include "builders/ImageForm.h"
#include "builders/SelectForm.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qor::test {
namespace {

const std::string Header = "QOR 4,0\r\n<DATA>\r\nNew Author\r\n0,0\r\n0\r\n<FONT>\r\n"
                           "Arial/12//000000\r\nArial/20//000000\r\nArial/12//00ffff\r\n"
                           "Arial/12//000000\r\nArial/12//000000\r\nArial/12/I/ff0000\r\n"
                           "<UFONT>\r\n<CONTROLS>\r\nuseFormatSpeech=1\r\nuseFormatComment=1\r\n"
                           "<TITLE>\r\nNew QOR-File\r\n<BODY>\r\n";
const std::string BodyStart = "$$Forest\r\n";
const std::string BodyRest = "Once upon a time\r\n$$Cave\r\n";
const std::string End = "<END>\r\n";
const std::string Story = Header + BodyStart + BodyRest + End;

class StatementCommandTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        UpdateMode = TUpdateMode::Manual; // colour only when asked
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        InsertMode = TInsertMode::AtCaret;
        UpdateMode = TUpdateMode::KeyUp;
    }

    // Loads the story and puts the caret at the start of its "Once upon a time" line.
    void OpenStory(std::uint8_t insertMode) {
        WriteBytes(folder_.Path(QStringLiteral("story.qor")), Story);
        EditorRTF->LoadFromFile(folder_.PathBytes(QStringLiteral("story.qor")));
        InsertMode = InsertModeFromNumber(insertMode);
        edit_->SetSelStart((Header + BodyStart).size());
    }

    std::string SavedStory() {
        EditorRTF->SaveToFile(folder_.PathBytes(QStringLiteral("saved.qor")));
        return ReadBytes(folder_.Path(QStringLiteral("saved.qor")));
    }

    // The story with `lines` (each ending in CR LF) at the caret or above "<END>".
    static std::string Expected(std::uint8_t insertMode, const std::string& lines) {
        return insertMode == 0 ? Header + BodyStart + lines + BodyRest + End
                               : Header + BodyStart + BodyRest + lines + End;
    }

    bool IsKeywordColoured(const std::string& keyword) const {
        const std::size_t at = edit_->Text().find(keyword);
        return at != std::string::npos && edit_->FontAt(at) == EditorRTF->KeywordFont;
    }
};

TEST_F(StatementCommandTest, InsertImageAtTheCaretAndAtTheTextEnd) {
    WriteBytes(folder_.Path(QStringLiteral("door.bmp")), "BM");
    ImageForm->ImageFileName = folder_.PathBytes(QStringLiteral("door.bmp"));
    ImageForm->Edit1->setText(QStringLiteral("120"));
    ImageForm->Edit2->setText(QStringLiteral("45"));
    const std::string statement = "\xA7IMAGE <" + ImageForm->ImageFileName + "> [120/45]";

    for (const std::uint8_t mode : {0, 1}) {
        SCOPED_TRACE(int(mode));
        OpenStory(mode);
        Answering({On<TImageForm>([](TImageForm* form) { form->Button2->click(); })},
                  [this] { main_->InsertIMAGE1Click(); });
        EXPECT_TRUE(IsKeywordColoured("\xA7IMAGE"));
        // Without a line break of its own, the statement fills the line InsertText makes.
        EXPECT_EQ(SavedStory(), Expected(mode, statement + "\r\n"));
    }

    // Cancel inserts nothing.
    OpenStory(0);
    Answering({On<TImageForm>([](TImageForm* form) { form->Button4->click(); })},
              [this] { main_->InsertIMAGE1Click(); });
    EXPECT_EQ(SavedStory(), Story);
}

// A named story hands the dialog its folder: a picture beside it is named without
// the folder, so the story and its pictures can move together.
TEST_F(StatementCommandTest, InsertImageNamesAPictureBesideTheNamedStoryRelatively) {
    WriteBytes(folder_.Path(QStringLiteral("door.bmp")), "BM");
    ImageForm->ImageFileName = folder_.PathBytes(QStringLiteral("door.bmp"));
    ImageForm->UpdateStatement(); // shows the full path while no story is named
    OpenStory(0);
    MainForm->Session.FileNamed = true;
    MainForm->Session.CurrentFileName = folder_.PathBytes(QStringLiteral("story.qor"));
    Answering({On<TImageForm>([](TImageForm* form) { form->Button2->click(); })},
              [this] { main_->InsertIMAGE1Click(); });
    EXPECT_EQ(SavedStory(), Expected(0, "\xA7IMAGE <door.bmp> [100/100]\r\n"));
}

TEST_F(StatementCommandTest, InsertSelectLoadsTheMarkersAndInsertsTheStatement) {
    const std::string statement = "\xA7SELECT What will you do?\r\n"
                                  "\xA7POS Go ?= Forest\r\n"
                                  "\xA7&\r\n";
    const auto confirm = [](TSelectForm* form) {
        EXPECT_EQ(form->AvailableMarkers(), (std::vector<std::string>{"Forest", "Cave"}));
        form->Button5->click();
    };
    for (const std::uint8_t mode : {0, 1}) {
        SCOPED_TRACE(int(mode));
        OpenStory(mode);
        if (mode == 0) {
            // The option added here stays for the second use. Its description box
            // opens inside a step, so a driver of its own answers it: a timer does
            // not fire again while its own slot runs.
            Answering({On<TSelectForm>([confirm](TSelectForm* form) {
                          Answering({AnswerInputBox(QStringLiteral("Go"), true)},
                                    [form] { form->Button1->click(); });
                          confirm(form);
                      })},
                      [this] { main_->InsertSELECT1Click(); });
        } else {
            Answering({On<TSelectForm>(confirm)}, [this] { main_->InsertSELECT1Click(); });
        }
        EXPECT_TRUE(IsKeywordColoured("\xA7SELECT"));
        // The statement ends in a line break, and InsertText adds its own: an empty
        // line follows it.
        EXPECT_EQ(SavedStory(), Expected(mode, statement + "\r\n"));
    }

    // Cancel inserts nothing.
    OpenStory(0);
    Answering({On<TSelectForm>([](TSelectForm* form) { form->Button6->click(); })},
              [this] { main_->InsertSELECT1Click(); });
    EXPECT_EQ(SavedStory(), Story);
}

TEST_F(StatementCommandTest, InsertMarkerAddsDollarsAndLeavesTheColours) {
    struct Case {
        std::uint8_t mode;
        std::optional<QString> answer; // nothing: confirm the preset
        std::string marker;
    };
    const Case cases[] = {{0, QStringLiteral("Hall"), "$$Hall"},
                          {1, std::nullopt, "$$New Marker"},
                          {0, QString(), "$$"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        OpenStory(c.mode);
        QString preset;
        Answering({AnswerInputBox(c.answer, true, &preset)},
                  [this] { main_->InsertMarker1Click(); });
        EXPECT_EQ(preset, QStringLiteral("New Marker"));
        EXPECT_TRUE(IsKeywordColoured("<BODY>")); // the other lines keep their colours
        EXPECT_TRUE(MainForm->Session.FileModified);
        EXPECT_EQ(SavedStory(), Expected(c.mode, c.marker + "\r\n"));
    }

    OpenStory(0);
    Answering({AnswerInputBox(QStringLiteral("Hall"), false)},
              [this] { main_->InsertMarker1Click(); });
    EXPECT_EQ(SavedStory(), Story);
}

TEST_F(StatementCommandTest, InsertMarkerInsideALineGoesAfterThatLine) {
    OpenStory(0);
    edit_->SetSelStart((Header + BodyStart).size() + 5); // inside "Once upon"
    Answering({AnswerInputBox(QStringLiteral("Cliff"), true)},
              [this] { main_->InsertMarker1Click(); });
    EditorRTF->Highlight();
    EXPECT_EQ(SavedStory(), Header + BodyStart + "Once upon a time\r\n$$Cliff\r\n$$Cave\r\n" + End);
    EXPECT_EQ(EditorRTF->GetMarkers(), (std::vector<std::string>{"Forest", "Cliff", "Cave"}));
}

} // namespace
} // namespace qor::test
