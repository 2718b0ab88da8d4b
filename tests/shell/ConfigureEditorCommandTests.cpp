// The Configure Editor command over the main window: the warning, filling the
// dialog from the editor, and what OK applies.
#include "MainWindowFixture.h"
#include "tagdialogs/ConfigEditorForm.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace qor::test {
namespace {

// Compared as a whole with the text of the box, so the space that ends the first literal counts:
// the two literals are joined with nothing between them.
const QString WarningText = QStringLiteral(
    "Reconfiguring the Editor will delete all your modifications to the current file! "
    "Open Dialog anyway?");

// Picks `color` in the colour dialog (recording what it opened with) and presses
// OK, or Cancel when `ok` is false.
ModalDriver::Step AnswerColor(const QColor& color, bool ok, QColor* openedWith = nullptr) {
    // Captures by value because the step runs after this function has returned. Only the pointer
    // `openedWith` is copied, so the colour it points to must outlive the dialog.
    return [=](QWidget* w) {
        auto* dialog = qobject_cast<QColorDialog*>(w);
        // Any other window is closed instead of left open, as a modal window nobody answers would
        // hold up the test.
        if (!dialog) {
            w->close();
            return;
        }
        // Has to be read before setCurrentColor below replaces the colour the dialog opened with.
        if (openedWith)
            *openedWith = dialog->currentColor();
        dialog->setCurrentColor(color);
        ok ? dialog->accept() : dialog->reject();
    };
}

// The command, with the main window and the whole set of forms.
class ConfigureEditorTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        EditorRTF->NewDocument();
        edit_->InsertLine(19, "$$Intro");
        edit_->InsertLine(20, "\"Hello\", she said.");
        // Inserting lines marks the story as modified, and a modified story makes the command warn
        // first. Tests that want the warning set the flag again themselves.
        MainForm->Session.FileModified = false;
    }
    // The three modes are not members of the fixture, so values that a test applied with OK are
    // put back here for the tests that follow.
    void TearDown() override {
        PlainTextMode = false;
        UpdateMode = TUpdateMode::KeyUp;
        InsertMode = TInsertMode::AtCaret;
        MainWindowTest::TearDown();
    }

    // What to set in the dialog. Tests fill it by position, so the order of the fields matters:
    // {true, 3, 1, 1, false} is plain text, update mode 3, insert mode 1, version item 1 and
    // Cancel. Version item n stands for version n + 1, so the default 3 gives 4.0.
    struct Choice {
        bool plain = false;
        int updateMode = 0;
        int insertMode = 0;
        int versionItem = 3;
        bool ok = true;
    };
    // What the dialog showed when it opened. The numbers start at -2 because -1 is a real answer,
    // a group with no item chosen; a step that never ran therefore cannot pass for one.
    struct Shown {
        QString colorText;
        bool plain = false;
        bool updateGroupEnabled = true;
        int updateMode = -2;
        int insertMode = -2;
        int versionItem = -2;
    };

    // `choice` is copied into the step, which runs later inside Configure; `shown` must still
    // exist then.
    static ModalDriver::Step AnswerConfig(Choice choice, Shown* shown = nullptr) {
        return [=](QWidget* w) {
            auto* form = qobject_cast<TConfigEditorForm*>(w);
            if (!form) {
                w->close();
                return;
            }
            // Taken before the clicks below, which change the very controls that are read here.
            if (shown)
                *shown = {form->bgColorLabel->text(),
                          form->PlainTextCheckBox->isChecked(),
                          form->UpdateModeRadioGroup->isEnabled(),
                          form->UpdateModeRadioGroup->ItemIndex(),
                          form->InsertModeRadioGroup->ItemIndex(),
                          form->VersionRadioGroup->ItemIndex()};
            // click() toggles the box, so it is pressed only when its state differs from the
            // wanted one. It comes before the modes because a dialog opened in plain text mode has
            // its update group disabled, and click() does nothing on a disabled button.
            if (form->PlainTextCheckBox->isChecked() != choice.plain)
                form->PlainTextCheckBox->click();
            form->UpdateModeRadioGroup->Item(choice.updateMode)->click();
            form->InsertModeRadioGroup->Item(choice.insertMode)->click();
            // A negative item leaves the group as the dialog filled it; it does not clear a choice
            // already made.
            if (choice.versionItem >= 0)
                form->VersionRadioGroup->Item(choice.versionItem)->click();
            (choice.ok ? form->Button1 : form->Button2)->click();
        };
    }

    // Position of the first occurrence. A text that is missing gives npos, so callers ask only for
    // text the document holds.
    std::size_t Offset(const std::string& what) const { return edit_->Text().find(what); }

    struct Answered {
        QStringList seen;    // captions of the modal windows, in order
        std::size_t pending; // steps left unused
    };
    // Runs the command while a fresh driver answers its modal windows (a driver
    // passes over a window it answered before, and the forms are reused).
    Answered Configure(std::vector<ModalDriver::Step> steps) {
        ModalDriver driver;
        for (ModalDriver::Step& step : steps)
            driver.Then(std::move(step));
        // Returns only after its modal windows have closed, so the driver's lists are final when
        // they are read and tests can check the results at once.
        main_->ConfigureEditor1Click();
        return {driver.Seen(), driver.Pending()};
    }
};

