// The Data-Tag dialog: its looks, the spinners' carry and borrow between the
// whole part and the tenths, and how it reads a typed version.
#include "tagdialogs/DataTagForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace qor::test {
namespace {

TEST(DataTagForm, LooksAsDesigned) {
    TDataTagForm form;
    EXPECT_EQ(form.windowTitle(), "Data-Tag Editor");
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(form.Label1->text(), "Name of Author:");
    EXPECT_EQ(form.Label1->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form.Label2->text(), "Version of this File:");
    EXPECT_EQ(form.Label3->text(), "QOR-File Mode:");
    EXPECT_EQ(form.Edit1->text(), "Author");
    EXPECT_EQ(form.Edit2->text(), "1,0");
    EXPECT_EQ(form.Button1->text(), "OK");
    EXPECT_EQ(form.Button2->text(), "Cancel");
    EXPECT_EQ(form.UpDown1->Position(), 0);
    EXPECT_EQ(form.UpDown2->Position(), 1);

    // The modes are shown only, as NAM_Mode:hhhhxhhhh.
    ASSERT_EQ(form.ListBox1->count(), 3);
    const QRegularExpression mode("^[A-Z]{3}_(Basic|Secured|Admin):[0-9A-F]{4}x[0-9A-F]{4}$");
    const char* const words[] = {"_Basic:", "_Secured:", "_Admin:"};
    for (int i = 0; i < 3; ++i) {
        const QString entry = form.ListBox1->item(i)->text();
        EXPECT_TRUE(mode.match(entry).hasMatch()) << entry.toStdString();
        EXPECT_TRUE(entry.contains(words[i])) << entry.toStdString();
    }
    EXPECT_FALSE(form.ListBox1->isEnabled());
    EXPECT_EQ(form.ListBox1->palette().color(QPalette::Disabled, QPalette::Base),
              QColor(192, 192, 192));

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()); // not resizable
    form.hide();
}

TEST(DataTagForm, EditsTakeAtMostThirtyCharacters) {
    TDataTagForm form;
    form.show();
    for (QLineEdit* edit : {form.Edit1, form.Edit2}) {
        edit->clear();
        QTest::keyClicks(edit, QString(35, 'a'));
        EXPECT_EQ(edit->text(), QString(30, 'a'));
    }
    form.hide();
}

