// The "&Data-Tag" command over the main window's story.
#include "HeaderCommandFixture.h"
#include "tagdialogs/DataTagForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <vector>

namespace qor::test {
namespace {

struct DataTagSeen {
    QString author;
    QString version;
    int mode = -1;
};

// Records what the dialog showed, types `author` and `version` (where not null)
// and presses OK or Cancel.
ModalDriver::Step AnswerDataTag(const QString& author, const QString& version, bool ok,
                                DataTagSeen* seen = nullptr) {
    return [=](QWidget* w) {
        auto* form = qobject_cast<TDataTagForm*>(w);
        if (!form) {
            w->close();
            return;
        }
        if (seen)
            *seen = {form->Edit1->text(), form->Edit2->text(), form->ListBox1->currentRow()};
        if (!author.isNull())
            form->Edit1->setText(author);
        if (!version.isNull())
            form->Edit2->setText(version);
        (ok ? form->Button1 : form->Button2)->click();
    };
}

// Types `author` and `version` and presses OK once this step has returned, so that
// the message OK may show is answered by the next step while the dialog stays open.
ModalDriver::Step TypeThenPressOk(const QString& author, const QString& version) {
    return [=](QWidget* w) {
        auto* form = qobject_cast<TDataTagForm*>(w);
        if (!form) {
            w->close();
            return;
        }
        form->Edit1->setText(author);
        form->Edit2->setText(version);
        AfterStep(form->Button1, [form] { form->Button1->click(); });
    };
}

using DataTagCommand = HeaderCommandTest;

TEST_F(DataTagCommand, OkStoresAuthorVersionAndModeZeroAndRewritesTheHeader) {
    PlainTextMode = true; // colours all the same
    UpdateMode = TUpdateMode::Manual;
    EditorRTF->Author = "Old Author";
    EditorRTF->FileVersion = 1.0f;
    EditorRTF->FileMode = 7; // as loaded from some story
    EditorRTF->WriteHeader();
    ShowUncoloured();
    const std::string expected = RewrittenText([](TQOREditorRTF& story) {
        story.Author = "Jane D\xF6";
        story.FileVersion = 2.25f;
        story.FileMode = 0;
    });

    DataTagSeen seen;
    answers_.Then(AnswerDataTag(QString::fromUtf8("Jane Dö"), "2,25", true, &seen));
    main_->DataTag1Click();

    EXPECT_EQ(answers_.Pending(), 0u);
    EXPECT_EQ(seen.author, "Old Author");
    EXPECT_EQ(seen.version, "1");
    EXPECT_EQ(seen.mode, 0);
    EXPECT_EQ(EditorRTF->Author, "Jane D\xF6");
    EXPECT_EQ(EditorRTF->FileVersion, 2.25f);
    EXPECT_EQ(EditorRTF->FileMode, 0);
    EXPECT_EQ(edit_->Text(), expected);
    EXPECT_EQ(edit_->Line(3), "2,2");
    EXPECT_EQ(edit_->Line(4), "0");
    EXPECT_TRUE(IsColoured(BodyOffset()));
    EXPECT_TRUE(MainForm->Session.FileModified);
}

TEST_F(DataTagCommand, OkWithAnEmptyAuthorStoresIt) {
    answers_.Then(AnswerDataTag("", QString(), true));
    main_->DataTag1Click();
    EXPECT_EQ(EditorRTF->Author, "");
    EXPECT_EQ(edit_->Line(2), "");
    EXPECT_EQ(EditorRTF->FileVersion, 0.0f); // "0" shown, stored back unchanged
}

TEST_F(DataTagCommand, CancelChangesNothingAndTheNextOpeningShowsTheStory) {
    const std::string before = edit_->Text();
    answers_.Then(AnswerDataTag("Someone Else", "9,9", false));
    main_->DataTag1Click();
    EXPECT_EQ(edit_->Text(), before);
    EXPECT_EQ(EditorRTF->Author, "New Author");
    EXPECT_EQ(EditorRTF->FileVersion, 0.0f);
    EXPECT_FALSE(IsColoured(BodyOffset()));
    EXPECT_FALSE(MainForm->Session.FileModified);

    DataTagSeen seen;
    answers_.Then(AnswerDataTag(QString(), QString(), false, &seen));
    main_->DataTag1Click();
    EXPECT_EQ(answers_.Pending(), 0u);
    EXPECT_EQ(seen.author, "New Author");
    EXPECT_EQ(seen.version, "0");
}

// OK with a value the header could not hold or read back says what is wrong and
// leaves the dialog open with what the user typed; the story is untouched.
TEST_F(DataTagCommand, OkWithAValueTheHeaderCannotHoldKeepsTheDialogOpen) {
    struct Case {
        QString author;
        QString version;
        QString said; // part of the message
    };
    const Case cases[] = {
        {"Jane <jane@example.org>", "1,0", "both \"<\" and \">\""},
        {QString::fromUtf8("Snow \u2603 \U0001F600 \u2603"), "1,0",
         QString::fromUtf8("\u2603 (U+2603), \U0001F600 (U+1F600).")},
        {"Jane", "1.5", "'1.5' is not a number. Write it with a decimal comma"},
        {"Jane", "abc", "'abc' is not a number"},
        {"Jane", "", "'' is not a number"},
        {"Jane", "1e300", "'1e300' is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.author.toStdString() + " / " + c.version.toStdString());
        const std::string before = edit_->Text();
        QString caption;
        QString message;
        DataTagSeen stillOpen;
        ModalDriver driver; // closes a window nobody expected
        driver.Then(TypeThenPressOk(c.author, c.version));
        driver.Then(ReadError(&caption, &message));
        driver.Then(AnswerDataTag(QString(), QString(), false, &stillOpen));
        main_->DataTag1->trigger();

        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(caption, "Data-Tag Editor");
        EXPECT_TRUE(message.contains(c.said)) << message.toStdString();
        EXPECT_EQ(stillOpen.author, c.author);
        EXPECT_EQ(stillOpen.version, c.version);
        EXPECT_EQ(EditorRTF->Author, "New Author");
        EXPECT_EQ(EditorRTF->FileVersion, 0.0f);
        EXPECT_EQ(edit_->Text(), before);
        EXPECT_FALSE(MainForm->Session.FileModified);
    }
}

// A "<" without ">" is no tag line: after the refused OK, the corrected values
// are stored and read back.
TEST_F(DataTagCommand, CorrectedValuesAreStoredAfterARefusedOk) {
    QString caption;
    QString message;
    ModalDriver driver;
    driver.Then(TypeThenPressOk("Tom <tom>", "1,5"));
    driver.Then(ReadError(&caption, &message));
    driver.Then(AnswerDataTag("Tom <3", "1,5", true));
    main_->DataTag1->trigger();

    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_TRUE(message.contains("The author")) << message.toStdString();
    EXPECT_EQ(edit_->Line(2), "Tom <3");
    EXPECT_EQ(edit_->Line(3), "1,5");
    EditorRTF->Author.clear();
    EditorRTF->ParseHeader();
    EXPECT_EQ(EditorRTF->Author, "Tom <3");
    EXPECT_EQ(EditorRTF->FileVersion, 1.5f);
    EXPECT_TRUE(MainForm->Session.FileModified);
}

} // namespace
} // namespace qor::test
