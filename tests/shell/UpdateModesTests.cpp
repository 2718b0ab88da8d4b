// When the main window recolours the story on its own, and the modified flag.
#include "MainWindowFixture.h"

#include <QAction>
#include <QTest>

namespace qor::test {
namespace {

// Shows a small story, sets UpdateMode and PlainTextMode, causes one event and asks whether the
// keyword at offset 0 got its colour. The events are a key click, a line insertion and the update
// command. The precache tests instead read the header back from the text and look at the title or
// the error box.
class UpdateModesTest : public MainWindowTest {};

// "<BODY>" at offset 0 is a keyword: coloured exactly when Highlight ran.
const std::string Story = "<BODY>\r\nHello\r\n<END>\r\n";

struct KeyCase {
    std::uint8_t mode;
    bool plain;
    Qt::Key key;
    bool colours;
};

TEST_F(UpdateModesTest, KeyReleaseColoursOnlyWhereTheModeSaysSo) {
    // Mode 0 colours on any key tried, even Right, which changes no text. Mode 2 wants Return, and
    // modes 1, 3 and the unlisted 7 ignore the release. Plain text switches colouring off in modes
    // 0 and 2 alike.
    const KeyCase cases[] = {
        {0, false, Qt::Key_A, true},       {0, false, Qt::Key_Right, true},
        {0, true, Qt::Key_A, false},       {1, false, Qt::Key_Right, false},
        {2, false, Qt::Key_A, false},      {2, false, Qt::Key_Return, true},
        {2, true, Qt::Key_Return, false},  {3, false, Qt::Key_Return, false},
        {7, false, Qt::Key_Return, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << int(c.mode) << " plain " << c.plain << " key " << c.key);
        ShowText(Story);
        UpdateMode = UpdateModeFromNumber(c.mode);
        PlainTextMode = c.plain;
        // Offset 8 is the start of "Hello", so the key edits there and leaves the "<BODY>" checked
        // at offset 0 whole.
        edit_->SetSelStart(8);
        QTest::keyClick(edit_, c.key);
        EXPECT_EQ(IsColoured(0), c.colours);
    }
}

TEST_F(UpdateModesTest, EveryChangeMarksTheStoryModifiedAndModeOneColours) {
    for (std::uint8_t mode : {0, 1, 2, 3}) {
        for (bool plain : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " plain " << plain);
            ShowText(Story);
            UpdateMode = UpdateModeFromNumber(mode);
            PlainTextMode = plain;
            // The round before set the flag, so this shows that ShowText cleared it; otherwise the
            // check after the insertion would prove nothing.
            ASSERT_FALSE(MainForm->Session.FileModified);
            // A line inserted through the line list is a change like typing.
            edit_->InsertLine(1, "typed");
            EXPECT_TRUE(MainForm->Session.FileModified);
            EXPECT_EQ(IsColoured(0), mode == 1 && !plain);
        }
    }
}

TEST_F(UpdateModesTest, UpdateViewColoursUnlessPlainText) {
    ShowText(Story);
    // Plain text is tried first, while the story has no colour yet. After a colouring run the
    // check for no colour would fail.
    PlainTextMode = true;
    main_->UpdateView1Click();
    EXPECT_FALSE(IsColoured(0));
    PlainTextMode = false;
    main_->UpdateView1Click();
    EXPECT_TRUE(IsColoured(0));
    EXPECT_FALSE(MainForm->Session.FileModified);
}

TEST_F(UpdateModesTest, UpdateViewStartsDisabled) {
    // Triggering a disabled action does nothing, so the tests above call UpdateView1Click
    // directly.
    EXPECT_FALSE(main_->UpdateView1->isEnabled());
}

TEST_F(UpdateModesTest, RePrecacheReadsTheHeaderWithoutColouringOrModifying) {
    EditorRTF->NewDocument();
    MainForm->Session.FileModified = false;
    const int titleLine = 17; // no user fonts
    // Guards the fixed line number: if the header's layout changes, the test stops here and does
    // not overwrite some other line.
    ASSERT_EQ(edit_->Line(titleLine - 1), "<TITLE>");
    edit_->DeleteLine(titleLine);
    edit_->InsertLine(titleLine, "Chapter Two");
    // The two line edits set the flag, so it is cleared again; if it is set at the end,
    // RePrecache1Click did it.
    MainForm->Session.FileModified = false;
    const std::string before = edit_->Text();
    main_->RePrecache1Click();
    EXPECT_EQ(EditorRTF->Title, "Chapter Two");
    EXPECT_EQ(edit_->Text(), before);
    EXPECT_FALSE(MainForm->Session.FileModified);
}

TEST_F(UpdateModesTest, RePrecacheOfANonStoryShowsTheStoryFileError) {
    ShowText("just some text\r\n");
    ModalDriver driver;
    MessageBoxSeen seen;
    driver.Then(Press(QMessageBox::Ok, &seen));
    main_->RePrecache1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(seen.caption, "QOR Editor");
    EXPECT_EQ(seen.text, "Invalid File Type!");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

} // namespace
} // namespace qor::test
