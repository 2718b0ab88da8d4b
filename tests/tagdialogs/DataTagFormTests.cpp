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

// The form is not shown until the last checks, so most of these values are the ones it has
// straight after construction.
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
    // Before the first show the spinners do not match the text "1,0": the whole part stands at 0
    // and the tenths at 1. Showing the dialog is what sets them from the text.
    EXPECT_EQ(form.UpDown1->Position(), 0);
    EXPECT_EQ(form.UpDown2->Position(), 1);

    // The modes are shown only, as NAM_Mode:hhhhxhhhh.
    ASSERT_EQ(form.ListBox1->count(), 3);
    // Checks the shape alone: three capitals, a mode name and two groups of four hexadecimal
    // digits. The digits themselves are left open.
    const QRegularExpression mode("^[A-Z]{3}_(Basic|Secured|Admin):[0-9A-F]{4}x[0-9A-F]{4}$");
    // Fixes the order of the modes, which the pattern alone would accept in any order.
    const char* const words[] = {"_Basic:", "_Secured:", "_Admin:"};
    for (int i = 0; i < 3; ++i) {
        const QString entry = form.ListBox1->item(i)->text();
        EXPECT_TRUE(mode.match(entry).hasMatch()) << entry.toStdString();
        EXPECT_TRUE(entry.contains(words[i])) << entry.toStdString();
    }
    EXPECT_FALSE(form.ListBox1->isEnabled());
    // The list is disabled, so it is painted from the palette's Disabled group.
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
        // The fields start with "Author" and "1,0", which would count towards the thirty
        // characters.
        edit->clear();
        // Typed as single keys, the way a user would do it: the first 30 are kept and the last 5
        // dropped.
        QTest::keyClicks(edit, QString(35, 'a'));
        EXPECT_EQ(edit->text(), QString(30, 'a'));
    }
    form.hide();
}

TEST(DataTagForm, VersionTextDropsTrailingZeros) {
    // The decimal sign is a comma and at most two decimals remain. 2.345f is stored slightly above
    // 2.345 and so rounds to "2,35". Only zeros after the comma go, so 100 keeps its own.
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
    // The whole part is held within 0 to 100, so "150" gives 100 and "-1,5" gives 0 and 0. Tenths
    // are cut, not rounded: "100,95" gives 9. Text that does not read as a number, such as "abc",
    // an empty field or "1.5" with a point, counts as 1,0, while an exponent is read: "25e-1" is
    // 2,5.
    const Case cases[] = {
        {"1", 1, 0},   {"1,3", 1, 3},   {"2,25", 2, 2},     {"2,3", 2, 3},  {"0,7", 0, 7},
        {"9,9", 9, 9}, {"150", 100, 0}, {"-1,5", 0, 0},     {"abc", 1, 0},  {"", 1, 0},
        {"1.5", 1, 0}, {"25e-1", 2, 5}, {"100,95", 100, 9}, {"0,01", 0, 0},
    };
    TDataTagForm form;
    for (const Case& c : cases) {
        // No case expects 50, so a whole part left over from before the show would be noticed.
        form.UpDown1->SetPosition(50);
        form.UpDown2->SetPosition(5);
        form.Edit2->setText(c.text);
        form.show();
        EXPECT_EQ(form.UpDown1->Position(), c.whole) << c.text;
        EXPECT_EQ(form.UpDown2->Position(), c.tenths) << c.text;
        EXPECT_EQ(form.Edit2->text(), c.text);
        // Hidden again so that the next round's show is a real one and reads the new text.
        form.hide();
    }
}

enum class Arrow { WholeUp, WholeDown, TenthsUp, TenthsDown };

// Clicks the real arrow button, so the form's own handling of the press is tested. UpDown1 holds
// the whole part and UpDown2 the tenths.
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
    // Tenths wrap with a carry: "1,9" up gives "2", and "1" down gives "0,9". At the ends of the
    // whole part they wrap alone, so "0" down gives "0,9" and "100,9" up gives "100". A press
    // builds the text from the spinners, so "2,25" loses its hundredths and becomes "2,3", and a
    // "3,5" typed after opening at "1" is ignored: whole up gives "2".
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
    // One form serves all the cases, as each show sets the spinners afresh from the opening text.
    TDataTagForm form;
    for (const Case& c : cases) {
        form.Edit2->setText(c.opened);
        form.show();
        // Set after the show, so the spinners still hold the version the dialog opened with.
        if (c.typed)
            form.Edit2->setText(c.typed);
        // Collects the texts so far, such as "1 -> 1,1 -> 1,2", so a failure tells which press in
        // the row went wrong.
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