TEST(DataTagForm, VersionTextDropsTrailingZeros) {
    const std::pair<float, const char*> cases[] = {
        {1.0f, "1"}, {1.5f, "1,5"}, {2.25f, "2,25"}, {12.3f, "12,3"},
        {0.0f, "0"}, {4.1f, "4,1"}, {100.0f, "100"}, {2.345f, "2,35"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(TDataTagForm::VersionText(value), text) << value;
}

// Showing the dialog sets the spinners from the typed version and leaves the text.
TEST(DataTagForm, ShowingSetsTheSpinnersFromTheText) {
    struct Case {
        const char* text;
        int whole;
        int tenths;
    };
    const Case cases[] = {
        {"1", 1, 0},   {"1,3", 1, 3},   {"2,25", 2, 2},     {"2,3", 2, 3},  {"0,7", 0, 7},
        {"9,9", 9, 9}, {"150", 100, 0}, {"-1,5", 0, 0},     {"abc", 1, 0},  {"", 1, 0},
        {"1.5", 1, 0}, {"25e-1", 2, 5}, {"100,95", 100, 9}, {"0,01", 0, 0},
    };
    TDataTagForm form;
    for (const Case& c : cases) {
        form.UpDown1->SetPosition(50);
        form.UpDown2->SetPosition(5);
        form.Edit2->setText(c.text);
        form.show();
        EXPECT_EQ(form.UpDown1->Position(), c.whole) << c.text;
        EXPECT_EQ(form.UpDown2->Position(), c.tenths) << c.text;
        EXPECT_EQ(form.Edit2->text(), c.text);
        form.hide();
    }
}

enum class Arrow { WholeUp, WholeDown, TenthsUp, TenthsDown };

void PressArrow(TDataTagForm& form, Arrow arrow) {
    QToolButton* button = nullptr;
    switch (arrow) {
    case Arrow::WholeUp:
        button = form.UpDown1->UpButton;
        break;
    case Arrow::WholeDown:
        button = form.UpDown1->DownButton;
        break;
    case Arrow::TenthsUp:
        button = form.UpDown2->UpButton;
        break;
    case Arrow::TenthsDown:
        button = form.UpDown2->DownButton;
        break;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// Each press on an arrow, from the version shown when the dialog opened (or typed
// afterwards), and the version text it leaves in the field.
TEST(DataTagForm, SpinnersStepTheVersionWithCarryAndBorrow) {
    using A = Arrow;
    struct Press {
        Arrow arrow;
        const char* shown;
    };
    struct Case {
        const char* opened;
        const char* typed; // typed after opening, or null
        std::vector<Press> presses;
    };
    const std::vector<Case> cases = {
        {"1",
         nullptr,
         {{A::TenthsUp, "1,1"},
          {A::TenthsUp, "1,2"},
          {A::TenthsUp, "1,3"},
          {A::TenthsUp, "1,4"},
          {A::TenthsUp, "1,5"},
          {A::TenthsUp, "1,6"},
          {A::TenthsUp, "1,7"},
          {A::TenthsUp, "1,8"},
          {A::TenthsUp, "1,9"},
          {A::TenthsUp, "2"},
          {A::TenthsDown, "1,9"}}},
        {"1,1", nullptr, {{A::TenthsDown, "1"}, {A::TenthsDown, "0,9"}, {A::TenthsUp, "1"}}},
        {"0", nullptr, {{A::TenthsDown, "0,9"}, {A::TenthsDown, "0,8"}}},
        {"0,1", nullptr, {{A::TenthsDown, "0"}, {A::TenthsDown, "0,9"}}},
        {"100,9", nullptr, {{A::TenthsUp, "100"}, {A::TenthsUp, "100,1"}}},
        {"1,5", nullptr, {{A::WholeUp, "2,5"}, {A::WholeDown, "1,5"}, {A::WholeDown, "0,5"}}},
        {"2,25", nullptr, {{A::TenthsUp, "2,3"}}},
        {"1", "3,5", {{A::WholeUp, "2"}}},
        {"1", "3,5", {{A::TenthsUp, "1,1"}}},
        {"xyz", nullptr, {{A::TenthsUp, "1,1"}}},
        // A press at either end of the whole part's range changes nothing, not even
        // text typed since.
        {"100,5", "typed", {{A::WholeUp, "typed"}, {A::WholeDown, "99,5"}}},
        {"0,5", "typed", {{A::WholeDown, "typed"}, {A::WholeUp, "1,5"}}},
    };
    TDataTagForm form;
    for (const Case& c : cases) {
        form.Edit2->setText(c.opened);
        form.show();
        if (c.typed)
            form.Edit2->setText(c.typed);
        std::string trail = c.opened;
        for (const Press& press : c.presses) {
            PressArrow(form, press.arrow);
            trail += " -> " + form.Edit2->text().toStdString();
            EXPECT_EQ(form.Edit2->text(), press.shown) << trail;
        }
        form.hide();
    }
}

} // namespace
} // namespace qor::test

// The "&Data-Tag" command over the main window's story.
#include "HeaderCommandFixture.h"

namespace qor::test {
namespace {

struct DataTagSeen {
    QString author;
    QString version;
    int mode = -1;
};

// Records what the dialog showed, types `author` and `version` (where not null)
// and presses OK or Cancel.
DialogAnswers::Step AnswerDataTag(const QString& author, const QString& version, bool ok,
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
DialogAnswers::Step TypeThenPressOk(const QString& author, const QString& version) {
    return [=](QWidget* w) {
        auto* form = qobject_cast<TDataTagForm*>(w);
        if (!form) {
            w->close();
            return;
        }
        form->Edit1->setText(author);
        form->Edit2->setText(version);
        QTimer::singleShot(0, form->Button1, &QPushButton::click);
    };
}

using DataTagCommand = HeaderCommandTest;

TEST_F(DataTagCommand, OkStoresAuthorVersionAndModeZeroAndRewritesTheHeader) {
    PlainTextMode = true; // colours all the same
    UpdateMode = 3;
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
    EXPECT_TRUE(FileModified);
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
    EXPECT_FALSE(FileModified);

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
        EXPECT_FALSE(FileModified);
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
    EXPECT_TRUE(FileModified);
}

} // namespace
} // namespace qor::test
