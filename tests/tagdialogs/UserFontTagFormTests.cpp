// The UserFont-Tag dialog on its own: the numbered entries, adding and editing
// through the font and colour dialogs, and which entry stays selected after a
// deletion.
#include "FontDialogSteps.h"
#include "tagdialogs/UserFontTagForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qor::test {
namespace {

// Each test gets its own form and driver, since gtest builds a new fixture for every test. A test
// queues its answers in answers_ before it clicks a button: the font and colour dialogs run inside
// that click, which returns after they have closed. Pending() then tells how many answers were not
// used, and so which dialogs did not open.
class UserFontTagFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    }

    // Fills FontList directly, without the dialogs, so RefreshFontList must follow to bring the
    // list box into line. Each font is copied into an object of its own, which is handed over to
    // the list.
    void Load(const std::vector<TFont>& fonts) {
        form_.FontList.Clear();
        for (const TFont& font : fonts)
            form_.FontList.Add(std::make_unique<TFont>(font));
        form_.RefreshFontList();
    }
    // Chooses an entry as the user does, with the mouse.
    void ClickEntry(int index) {
        // item() gives null for an index out of range. The assertion then leaves this helper
        // before the click, but not the test that called it.
        QListWidgetItem* item = form_.ListBox1->item(index);
        ASSERT_NE(item, nullptr);
        // An item view takes mouse events on its viewport, and visualItemRect is in the viewport's
        // coordinates, so the click is sent there and not to the list box.
        QTest::mouseClick(form_.ListBox1->viewport(), Qt::LeftButton, {},
                          form_.ListBox1->visualItemRect(item).center());
    }
    // Reads the texts back from the list box, so a test sees what the user sees; Fonts() reads the
    // stored list instead. Comparing both shows that the two stay in step.
    QStringList Entries() const {
        QStringList entries;
        for (int i = 0; i < form_.ListBox1->count(); ++i)
            entries << form_.ListBox1->item(i)->text();
        return entries;
    }
    // Returns copies, so a later edit or deletion in the form does not change a result already
    // taken.
    std::vector<TFont> Fonts() const {
        std::vector<TFont> fonts;
        for (int i = 0; i < form_.FontList.Count(); ++i)
            fonts.push_back(*form_.FontList.Get(i));
        return fonts;
    }

    TUserFontTagForm form_;
    ModalDriver answers_;
};

