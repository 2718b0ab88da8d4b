// The Controls-Tag and Title-Tag commands: what OK writes into the header, what
// Cancel leaves alone, and which of them recolours.
#include "HeaderCommandFixture.h"
#include "tagdialogs/ControlsTagForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qor::test {
namespace {

// Header lines of a story without user fonts.
constexpr int SpeechLine = 14;
// Zero-based, as Lines() indexes them, so 15 is the sixteenth line of the text.
constexpr int CommentLine = 15;
constexpr int TitleLine = 17;

// The tests take a snapshot with Lines(), run one command against a scripted dialog and compare
// the whole text afterwards, so a command that touches a line it should not is caught as well.
class TagCommandTest : public NewStoryTest {
protected:
    TagCommandTest() : NewStoryTest("Once upon a time") {}

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < edit_->LineCount(); ++i)
            lines.push_back(edit_->Line(i));
        return lines;
    }

    // Runs a command while a fresh driver answers its modal windows (a driver
    // passes over a window it answered before, and the forms are reused); returns
    // how many steps were left unused.
    std::size_t Run(void (TMainForm::*command)(), ModalDriver::Step step) {
        ModalDriver driver;
        driver.Then(std::move(step));
        (main_->*command)();
        // Zero means the command did open a window that used up the step; one means it returned
        // without asking anything. Callers check for zero, as otherwise a command that does
        // nothing could pass for a cancelled one.
        return driver.Pending();
    }
};

// Ticks the dialog's boxes as asked (recording what it showed) and presses a button.
ModalDriver::Step AnswerControls(bool speech, bool comment, bool ok,
                                 std::pair<bool, bool>* shown = nullptr) {
    // Captures by copy because the step runs after this function has returned. Only the pointer
    // `shown` is copied, so its target must outlive the command.
    return [=](QWidget* w) {
        auto* form = qobject_cast<TControlsTagForm*>(w);
        // An unexpected window is closed, since a modal one left open would keep the command from
        // returning.
        if (!form) {
            w->close();
            return;
        }
        if (shown)
            *shown = {form->CheckBox1->isChecked(), form->CheckBox2->isChecked()};
        // A click toggles, so it is sent only where the box differs: with the box ticked and
        // `speech` false, one click unticks it; with both true none is sent.
        if (form->CheckBox1->isChecked() != speech)
            form->CheckBox1->click();
        if (form->CheckBox2->isChecked() != comment)
            form->CheckBox2->click();
        (ok ? form->Button1 : form->Button2)->click();
    };
}

TEST_F(TagCommandTest, ControlsTagFormLooksAsDesigned) {
    TControlsTagForm& form = *ControlsTagForm;
    EXPECT_EQ(form.windowTitle(), "Controls-Tag Editor");
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(form.CheckBox1->text(), "Auto-Format Speeches");
    EXPECT_EQ(form.CheckBox2->text(), "Auto-Format Comments");
    EXPECT_EQ(form.CheckBox1->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form.Button1->text(), "OK");
    EXPECT_EQ(form.Button2->text(), "Cancel");
    EXPECT_FALSE(form.isVisible());
}