// The second step is there only in case the dialog opens after all: it would then be answered, and
// its caption would show up in `seen`.
TEST_F(ConfigureEditorTest, CancelInTheWarningLeavesEverythingAndOpensNoDialog) {
    MainForm->Session.FileModified = true;
    const std::string before = edit_->Text();
    MessageBoxSeen seen;
    const Answered answered = Configure({Press(QMessageBox::Cancel, &seen), AnswerConfig({})});

    EXPECT_EQ(seen.caption, "Configure Warning");
    EXPECT_EQ(seen.text, WarningText);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_EQ(answered.seen, QStringList({"Configure Warning"}));
    EXPECT_EQ(edit_->Text(), before);
    EXPECT_TRUE(MainForm->Session.FileModified);
}

// Each value chosen differs from the current one, so any that slipped through Cancel would show.
// The story also stays modified: Discard in the warning throws nothing away until OK is pressed in
// the dialog.
TEST_F(ConfigureEditorTest, CancelAfterDiscardChangesNoOption) {
    MainForm->Session.FileModified = true;
    edit_->SetBackgroundColor(clWhite);
    const std::string before = edit_->Text();
    const TFont baseBefore = edit_->BaseFont();
    const Answered answered =
        Configure({Press(QMessageBox::Discard), AnswerConfig({true, 3, 1, 1, false})});

    EXPECT_EQ(answered.seen, QStringList({"Configure Warning", "Configure Editor"}));
    EXPECT_EQ(edit_->Text(), before);
    EXPECT_FALSE(PlainTextMode);
    EXPECT_EQ(UpdateMode, TUpdateMode::KeyUp);
    EXPECT_EQ(InsertMode, TInsertMode::AtCaret);
    EXPECT_EQ(EditorRTF->Version, 4.0f);
    EXPECT_EQ(edit_->BackgroundColor(), clWhite);
    EXPECT_EQ(edit_->BaseFont(), baseBefore);
    EXPECT_FALSE(main_->UpdateView1->isEnabled());
    EXPECT_TRUE(MainForm->Session.FileModified);
}

// Version item 1 gives 2.0, written "2,0" in the first line. The 20 lines are 18 before <BODY>,
// <BODY> itself and <END>, so the two body lines from SetUp are gone.
TEST_F(ConfigureEditorTest, OkWithoutChangesStartsANewDocumentWithTheChosenVersion) {
    const Answered answered = Configure({AnswerConfig({false, 0, 0, 1})});

    EXPECT_EQ(answered.seen, QStringList({"Configure Editor"})); // no warning
    EXPECT_EQ(EditorRTF->Version, 2.0f);
    ASSERT_EQ(edit_->LineCount(), 20);
    EXPECT_EQ(edit_->Line(0), "QOR 2,0");
    EXPECT_EQ(edit_->Line(18), "<BODY>");
    EXPECT_EQ(edit_->Line(19), "<END>");
    EXPECT_TRUE(EditorRTF->UserFonts.IsEmpty());
}

