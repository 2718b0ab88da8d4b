// The "&UserFont-Tag" command over the main window's story.
#include "HeaderCommandFixture.h"
#include "tagdialogs/UserFontTagForm.h"

#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <vector>

namespace qor::test {
namespace {

// Runs the user font dialog against a story that holds four fonts and a body line using font 2.
// Each test queues a step in answers_ and then calls UserFontTag1Click, which opens the dialog;
// the step works on it and presses OK or Cancel. Afterwards the font list, the header text, the
// colours and the modified flag are compared with copies taken before.
class UserFontTagCommand : public HeaderCommandTest {
protected:
    void SetUp() override {
        HeaderCommandTest::SetUp();
        for (const TFont& font :
             {MakeFont("Arial", 12, 0, clRed), MakeFont("Times New Roman", 14, fsBold, clBlue),
              MakeFont("Courier New", 10, fsItalic, clLime),
              MakeFont("Arial", 20, fsUnderline, clBlack)})
            EditorRTF->UserFonts.Add(std::make_unique<TFont>(font));
        edit_->InsertLine(edit_->LineCount() - 1, "\xA7$2Big\xA7% span");
        // Writes the four fonts into the header so that text and list agree. The test that presses
        // OK without a change relies on this when it expects the same text.
        EditorRTF->WriteHeader();
        // Starts without colours, so any colour found later comes from the command.
        ShowUncoloured();
    }
    // Returns copies, so a list taken before the dialog stays valid when the command replaces the
    // story's fonts.
    std::vector<TFont> UserFonts() const {
        std::vector<TFont> fonts;
        for (int i = 0; i < EditorRTF->UserFonts.Count(); ++i)
            fonts.push_back(*EditorRTF->UserFonts.Get(i));
        return fonts;
    }
};

// Records the entries the dialog opened with, runs `work` on it, then presses OK
// or Cancel.
ModalDriver::Step WorkAndClose(const std::function<void(TUserFontTagForm&)>& work, bool ok,
                               QStringList* shown = nullptr) {
    // The step runs after this function has returned, so it captures by value. The list behind
    // `shown` is only pointed to and must outlive the dialog.
    return [=](QWidget* w) {
        auto* form = qobject_cast<TUserFontTagForm*>(w);
        if (!form) {
            // Some other window is closed, so that its modal loop ends and the test can go on to
            // its checks.
            w->close();
            return;
        }
        // Read before `work` runs, so the list holds what the dialog opened with, without the
        // deletions.
        if (shown) {
            shown->clear();
            for (int i = 0; i < form->ListBox1->count(); ++i)
                *shown << form->ListBox1->item(i)->text();
        }
        work(*form);
        (ok ? form->Button5 : form->Button6)->click();
    };
}

void DeleteSecond(TUserFontTagForm& form) {
    // Rows count from 0, so row 1 is the entry shown as "#2".
    form.ListBox1->setCurrentRow(1);
    form.Button2->click();
}

// Deleting #2 renumbers the rest: after OK, "§$2" means the former third font.
TEST_F(UserFontTagCommand, OkReplacesTheUserFontsWithCopiesAndRewritesTheHeader) {
    PlainTextMode = true; // colours all the same
    // With manual updating and plain text both set, the colour found at the end must come from the
    // command itself.
    UpdateMode = TUpdateMode::Manual;
    std::vector<TFont> expected = UserFonts();
    expected.erase(expected.begin() + 1);
    const std::string expectedText = RewrittenText([&](TQOREditorRTF& story) {
        story.UserFonts.Clear();
        for (const TFont& font : expected)
            story.UserFonts.Add(std::make_unique<TFont>(font));
    });

    QStringList shown;
    answers_.Then(WorkAndClose(DeleteSecond, true, &shown));
    main_->UserFontTag1Click();

    EXPECT_EQ(answers_.Pending(), 0u);
    // The list writes a colour blue first: clRed appears as 0000FF and clBlue as FF0000.
    EXPECT_EQ(shown, QStringList({"#1 Arial 0000FF", "#2 Times New Roman FF0000",
                                  "#3 Courier New 00FF00", "#4 Arial 000000"}));
    EXPECT_EQ(UserFonts(), expected);
    EXPECT_EQ(edit_->Text(), expectedText);
    EXPECT_EQ(edit_->Line(14), "Courier New/10/I/00ff00");
    // "Big" carries the tag for font 2. The tag is unchanged, so the word now takes the font that
    // moved up to that number.
    EXPECT_EQ(edit_->FontAt(edit_->Text().find("Big")), expected[1]);
    EXPECT_TRUE(IsColoured(BodyOffset()));
    EXPECT_TRUE(MainForm->Session.FileModified);
    // The document and the dialog hold fonts of their own.
    for (int i = 0; i < EditorRTF->UserFonts.Count(); ++i)
        EXPECT_NE(EditorRTF->UserFonts.Get(i), UserFontTagForm->FontList.Get(i));
}

TEST_F(UserFontTagCommand, ClearAllThenOkLeavesAnEmptyUserFontBlock) {
    answers_.Then(WorkAndClose([](TUserFontTagForm& form) { form.Button3->click(); }, true));
    main_->UserFontTag1Click();
    EXPECT_TRUE(EditorRTF->UserFonts.IsEmpty());
    // The block keeps its opening tag when it has no fonts, and "<CONTROLS>" follows directly.
    EXPECT_EQ(edit_->Line(12), "<UFONT>");
    EXPECT_EQ(edit_->Line(13), "<CONTROLS>");
    EXPECT_TRUE(MainForm->Session.FileModified);
}

TEST_F(UserFontTagCommand, OkWithoutChangeStillRewritesAndColours) {
    const std::vector<TFont> before = UserFonts();
    const std::string text = edit_->Text();
    answers_.Then(WorkAndClose([](TUserFontTagForm&) {}, true));
    main_->UserFontTag1Click();
    EXPECT_EQ(UserFonts(), before);
    EXPECT_EQ(edit_->Text(), text);
    EXPECT_TRUE(IsColoured(BodyOffset()));
    // OK counts as an edit even when the rewritten text is identical.
    EXPECT_TRUE(MainForm->Session.FileModified);
}

// Cancel leaves the story alone, and the next opening starts again from it.
TEST_F(UserFontTagCommand, CancelChangesNothing) {
    const std::vector<TFont> before = UserFonts();
    const std::string text = edit_->Text();
    answers_.Then(WorkAndClose([](TUserFontTagForm& form) { form.Button3->click(); }, false));
    main_->UserFontTag1Click();
    EXPECT_EQ(UserFonts(), before);
    EXPECT_EQ(edit_->Text(), text);
    EXPECT_FALSE(IsColoured(BodyOffset()));
    EXPECT_FALSE(MainForm->Session.FileModified);

    QStringList shown;
    answers_.Then(WorkAndClose(DeleteSecond, false, &shown));
    main_->UserFontTag1Click();
    // Four entries again: the clearing done in the cancelled dialog was not carried over.
    EXPECT_EQ(shown.size(), 4);
    EXPECT_EQ(UserFonts(), before);
}

} // namespace
} // namespace qor::test