TEST_F(TagCommandTest, ControlsTagOkWritesBothSwitchesAndColours) {
    // All four combinations, so that swapped boxes show up. Take {true, false}: the story starts
    // with 0 and 1, the dialog must show that, both boxes are clicked, and the lines end as 1 and
    // 0.
    const std::pair<bool, bool> cases[] = {
        {false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& [speech, comment] : cases) {
        SCOPED_TRACE(testing::Message() << "speech " << speech << " comment " << comment);
        // Start from the opposite values, so the dialog must show and change both.
        EditorRTF->UseFormatSpeech = !speech;
        EditorRTF->UseFormatComment = !comment;
        EditorRTF->WriteHeader();
        ShowUncoloured();
        // Taken after the header is rewritten, then changed in two places only, so the comparison
        // also shows that no other line changed.
        std::vector<std::string> expected = Lines();
        expected[SpeechLine] = std::string("useFormatSpeech=") + (speech ? "1" : "0");
        expected[CommentLine] = std::string("useFormatComment=") + (comment ? "1" : "0");

        std::pair<bool, bool> shown;
        EXPECT_EQ(Run(&TMainForm::ControlsTag1Click, AnswerControls(speech, comment, true, &shown)),
                  0u);
        EXPECT_EQ(shown, std::make_pair(!speech, !comment));
        EXPECT_EQ(EditorRTF->UseFormatSpeech, speech);
        EXPECT_EQ(EditorRTF->UseFormatComment, comment);
        EXPECT_EQ(Lines(), expected);
        EXPECT_TRUE(IsColoured(BodyOffset()));
        EXPECT_TRUE(MainForm->Session.FileModified);
    }
}

TEST_F(TagCommandTest, OneUndoTakesTheHeaderCommandBackWhole) {
    FirstRun = false; // no start-up step on showing
    main_->show();
    QApplication::setActiveWindow(main_);
    edit_->setFocus();
    // Leaves the command's own change as the only thing to undo.
    edit_->ClearUndo();
    const std::vector<std::string> before = Lines();
    EXPECT_EQ(Run(&TMainForm::ControlsTag1Click,
                  AnswerControls(!EditorRTF->UseFormatSpeech, EditorRTF->UseFormatComment, true)),
              0u);
    // Without a real change the comparison after Undo would prove nothing.
    ASSERT_NE(Lines(), before);
    // The offscreen platform does not give the window back its focus after a dialog.
    QApplication::setActiveWindow(main_);
    QCoreApplication::processEvents();
    ASSERT_TRUE(main_->Undo1->isEnabled());
    main_->Undo1->trigger();
    EXPECT_EQ(Lines(), before);
    QCoreApplication::processEvents();
    // One Undo has emptied the history, so the command's edits form a single step; had the rewrite
    // been split into several, the item would still be enabled.
    EXPECT_FALSE(main_->Undo1->isEnabled());
}

TEST_F(TagCommandTest, ControlsTagOkWithoutChangeColoursEvenInPlainAndManualMode) {
    PlainTextMode = true;
    UpdateMode = TUpdateMode::Manual;
    const std::vector<std::string> before = Lines();
    EXPECT_EQ(Run(&TMainForm::ControlsTag1Click,
                  AnswerControls(EditorRTF->UseFormatSpeech, EditorRTF->UseFormatComment, true)),
              0u);
    // OK with the same values leaves the text equal, yet the story still counts as modified and is
    // coloured.
    EXPECT_EQ(Lines(), before);
    EXPECT_TRUE(IsColoured(BodyOffset()));
    EXPECT_TRUE(MainForm->Session.FileModified);
}

TEST_F(TagCommandTest, ControlsTagCancelChangesNothing) {
    const std::string before = edit_->Text();
    // Both switches are on at the start, so the answer unticks both boxes and Cancel has something
    // to throw away.
    EXPECT_EQ(Run(&TMainForm::ControlsTag1Click, AnswerControls(false, false, false)), 0u);
    EXPECT_TRUE(EditorRTF->UseFormatSpeech);
    EXPECT_TRUE(EditorRTF->UseFormatComment);
    EXPECT_EQ(edit_->Text(), before);
    EXPECT_FALSE(IsColoured(BodyOffset()));
    EXPECT_FALSE(MainForm->Session.FileModified);
}

struct InputSeen {
    QString caption;
    QString value;
    bool promptShown = false;
};

// Answers the input dialog: types `text` (unless null) and presses OK or Abbrechen.
ModalDriver::Step AnswerInput(const QString& text, bool ok, InputSeen* seen) {
    return [=](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>();
        if (!edit) {
            w->close();
            return;
        }
        seen->caption = w->windowTitle();
        seen->value = edit->text();
        for (const QLabel* label : w->findChildren<QLabel*>())
            seen->promptShown |= label->text() == "Enter a new Title for the QOR-File";
        // Null and empty differ: QString() keeps the preset text, while "" clears the field and so
        // tests an empty title.
        if (!text.isNull())
            edit->setText(text);
        for (QPushButton* button : w->findChildren<QPushButton*>()) {
            if (button->text() == (ok ? "OK" : "Abbrechen")) {
                button->click();
                return;
            }
        }
        w->close();
    };
}

TEST_F(TagCommandTest, TitleTagOkStoresTheTitleWithoutColouring) {
    struct Case {
        QString typed;
        std::string stored; // Windows-1252 bytes
    };
    // The last title tells Windows-1252 from Latin-1: U+00E9 becomes E9 and U+00A7 becomes A7 in
    // both, but the euro sign U+20AC has a byte only in Windows-1252, 80. The empty title must
    // leave an empty line rather than remove it.
    const Case cases[] = {
        {QStringLiteral("Chapter One"), "Chapter One"},
        {QStringLiteral(""), ""},
        {QStringLiteral("Caf\u00e9 \u00a7 \u20ac"), "Caf\xE9 \xA7 \x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EditorRTF->Title = "Old Title";
        EditorRTF->WriteHeader();
        ShowUncoloured();
        std::vector<std::string> expected = Lines();
        expected[TitleLine] = c.stored;

        InputSeen seen;
        EXPECT_EQ(Run(&TMainForm::TitleTag1Click, AnswerInput(c.typed, true, &seen)), 0u);
        EXPECT_EQ(seen.caption, "New QOR-Title");
        EXPECT_TRUE(seen.promptShown);
        EXPECT_EQ(seen.value, "Old Title");
        EXPECT_EQ(EditorRTF->Title, c.stored);
        EXPECT_EQ(Lines(), expected);
        EXPECT_FALSE(IsColoured(BodyOffset()));
        EXPECT_TRUE(MainForm->Session.FileModified);
    }
}

TEST_F(TagCommandTest, TitleTagPresetsNonAsciiTitle) {
    EditorRTF->Title = "Caf\xE9";
    EditorRTF->WriteHeader();
    InputSeen seen;
    // Nothing is typed, so the byte E9 goes to the dialog as U+00E9 and comes back as the same
    // byte.
    EXPECT_EQ(Run(&TMainForm::TitleTag1Click, AnswerInput(QString(), true, &seen)), 0u);
    EXPECT_EQ(seen.value, QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(EditorRTF->Title, "Caf\xE9");
    EXPECT_EQ(edit_->Line(TitleLine), "Caf\xE9");
}

// A title the header cannot hold is reported and the input opens again with it;
// the title typed next is stored.
TEST_F(TagCommandTest, TitleTagRefusesATitleTheHeaderCannotHold) {
    // Each typed title goes with a part of the message it must cause: one has both angle brackets,
    // the other a character without a Windows-1252 byte.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Chapter <One>"), QStringLiteral("both \"<\" and \">\"")},
        {QStringLiteral("Snow \u2603"), QStringLiteral("\u2603 (U+2603)")},
    };
    for (const auto& [typed, said] : cases) {
        SCOPED_TRACE(typed.toStdString());
        EditorRTF->Title = "Old Title";
        EditorRTF->WriteHeader();
        ShowUncoloured();

        QString caption;
        QString message;
        InputSeen first;
        InputSeen again;
        // Run() takes a single step, so this test sets up its own driver: the title is refused,
        // the message is read, and the input is answered once more, all within one call of the
        // command.
        ModalDriver driver;
        driver.Then(AnswerInput(typed, true, &first));
        driver.Then(ReadError(&caption, &message));
        driver.Then(AnswerInput(QStringLiteral("Chapter One"), true, &again));
        main_->TitleTag1Click();

        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(caption, "New QOR-Title");
        EXPECT_TRUE(message.contains(said)) << message.toStdString();
        // The second input starts from the refused text and not from the stored "Old Title", so
        // the user can correct it.
        EXPECT_EQ(again.value, typed);
        EXPECT_EQ(EditorRTF->Title, "Chapter One");
        EXPECT_EQ(edit_->Line(TitleLine), "Chapter One");
    }
}

TEST_F(TagCommandTest, TitleTagCancelChangesNothing) {
    const std::string before = edit_->Text();
    InputSeen seen;
    // The field is changed before Cancel is pressed, so a command that stored the text regardless
    // would fail below.
    EXPECT_EQ(Run(&TMainForm::TitleTag1Click,
                  AnswerInput(QStringLiteral("Typed but cancelled"), false, &seen)),
              0u);
    EXPECT_EQ(EditorRTF->Title, "New QOR-File");
    EXPECT_EQ(edit_->Text(), before);
    EXPECT_FALSE(MainForm->Session.FileModified);
}

} // namespace
} // namespace qor::test