// A story with a file is read again with the new settings rather than replaced by
// an empty one; its name stays, so Save writes its own file.
TEST_F(ConfigureEditorTest, OkOpensANamedStoryAgainWithTheNewSettings) {
    // The story gets its name by being written to disk and opened through the menu, since the
    // command treats named and unnamed stories differently.
    const QString path = folder_.Path("kept.qor");
    WriteBytes(path, edit_->Text());
    const std::string onDisk = ReadBytes(path);
    ModalDriver opening;
    opening.Then(ChooseFile(path));
    main_->Open1->trigger();
    ASSERT_EQ(opening.Pending(), 0u);
    ASSERT_TRUE(MainForm->Session.FileNamed);
    ASSERT_FALSE(MainForm->Session.FileModified); // no warning before the dialog

    EXPECT_EQ(Configure({AnswerConfig({true, 0, 1, 3})}).pending, 0u);
    EXPECT_TRUE(PlainTextMode);
    EXPECT_EQ(InsertMode, TInsertMode::AtTextEnd);
    EXPECT_EQ(edit_->Text(), onDisk);
    EXPECT_TRUE(MainForm->Session.FileNamed);
    EXPECT_EQ(MainForm->Session.CurrentFileName, QFile::encodeName(path).toStdString());
    EXPECT_FALSE(MainForm->Session.FileModified);
    // In plain text mode even a keyword has the plain text font; the loop below expects
    // KeywordFont at the same place once the mode is off.
    EXPECT_EQ(edit_->FontAt(Offset("<BODY>")), *PlainTextFont);

    // Modified: Discard reads the file again, Save saves the edits first.
    for (const auto answer : {QMessageBox::Discard, QMessageBox::Save}) {
        // Discard has to come first: it leaves the file equal to `onDisk`, while Save rewrites it
        // with the extra line, after which a Discard would no longer read `onDisk` back.
        SCOPED_TRACE(answer == QMessageBox::Save ? "Save" : "Discard");
        edit_->InsertLine(21, "edited");
        const std::string edited = edit_->Text();
        ASSERT_TRUE(MainForm->Session.FileModified);
        EXPECT_EQ(Configure({Press(answer), AnswerConfig({false, 0, 0, 3})}).pending, 0u);
        EXPECT_FALSE(PlainTextMode);
        EXPECT_EQ(edit_->Text(), answer == QMessageBox::Save ? edited : onDisk);
        EXPECT_EQ(ReadBytes(path), edit_->Text());
        EXPECT_FALSE(MainForm->Session.FileModified);
        EXPECT_EQ(edit_->FontAt(Offset("<BODY>")), EditorRTF->KeywordFont);
    }
}

TEST_F(ConfigureEditorTest, OkAppliesModesAndEnablesUpdateViewOnlyForManualUpdate) {
    // Starts with 3 so that the following 0 also proves that the action is disabled again, not
    // merely left disabled.
    for (int mode : {3, 0, 1, 2}) {
        for (int insert : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " insert " << insert);
            EXPECT_EQ(Configure({AnswerConfig({false, mode, insert, 3})}).pending, 0u);
            EXPECT_EQ(ModeNumber(UpdateMode), mode);
            EXPECT_EQ(ModeNumber(InsertMode), insert);
            EXPECT_EQ(main_->UpdateView1->isEnabled(), mode == 3);
            // Keeps the warning out of the next round, whose only step is meant for the dialog.
            MainForm->Session.FileModified = false;
        }
    }
}

