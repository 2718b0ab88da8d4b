// The three QOR menu commands on the whole program: a story is loaded, a statement
// is inserted at the caret or at the text end, and the saved file is compared
// byte for byte.
#include "WaitForModal.h"
#include "builders/ImageForm.h"
#include "builders/SelectForm.h"
#include "shell/EditorGlobals.h"
#include "shell/Forms.h"
#include "shell/MainForm.h"
#include "shell/QtRichEdit.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qor {
namespace {

using namespace qor::test;

const std::string Header = "QOR 4,0\r\n<DATA>\r\nNew Author\r\n0,0\r\n0\r\n<FONT>\r\n"
                           "Arial/12//000000\r\nArial/20//000000\r\nArial/12//00ffff\r\n"
                           "Arial/12//000000\r\nArial/12//000000\r\nArial/12/I/ff0000\r\n"
                           "<UFONT>\r\n<CONTROLS>\r\nuseFormatSpeech=1\r\nuseFormatComment=1\r\n"
                           "<TITLE>\r\nNew QOR-File\r\n<BODY>\r\n";
const std::string BodyStart = "$$Forest\r\n";
const std::string BodyRest = "Once upon a time\r\n$$Cave\r\n";
const std::string End = "<END>\r\n";
const std::string Story = Header + BodyStart + BodyRest + End;

class BuilderCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        forms = std::make_unique<TApplicationForms>();
        UpdateMode = 3; // colour only when asked
        ImageFileName.clear();
    }
    void TearDown() override {
        forms.reset();
        InsertMode = 0;
        UpdateMode = 0;
        FileModified = false;
        ImageFileName.clear();
    }

    std::string PathBytes(const QString& name) const {
        return QFile::encodeName(dir.filePath(name)).toStdString();
    }

    // Loads the story and puts the caret at the start of its "Once upon a time" line.
    void OpenStory(std::uint8_t insertMode) {
        QFile file(dir.filePath(QStringLiteral("story.qor")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Story.data(), static_cast<qint64>(Story.size()));
        file.close();
        EditorRTF->LoadFromFile(PathBytes(QStringLiteral("story.qor")));
        InsertMode = insertMode;
        MainForm->RTFEdit->SetSelStart((Header + BodyStart).size());
    }

    std::string SavedStory() {
        EditorRTF->SaveToFile(PathBytes(QStringLiteral("saved.qor")));
        QFile file(dir.filePath(QStringLiteral("saved.qor")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }

    // The story with `lines` (each ending in CR LF) at the caret or above "<END>".
    static std::string Expected(std::uint8_t insertMode, const std::string& lines) {
        return insertMode == 0 ? Header + BodyStart + lines + BodyRest + End
                               : Header + BodyStart + BodyRest + lines + End;
    }

    bool IsKeywordColoured(const std::string& keyword) const {
        const std::size_t at = MainForm->RTFEdit->Text().find(keyword);
        return at != std::string::npos && MainForm->RTFEdit->FontAt(at) == EditorRTF->KeywordFont;
    }

    TStrayModalGuard guard;
    QTemporaryDir dir;
    std::unique_ptr<TApplicationForms> forms;
};

TEST_F(BuilderCommandTest, InsertImageAtTheCaretAndAtTheTextEnd) {
    QFile picture(dir.filePath(QStringLiteral("door.bmp")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    ImageFileName = PathBytes(QStringLiteral("door.bmp"));
    ImageForm->Edit1->setText(QStringLiteral("120"));
    ImageForm->Edit2->setText(QStringLiteral("45"));
    const std::string statement = "\xA7IMAGE <" + ImageFileName + "> [120/45]";

    for (const std::uint8_t mode : {0, 1}) {
        SCOPED_TRACE(int(mode));
        OpenStory(mode);
        OnModalOf<TImageForm>([](TImageForm* form) { form->Button2->click(); });
        MainForm->InsertIMAGE1Click();
        EXPECT_TRUE(IsKeywordColoured("\xA7IMAGE"));
        // Without a line break of its own, the statement fills the line InsertText makes.
        EXPECT_EQ(SavedStory(), Expected(mode, statement + "\r\n"));
    }

    // Cancel inserts nothing.
    OpenStory(0);
    OnModalOf<TImageForm>([](TImageForm* form) { form->Button4->click(); });
    MainForm->InsertIMAGE1Click();
    EXPECT_EQ(SavedStory(), Story);
}

TEST_F(BuilderCommandTest, InsertSelectLoadsTheMarkersAndInsertsTheStatement) {
    const std::string statement = "\xA7SELECT What will you do?\r\n"
                                  "\xA7POS Go ?= Forest\r\n"
                                  "\xA7&\r\n";
    bool added = false;
    for (const std::uint8_t mode : {0, 1}) {
        SCOPED_TRACE(int(mode));
        OpenStory(mode);
        OnModalOf<TSelectForm>([&added](TSelectForm* form) {
            EXPECT_EQ(form->AvailableMarkers(), (std::vector<std::string>{"Forest", "Cave"}));
            if (!added) { // the option stays for the second use
                OnModalTitled(QStringLiteral("New Option"), [](QWidget* box) {
                    AnswerInput(box, QStringLiteral("Go"), QStringLiteral("OK"));
                });
                form->Button1->click();
                added = true;
            }
            form->Button5->click();
        });
        MainForm->InsertSELECT1Click();
        EXPECT_TRUE(IsKeywordColoured("\xA7SELECT"));
        // The statement ends in a line break, and InsertText adds its own: an empty
        // line follows it.
        EXPECT_EQ(SavedStory(), Expected(mode, statement + "\r\n"));
    }
}

TEST_F(BuilderCommandTest, InsertMarkerAddsDollarsAndLeavesTheColours) {
    struct Case {
        std::uint8_t mode;
        QString answer; // empty: confirm the preset
        std::string marker;
    };
    const Case cases[] = {{0, QStringLiteral("Hall"), "$$Hall"},
                          {1, QString(), "$$New Marker"},
                          {0, QStringLiteral(""), "$$"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        OpenStory(c.mode);
        OnModalTitled(QStringLiteral("New Marker"), [&c](QWidget* box) {
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), QStringLiteral("New Marker"));
            if (!c.answer.isNull())
                edit->setText(c.answer);
            ClickButton(box, QStringLiteral("OK"));
        });
        MainForm->InsertMarker1Click();
        EXPECT_TRUE(IsKeywordColoured("<BODY>")); // the other lines keep their colours
        EXPECT_TRUE(FileModified);
        EXPECT_EQ(SavedStory(), Expected(c.mode, c.marker + "\r\n"));
    }

    OpenStory(0);
    OnModalTitled(QStringLiteral("New Marker"),
                  [](QWidget* box) { ClickButton(box, QStringLiteral("Abbrechen")); });
    MainForm->InsertMarker1Click();
    EXPECT_EQ(SavedStory(), Story);
}

TEST_F(BuilderCommandTest, InsertMarkerInsideALineGoesAfterThatLine) {
    OpenStory(0);
    MainForm->RTFEdit->SetSelStart((Header + BodyStart).size() + 5); // inside "Once upon"
    OnModalTitled(QStringLiteral("New Marker"), [](QWidget* box) {
        box->findChild<QLineEdit*>()->setText(QStringLiteral("Cliff"));
        ClickButton(box, QStringLiteral("OK"));
    });
    MainForm->InsertMarker1Click();
    EditorRTF->Highlight();
    EXPECT_EQ(SavedStory(), Header + BodyStart + "Once upon a time\r\n$$Cliff\r\n$$Cave\r\n" + End);
    EXPECT_EQ(EditorRTF->GetMarkers(), (std::vector<std::string>{"Forest", "Cliff", "Cave"}));
}

} // namespace
} // namespace qor
