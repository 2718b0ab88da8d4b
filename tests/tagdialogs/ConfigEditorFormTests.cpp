// The Configure Editor dialog on its own: radio groups, the plain-text switch,
// the colour label.
#include "ModalDriver.h"
#include "tagdialogs/ConfigEditorForm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace qor::test {
namespace {

// Reads the captions back in index order, so a single list comparison checks their texts, their
// number and their order together.
QStringList ItemTexts(const TRadioGroup& group) {
    QStringList texts;
    for (int i = 0; i < group.ItemCount(); ++i)
        texts << group.Item(i)->text();
    return texts;
}

// Picks `color` in the colour dialog (recording what it opened with) and presses
// OK, or Cancel when `ok` is false.
ModalDriver::Step AnswerColor(const QColor& color, bool ok, QColor* openedWith = nullptr) {
    // The step runs only later, when a window has opened, so it captures by value. The pointer in
    // openedWith is copied too, and the colour it points to must still exist when the step runs.
    return [=](QWidget* w) {
        auto* dialog = qobject_cast<QColorDialog*>(w);
        // Any other window is closed so that it does not hold up the test. The caller's openedWith
        // then stays an invalid colour, which equals none of the expected ones.
        if (!dialog) {
            w->close();
            return;
        }
        // Read before setCurrentColor below, which replaces the colour the dialog opened with.
        if (openedWith)
            *openedWith = dialog->currentColor();
        dialog->setCurrentColor(color);
        ok ? dialog->accept() : dialog->reject();
    };
}

TEST(ConfigEditorFormTest, LooksAsDesignedWithItsDefaults) {
    TConfigEditorForm form;
    EXPECT_EQ(form.windowTitle(), "Configure Editor");
    // Equal minimum and maximum sizes leave the user no room to resize the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(form.Label1->text(), "Background Color:");
    EXPECT_EQ(form.Label1->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form.bgColorLabel->text(), "clWhite");
    EXPECT_EQ(form.PlainTextCheckBox->text(), "Show plain text (=ignore all formats)");
    EXPECT_EQ(form.UpdateModeRadioGroup->title(), "Update Mode");
    EXPECT_EQ(ItemTexts(*form.UpdateModeRadioGroup),
              QStringList({"Update on Key-Up", "Update on Change", "Update on Enter-Key",
                           "Manual Update"}));
    EXPECT_EQ(form.InsertModeRadioGroup->title(), "Insert Mode");
    EXPECT_EQ(ItemTexts(*form.InsertModeRadioGroup),
              QStringList({"Insert at Cursor", "Insert at Text-End"}));
    EXPECT_EQ(form.VersionRadioGroup->title(), "Using QOR Version");
    EXPECT_EQ(ItemTexts(*form.VersionRadioGroup), QStringList({"1.0", "2.0", "3.0", "4.0"}));
    EXPECT_EQ(form.UpdateModeRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(form.InsertModeRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(form.VersionRadioGroup->ItemIndex(), 3);
    EXPECT_EQ(form.Button1->text(), "OK");
    EXPECT_EQ(form.Button2->text(), "Cancel");
}

TEST(ConfigEditorFormTest, RadioGroupClampsIndexAndReportsEveryChange) {
    TConfigEditorForm form;
    TRadioGroup& group = *form.UpdateModeRadioGroup;
    QSignalSpy clicks(&group, &TRadioGroup::Click);
    // The group has four items, so 7 comes down to index 3.
    group.SetItemIndex(7); // beyond the last item: the last one
    EXPECT_EQ(group.ItemIndex(), 3);
    group.SetItemIndex(-1); // below 0: none
    EXPECT_EQ(group.ItemIndex(), -1);
    group.Item(1)->click(); // the user's choice
    EXPECT_EQ(group.ItemIndex(), 1);
    group.SetItemIndex(1); // no change, no click
    // The spy has counted since before the first call, so the 2 covers all four steps. The index
    // went from 0 to 3, to -1, to 1 and then stayed, so one of those three moves adds no click.
    EXPECT_EQ(clicks.count(), 2);
}

TEST(ConfigEditorFormTest, PlainTextTickGreysTheUpdateModeGroup) {
    TConfigEditorForm form;
    EXPECT_TRUE(form.UpdateModeRadioGroup->isEnabled());
    form.PlainTextCheckBox->click();
    EXPECT_FALSE(form.UpdateModeRadioGroup->isEnabled());
    EXPECT_TRUE(form.InsertModeRadioGroup->isEnabled());
    form.PlainTextCheckBox->click();
    EXPECT_TRUE(form.UpdateModeRadioGroup->isEnabled());
    // setChecked emits toggled but not clicked, so the greying has to follow the state of the box
    // and not the user's click alone.
    form.PlainTextCheckBox->setChecked(true); // by the program as well
    EXPECT_FALSE(form.UpdateModeRadioGroup->isEnabled());
}

TEST(ConfigEditorFormTest, ColourLabelClickPicksAColourStartingFromTheLabelsColour) {
    TConfigEditorForm form;
    form.show();
    // One driver per opening: a driver passes over a window it answered before.
    auto click = [&form](const QColor& pick, bool ok) {
        // Stays invalid unless the step runs, so a dialog that never opened also fails the
        // caller's comparison.
        QColor openedWith;
        ModalDriver driver;
        // Queued before the click, because the click opens the dialog and the answer has to be
        // ready by then.
        driver.Then(AnswerColor(pick, ok, &openedWith));
        QTest::mouseClick(form.bgColorLabel, Qt::LeftButton);
        // Nothing pending means that the dialog did open and that the step was used up.
        EXPECT_EQ(driver.Pending(), 0u);
        return openedWith;
    };

    EXPECT_EQ(click(Qt::red, true), QColor(Qt::white)); // the label's first colour
    EXPECT_EQ(form.ChosenColor(), clRed);
    // The text is hexadecimal with blue first and red last: pure red reads 0000FF, and the yellow
    // further down reads 00FFFF.
    EXPECT_EQ(form.bgColorLabel->text(), "0000FF");
    EXPECT_EQ(form.bgColorLabel->palette().color(QPalette::Window), QColor(Qt::red));

    form.ShowColor(clYellow); // as the command fills it from the editor
    // The dialog opens with yellow and not with the red picked last, so it starts from what the
    // label shows now.
    EXPECT_EQ(click(Qt::blue, false), QColor(Qt::yellow));
    EXPECT_EQ(form.ChosenColor(), clYellow); // Cancel keeps the label
    EXPECT_EQ(form.bgColorLabel->text(), "00FFFF");

    EXPECT_EQ(click(Qt::green, false), QColor(Qt::yellow)); // a cancelled pick is forgotten
}

TEST(ConfigEditorFormTest, EnterInTheColourDialogAcceptsItOnce) {
    TConfigEditorForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    // Keyboard focus needs an active window, so the test stops here if the form does not become
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.ShowColor(MakeColor(0xFF, 0x00, 0xFF));
    form.bgColorLabel->setFocus();

    ModalDriver driver;
    QColor openedWith;
    driver.Then([&openedWith, &form](QWidget* w) {
        auto* dialog = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        openedWith = dialog->currentColor();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        // An Enter that reaches the label meanwhile leaves the open dialog alone.
        dialog->setCurrentColor(Qt::green);
        // Green differs from the label's magenta. If this key made the label start the dialog
        // again, the current colour would go back to magenta and the next check would fail.
        QTest::keyClick(form.bgColorLabel, Qt::Key_Return);
        EXPECT_EQ(dialog->currentColor(), QColor(Qt::green));
        EXPECT_TRUE(dialog->isVisible());
        // Magenta is put back so that the accepted colour is the one expected at the end.
        dialog->setCurrentColor(QColor(0xFF, 0x00, 0xFF));
        // Without a focused child, focusWidget returns null and the key goes to the dialog itself.
        QWidget* keys = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(keys, Qt::Key_Return);
    });
    bool reopened = false;
    // A trap for a second dialog: it runs only if the Enter that accepts the first one also opens
    // another. Unused, it remains as the one pending step checked below.
    driver.Then([&reopened](QWidget* w) {
        reopened = true;
        w->close();
    });
    QTest::keyClick(form.bgColorLabel, Qt::Key_Return);
    EXPECT_EQ(driver.Pending(), 1u);
    EXPECT_FALSE(reopened);
    EXPECT_EQ(openedWith, QColor(0xFF, 0x00, 0xFF));
    EXPECT_EQ(form.ChosenColor(), MakeColor(0xFF, 0x00, 0xFF));
    EXPECT_FALSE(form.ColorDialog1->isVisible());
}

} // namespace
} // namespace qor::test