TEST_F(ConfigureEditorTest, FillsTheDialogFromTheEditor) {
    struct Case {
        TColor background;
        bool plain;
        std::uint8_t updateMode;
        std::uint8_t insertMode;
        float version;
        Shown expected;
    };
    // The colour text is the six hex digits of the TColor number, in which red is the lowest byte:
    // clRed reads 0000FF. Modes beyond the range end at the last item, 7 at 3 and 9 at 1. The
    // version item is the whole part less one, at most 3: 9.5 gives 3, 1.9 gives 0, and 0.5 gives
    // -1, no item.
    const Case cases[] = {
        {clRed, false, 2, 1, 3.0f, {"0000FF", false, true, 2, 1, 2}},
        {clBlack, true, 1, 0, 4.0f, {"000000", true, false, 1, 0, 3}},
        {0x123456, false, 7, 9, 9.5f, {"123456", false, true, 3, 1, 3}},
        {clWhite, false, 0, 0, 1.9f, {"FFFFFF", false, true, 0, 0, 0}},
        {clWhite, false, 0, 0, 0.5f, {"FFFFFF", false, true, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.colorText.toStdString());
        edit_->SetBackgroundColor(c.background);
        PlainTextMode = c.plain;
        UpdateMode = UpdateModeFromNumber(c.updateMode);
        InsertMode = InsertModeFromNumber(c.insertMode);
        EditorRTF->Version = c.version;
        Shown shown;
        // Ends with Cancel, so the clicks made after the snapshot are not applied to the editor.
        EXPECT_EQ(Configure({AnswerConfig({false, 0, 0, 3, false}, &shown)}).pending, 0u);
        EXPECT_EQ(shown.colorText, c.expected.colorText);
        EXPECT_EQ(shown.plain, c.expected.plain);
        EXPECT_EQ(shown.updateGroupEnabled, c.expected.updateGroupEnabled);
        EXPECT_EQ(shown.updateMode, c.expected.updateMode);
        EXPECT_EQ(shown.insertMode, c.expected.insertMode);
        EXPECT_EQ(shown.versionItem, c.expected.versionItem);
    }
}

// Starting from 0.5 makes the dialog open without a version item, and -1 in the choice leaves it
// so; item -1 plus one is version 0.
TEST_F(ConfigureEditorTest, NoVersionItemGivesVersionZero) {
    EditorRTF->Version = 0.5f;
    EXPECT_EQ(Configure({AnswerConfig({false, 0, 0, -1})}).pending, 0u);
    EXPECT_EQ(EditorRTF->Version, 0.0f);
    EXPECT_EQ(edit_->Line(0), "QOR 0,0");
}

// The plain text font takes the inverse of the background, so black gives white. <BODY> is checked
// along with the ends of the document because coloured mode would give it another font.
TEST_F(ConfigureEditorTest, PlainTextOnBlackShowsEverythingInWhitePlainTextFont) {
    edit_->SetBackgroundColor(clBlack);
    EXPECT_EQ(Configure({AnswerConfig({true, 0, 0, 3})}).pending, 0u);

    EXPECT_TRUE(PlainTextMode);
    EXPECT_TRUE(edit_->PlainText());
    EXPECT_EQ(PlainTextFont->Color, clWhite);
    EXPECT_EQ(PlainTextFont->Name, "Courier New");
    EXPECT_EQ(edit_->BaseFont(), *PlainTextFont);
    EXPECT_EQ(edit_->BackgroundColor(), clBlack);
    for (std::size_t offset : {Offset("QOR"), Offset("<BODY>"), Offset("<END>")})
        EXPECT_EQ(edit_->FontAt(offset), *PlainTextFont) << offset;
}

// Update mode 3 is the manual one, yet OK itself colours the new document: <BODY> has its keyword
// font without Update View being triggered.
TEST_F(ConfigureEditorTest, ColouredModeUsesThePlainFontAndRecolours) {
    edit_->SetBackgroundColor(clWhite);
    EXPECT_EQ(Configure({AnswerConfig({false, 3, 0, 3})}).pending, 0u);

    EXPECT_FALSE(PlainTextMode);
    EXPECT_EQ(PlainTextFont->Color, clBlack); // inverted white
    EXPECT_EQ(edit_->BaseFont(), EditorRTF->PlainFont);
    EXPECT_EQ(edit_->FontAt(Offset("QOR")), EditorRTF->PlainFont);
    EXPECT_EQ(edit_->FontAt(Offset("<BODY>")), EditorRTF->KeywordFont);
}

TEST_F(ConfigureEditorTest, ChosenBackgroundReachesTheEditorOnlyOnOk) {
    edit_->SetBackgroundColor(clWhite);
    // The colour dialog opens inside this step, so its own driver answers it: a
    // timer does not fire again while its own slot runs.
    auto pickThen = [](bool ok) {
        // `ok` is captured by value, as the returned step outlives the call that made it.
        return [ok](QWidget* w) {
            auto* form = qobject_cast<TConfigEditorForm*>(w);
            if (!form) {
                w->close();
                return;
            }
            ModalDriver inner;
            inner.Then(AnswerColor(QColor(0x12, 0x34, 0x56), true));
            // Comes back only when the colour dialog has closed, so the picked colour is already
            // in the form when OK or Cancel is pressed.
            form->bgColorLabelClick();
            (ok ? form->Button1 : form->Button2)->click();
        };
    };
    EXPECT_EQ(Configure({pickThen(false)}).pending, 0u);
    EXPECT_EQ(edit_->BackgroundColor(), clWhite);

    Shown shown;
    EXPECT_EQ(Configure({AnswerConfig({false, 0, 0, 3, false}, &shown)}).pending, 0u);
    EXPECT_EQ(shown.colorText, "FFFFFF"); // the editor's colour again

    EXPECT_EQ(Configure({pickThen(true)}).pending, 0u);
    EXPECT_EQ(edit_->BackgroundColor(), MakeColor(0x12, 0x34, 0x56));
    // Each channel is inverted as 255 minus its value: 0x12 becomes 0xED, 0x34 becomes 0xCB and
    // 0x56 becomes 0xA9.
    EXPECT_EQ(PlainTextFont->Color, MakeColor(0xED, 0xCB, 0xA9));
}

} // namespace
} // namespace qor::test