TEST_F(UserFontTagFormTest, LooksAsDesigned) {
    EXPECT_EQ(form_.windowTitle(), "UserFonts-Tag Editor");
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(form_.minimumSize(), form_.maximumSize());
    EXPECT_EQ(form_.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(form_.Label1->text(), "Defined Fonts (Showing [ID#],[Name],[Color])");
    EXPECT_EQ(form_.Label1->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form_.ListBox1->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(form_.Button1->text(), "Add Font");
    EXPECT_EQ(form_.Button4->text(), "Edit Font");
    EXPECT_EQ(form_.Button2->text(), "Delete Font");
    EXPECT_EQ(form_.Button3->text(), "Clear All");
    EXPECT_EQ(form_.CheckBox1->text(), "Also prompt fine-color-dialog when modifying Fonts");
    // The add and edit tests rely on this initial state: their first run expects the colour
    // dialog, and one click on the box then switches it off.
    EXPECT_TRUE(form_.CheckBox1->isChecked());
    EXPECT_EQ(form_.CheckBox1->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form_.Label2->text(), QString::fromUtf8("TEST / test / 1234567890 / §$%&!?="));
    EXPECT_EQ(form_.Label2->Font().Color, clWhite);
    EXPECT_EQ(form_.Button5->text(), "OK");
    EXPECT_EQ(form_.Button6->text(), "Cancel");
}

TEST_F(UserFontTagFormTest, EntriesShowNumberNameAndColourBlueFirst) {
    Load({MakeFont("Arial", 12, 0, clRed), MakeFont("Times New Roman", 14, fsBold, clBlue),
          MakeFont("Courier New", 10, 0, 0x00123456)});
    // The six digits are the TColor value in hex, blue byte first: clRed is 0x0000FF and shows as
    // 0000FF, clBlue shows as FF0000, and 0x00123456 keeps its digits.
    EXPECT_EQ(Entries(), QStringList({"#1 Arial 0000FF", "#2 Times New Roman FF0000",
                                      "#3 Courier New 123456"}));
    // Filling the list selects nothing; -1 stands for no selection.
    EXPECT_EQ(form_.SelectedIndex(), -1);
    // EntryText takes the index from zero and shows it from one, so index 11 reads #12.
    EXPECT_EQ(TUserFontTagForm::EntryText(11, MakeFont("X", 8, 0, clBlack)), "#12 X 000000");
}

TEST_F(UserFontTagFormTest, AddFontAsksForFontThenColour) {
    // First use: MS Sans Serif 8 point; the fine colour starts at the colour the
    // font dialog gave, then each font dialog at the last choice.
    QFont firstFont;
    // Starts at a colour other than the expected lime, so the check below passes only if the step
    // has recorded the dialog's colour.
    TColor firstColor = clWhite;
    QFont serif("Liberation Serif", 14);
    serif.setBold(true);
    // Steps are used in the order they are queued: the font dialog opens first, the colour dialog
    // second. The pointers receive what each dialog was opened with, before the answer is given.
    answers_.Then(AnswerFont(serif, clLime, &firstFont));
    answers_.Then(AnswerColor(TColor(0x336699), &firstColor));
    form_.Button1->click();
    EXPECT_EQ(answers_.Pending(), 0u);
    EXPECT_EQ(firstFont.pointSize(), 8);
    EXPECT_EQ(firstColor, clLime);
    // The font dialog's lime was just the starting point; the colour that is stored comes from the
    // second dialog.
    EXPECT_EQ(Fonts(), std::vector<TFont>{MakeFont("Liberation Serif", 14, fsBold, 0x336699)});
    EXPECT_EQ(Entries(), QStringList{"#1 Liberation Serif 336699"});

    // Cancel in either dialog adds nothing; the colour dialog then never opens.
    QFont reopened;
    TColor recoloured = clBlack;
    answers_.Then(AnswerFont(std::nullopt, clBlack, &reopened));
    form_.Button1->click();
    // This time the font is accepted and the colour cancelled, which must drop the accepted font
    // as well: the count stays at 1.
    answers_.Then(AnswerFont(QFont("Liberation Mono", 9), MakeColor(0xFF, 0x00, 0xFF)));
    answers_.Then(AnswerColor(std::nullopt, &recoloured));
    form_.Button1->click();
    EXPECT_EQ(answers_.Pending(), 0u);
    EXPECT_EQ(reopened.family(), "Liberation Serif");
    EXPECT_EQ(reopened.pointSize(), 14);
    EXPECT_EQ(recoloured, MakeColor(0xFF, 0x00, 0xFF));
    EXPECT_EQ(form_.FontList.Count(), 1);

    // Without the check box the font dialog's own colour counts.
    form_.CheckBox1->click();
    answers_.Then(AnswerFont(QFont("Liberation Mono", 9), clLime));
    answers_.Then(Dismiss()); // must stay unused
    form_.Button1->click();
    // The spare step would have been used up by a colour dialog, so one step left proves that none
    // opened.
    EXPECT_EQ(answers_.Pending(), 1u);
    EXPECT_EQ(Fonts().back(), MakeFont("Liberation Mono", 9, 0, clLime));
    EXPECT_EQ(Entries(), QStringList({"#1 Liberation Serif 336699", "#2 Liberation Mono 00FF00"}));
}

TEST_F(UserFontTagFormTest, EditFontReplacesTheSelectedEntryInPlace) {
    Load({MakeFont("Arial", 12, 0, clRed), MakeFont("Arial", 13, 0, clRed),
          MakeFont("Arial", 14, 0, clRed)});
    // Nothing selected: no dialog, no change.
    answers_.Then(Dismiss());
    form_.Button4->click();
    EXPECT_EQ(answers_.Pending(), 1u);
    // Drops the unused step; otherwise it would answer the first dialog of the edit below.
    answers_.Forget();

    ClickEntry(1);
    // Both dialogs open on the entry: OK in each keeps its font and colour.
    QFont openedFont;
    TColor openedColor = clBlack;
    TColor openedFineColor = clBlack;
    // Written out by hand because the dialog must be accepted exactly as it opened, with no font
    // or colour set by the test.
    answers_.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<TFontDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        QCoreApplication::processEvents();
        openedFont = dialog->currentFont();
        openedColor = dialog->SelectedColor();
        dialog->accept();
    });
    answers_.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<TColorDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // Read before Return is sent, since that key closes the dialog.
        openedFineColor = FromQColor(dialog->currentColor());
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    form_.Button4->click();
    EXPECT_EQ(answers_.Pending(), 0u);
    // The three entries differ in size alone, so 13 points shows that the dialog opened on entry 1
    // and not on a neighbour.
    EXPECT_EQ(openedFont.pointSize(), 13);
    EXPECT_EQ(openedColor, clRed);
    EXPECT_EQ(openedFineColor, clRed);
    EXPECT_EQ(Fonts()[1], MakeFont("Arial", 13, 0, clRed));

    // There is no new click on the entry: the selection has to survive the edit before. With the
    // box still checked, yellow from the colour dialog wins over the font dialog's blue.
    answers_.Then(AnswerFont(QFont("Liberation Serif", 20), clBlue));
    answers_.Then(AnswerColor(clYellow));
    form_.Button4->click();
    EXPECT_EQ(Fonts()[1], MakeFont("Liberation Serif", 20, 0, clYellow));
    form_.CheckBox1->click();
    answers_.Then(AnswerFont(QFont("Liberation Mono", 11), clBlue));
    form_.Button4->click();
    EXPECT_EQ(answers_.Pending(), 0u);
    EXPECT_EQ(Fonts()[1], MakeFont("Liberation Mono", 11, 0, clBlue));
    EXPECT_EQ(Entries(),
              QStringList({"#1 Arial 0000FF", "#2 Liberation Mono FF0000", "#3 Arial 0000FF"}));
    EXPECT_EQ(form_.SelectedIndex(), 1);
}

// Deleting selects the entry before the deleted one, or the new first entry, and
// renumbers the rest.
TEST_F(UserFontTagFormTest, DeleteFontSelectsTheNeighbourAndRenumbers) {
    struct Case {
        int count;
        int selected; // -1: none
        QStringList entries;
        int selectedAfter;
    };
    // In the first case F2 goes, F3 and F4 move up to #2 and #3, and the selection falls from 1 to
    // 0. Deleting index 0 has no entry before it, so the selection stays at 0, or becomes -1 when
    // the list is now empty. With nothing selected, nothing is deleted.
    const Case cases[] = {
        {4, 1, {"#1 F1 000000", "#2 F3 000000", "#3 F4 000000"}, 0},
        {4, 3, {"#1 F1 000000", "#2 F2 000000", "#3 F3 000000"}, 2},
        {3, 0, {"#1 F2 000000", "#2 F3 000000"}, 0},
        {1, 0, {}, -1},
        {3, -1, {"#1 F1 000000", "#2 F2 000000", "#3 F3 000000"}, -1},
    };
    for (const Case& c : cases) {
        std::vector<TFont> fonts;
        for (int i = 1; i <= c.count; ++i)
            fonts.push_back(MakeFont("F" + std::to_string(i), 10, 0, clBlack));
        Load(fonts);
        if (c.selected >= 0)
            ClickEntry(c.selected);
        form_.Button2->click();
        EXPECT_EQ(Entries(), c.entries) << c.count << " fonts, deleting " << c.selected;
        EXPECT_EQ(form_.FontList.Count(), c.entries.size());
        EXPECT_EQ(form_.SelectedIndex(), c.selectedAfter)
            << c.count << " fonts, deleting " << c.selected;
    }
}

TEST_F(UserFontTagFormTest, ClearAllEmptiesTheList) {
    Load({MakeFont("Arial", 12, 0, clRed), MakeFont("Arial", 13, 0, clRed)});
    // Selects an entry first, so that the test also shows the selection going away with the list.
    ClickEntry(1);
    form_.Button3->click();
    EXPECT_TRUE(form_.FontList.IsEmpty());
    EXPECT_EQ(form_.ListBox1->count(), 0);
    EXPECT_EQ(form_.SelectedIndex(), -1);
}

// Only the user's choice of an entry shows its font in the sample.
TEST_F(UserFontTagFormTest, SampleShowsTheChosenEntrysFont) {
    const TFont first = MakeFont("Liberation Serif", 16, fsItalic, clLime);
    const TFont second = MakeFont("Liberation Mono", 11, fsBold, clAqua);
    Load({first, second});
    const TFont before = form_.Label2->Font();
    form_.RefreshFontList();
    EXPECT_EQ(form_.Label2->Font(), before);

    ClickEntry(1);
    EXPECT_EQ(form_.Label2->Font(), second);
    // Font() is the TFont the label was given, font() the QFont it draws with; both have to follow
    // the choice.
    EXPECT_EQ(form_.Label2->font().family(), "Liberation Mono");
    // Moving with the arrow keys counts as the user's choice too: Up goes from entry 1 to entry 0.
    QTest::keyClick(form_.ListBox1, Qt::Key_Up);
    EXPECT_EQ(form_.Label2->Font(), first);

    // Deleting moves the selection but leaves the sample alone.
    ClickEntry(1);
    form_.Button2->click();
    EXPECT_EQ(form_.SelectedIndex(), 0);
    // The second font is no longer in the list, yet the sample still shows it, although the first
    // entry is now selected.
    EXPECT_EQ(form_.Label2->Font(), second);
}

} // namespace
} // namespace qor::test
