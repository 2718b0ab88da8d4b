// The header dialogs from the keyboard: each opens with the focus on its first
// input field, Tab reaches every control that opens a dialog, Space and Enter
// open it, the spinners answer the arrow keys, Enter on a focused button presses
// it, and Enter anywhere else does nothing.
#include "FontDialogSteps.h"
#include "tagdialogs/ConfigEditorForm.h"
#include "tagdialogs/ControlsTagForm.h"
#include "tagdialogs/DataTagForm.h"
#include "tagdialogs/FontTagForm.h"
#include "tagdialogs/SectionsForm.h"
#include "tagdialogs/UserFontTagForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace qor::test {
namespace {

void ShowActive(QWidget& dialog) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// The widgets Tab visits from the current focus, once round the dialog.
std::vector<QWidget*> TabChain(QWidget& dialog) {
    std::vector<QWidget*> chain;
    QWidget* first = QApplication::focusWidget();
    QWidget* current = first;
    do {
        chain.push_back(current);
        QTest::keyClick(current, Qt::Key_Tab);
        current = QApplication::focusWidget();
    } while (current && current != first && chain.size() < 40);
    EXPECT_EQ(current, first) << "Tab does not come round in "
                              << dialog.windowTitle().toStdString();
    return chain;
}

std::size_t Place(const std::vector<QWidget*>& chain, QWidget* widget) {
    return std::size_t(std::find(chain.begin(), chain.end(), widget) - chain.begin());
}

// Each dialog, built fresh, with its first input field and its OK and Cancel
// buttons (the Sections window has only Close).
struct TDialogCase {
    const char* Name;
    std::function<std::unique_ptr<QDialog>()> Build;
    std::function<QWidget*(QDialog&)> FirstInput;
    std::function<QPushButton*(QDialog&)> Ok;
    std::function<QPushButton*(QDialog&)> Cancel;
};

template <typename TForm> TForm& As(QDialog& dialog) {
    return static_cast<TForm&>(dialog);
}

std::vector<TDialogCase> DialogCases() {
    return {
        {"Data-Tag", [] { return std::make_unique<TDataTagForm>(); },
         [](QDialog& d) -> QWidget* { return As<TDataTagForm>(d).Edit1; },
         [](QDialog& d) { return As<TDataTagForm>(d).Button1; },
         [](QDialog& d) { return As<TDataTagForm>(d).Button2; }},
        {"Font-Tag", [] { return std::make_unique<TFontTagForm>(); },
         [](QDialog& d) -> QWidget* { return As<TFontTagForm>(d).PlainLabel; },
         [](QDialog& d) { return As<TFontTagForm>(d).Button1; },
         [](QDialog& d) { return As<TFontTagForm>(d).Button2; }},
        {"UserFont-Tag", [] { return std::make_unique<TUserFontTagForm>(); },
         [](QDialog& d) -> QWidget* { return As<TUserFontTagForm>(d).ListBox1; },
         [](QDialog& d) { return As<TUserFontTagForm>(d).Button5; },
         [](QDialog& d) { return As<TUserFontTagForm>(d).Button6; }},
        {"Controls-Tag", [] { return std::make_unique<TControlsTagForm>(); },
         [](QDialog& d) -> QWidget* { return As<TControlsTagForm>(d).CheckBox1; },
         [](QDialog& d) { return As<TControlsTagForm>(d).Button1; },
         [](QDialog& d) { return As<TControlsTagForm>(d).Button2; }},
        {"Configure Editor", [] { return std::make_unique<TConfigEditorForm>(); },
         [](QDialog& d) -> QWidget* { return As<TConfigEditorForm>(d).bgColorLabel; },
         [](QDialog& d) { return As<TConfigEditorForm>(d).Button1; },
         [](QDialog& d) { return As<TConfigEditorForm>(d).Button2; }},
        {"Sections", [] { return std::make_unique<TSectionsForm>(); },
         [](QDialog& d) -> QWidget* { return As<TSectionsForm>(d).ListBox1; },
         [](QDialog&) -> QPushButton* { return nullptr; },
         [](QDialog& d) { return As<TSectionsForm>(d).Button1; }},
    };
}

// Every opening starts in the first input field, also after the focus was left
// elsewhere the last time.
TEST(DialogKeys, EveryOpeningStartsInTheFirstInputField) {
    for (const TDialogCase& c : DialogCases()) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<QDialog> dialog = c.Build();
        QWidget* first = c.FirstInput(*dialog);
        ShowActive(*dialog);
        EXPECT_EQ(dialog->focusWidget(), first);
        c.Cancel(*dialog)->setFocus();
        ASSERT_EQ(dialog->focusWidget(), c.Cancel(*dialog));
        dialog->hide();
        ShowActive(*dialog);
        // The window's focus widget: where the keys go once it is active.
        EXPECT_EQ(dialog->focusWidget(), first);
    }
}

// Enter on a focused button presses it; Enter on the first input field (no
// button) leaves the dialog open.
TEST(DialogKeys, EnterPressesTheFocusedButtonAndNothingElse) {
    for (const TDialogCase& c : DialogCases()) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<QDialog> dialog = c.Build();
        dialog->setResult(-1);
        ShowActive(*dialog);
        QWidget* first = c.FirstInput(*dialog);
        // Enter on a Font-Tag label or the colour label opens its dialog: that is
        // its own action, tested below. Everywhere else Enter must not close.
        if (!qobject_cast<TActionLabel*>(first)) {
            for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
                QTest::keyClick(first, Qt::Key(key));
                EXPECT_TRUE(dialog->isVisible()) << "Enter in the first field closed it";
                EXPECT_EQ(dialog->result(), -1);
            }
        }
        if (QPushButton* ok = c.Ok(*dialog)) {
            ok->setFocus();
            QTest::keyClick(ok, Qt::Key_Return);
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            ShowActive(*dialog);
        }
        QPushButton* cancel = c.Cancel(*dialog);
        cancel->setFocus();
        dialog->setResult(-1);
        QTest::keyClick(cancel, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(dialog->isVisible());
        if (c.Ok(*dialog)) {
            EXPECT_EQ(dialog->result(), QDialog::Rejected);
        }
    }
}

TEST(DialogKeys, EnterOnTheOtherControlsLeavesTheDialogOpen) {
    TControlsTagForm controls;
    ShowActive(controls);
    QTest::keyClick(controls.CheckBox2, Qt::Key_Return);
    EXPECT_TRUE(controls.isVisible());

    TConfigEditorForm config;
    ShowActive(config);
    for (QWidget* control : std::initializer_list<QWidget*>{config.PlainTextCheckBox,
                                                            config.UpdateModeRadioGroup->Item(2),
                                                            config.VersionRadioGroup->Item(0)}) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Return);
        EXPECT_TRUE(config.isVisible()) << control->metaObject()->className();
    }

    TDataTagForm data;
    ShowActive(data);
    for (QWidget* control : std::initializer_list<QWidget*>{data.Edit2, data.UpDown1}) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Return);
        EXPECT_TRUE(data.isVisible()) << control->metaObject()->className();
    }
}

// An inner button of a dialog, pressed with Enter, does its own job and leaves
// the dialog open.
TEST(DialogKeys, EnterOnClearAllClearsTheUserFonts) {
    TUserFontTagForm form;
    form.FontList.Add(std::make_unique<TFont>(MakeFont("Arial", 12, 0, clRed)));
    form.RefreshFontList();
    ShowActive(form);
    form.Button3->setFocus();
    QTest::keyClick(form.Button3, Qt::Key_Return);
    EXPECT_TRUE(form.FontList.IsEmpty());
    EXPECT_TRUE(form.isVisible());
}

TEST(DialogKeys, TabReachesEveryFontLabelAndTheKeysOpenItsDialogs) {
    TFontTagForm form;
    for (TFontLabel* label :
         {form.PlainLabel, form.SpeechLabel, form.CommentLabel, form.RemarkLabel, form.TitleLabel,
          form.ControlHeadLabel, form.ControlLabel, form.KeywordLabel})
        label->SetFont(MakeFont("Arial", 10, 0, clSilver));
    ShowActive(form);
    // Left to right, top to bottom, then the buttons.
    const std::vector<QWidget*> expected = {
        form.PlainLabel, form.CommentLabel,     form.SpeechLabel,  form.RemarkLabel,
        form.TitleLabel, form.ControlHeadLabel, form.ControlLabel, form.KeywordLabel,
        form.Button1,    form.Button2};
    EXPECT_EQ(TabChain(form), expected);

    ModalDriver driver;
    // Space and Enter choose the font, the menu key only the colour.
    form.TitleLabel->setFocus();
    driver.Then(AnswerFont(QFont("Liberation Serif", 20), clRed));
    QTest::keyClick(form.TitleLabel, Qt::Key_Space);
    EXPECT_EQ(form.TitleLabel->Font(), MakeFont("Liberation Serif", 20, 0, clRed));

    form.KeywordLabel->setFocus();
    driver.Then(AnswerFont(QFont("Liberation Mono", 14), clLime));
    QTest::keyClick(form.KeywordLabel, Qt::Key_Return);
    EXPECT_EQ(form.KeywordLabel->Font(), MakeFont("Liberation Mono", 14, 0, clLime));

    driver.Then(AnswerColor(TColor(0x336699)));
    QTest::keyClick(form.KeywordLabel, Qt::Key_Menu);
    EXPECT_EQ(form.KeywordLabel->Font(), MakeFont("Liberation Mono", 14, 0, 0x336699));
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_TRUE(form.isVisible()); // Enter on a label is not OK
}

TEST(DialogKeys, ColourLabelOpensTheColourDialogFromTheKeyboard) {
    TConfigEditorForm form;
    ShowActive(form);
    const std::vector<QWidget*> chain = TabChain(form);
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.front(), form.bgColorLabel);
    EXPECT_LT(Place(chain, form.PlainTextCheckBox), Place(chain, form.Button1));
    EXPECT_LT(Place(chain, form.Button1), Place(chain, form.Button2));
    EXPECT_NE(Place(chain, form.Button2), chain.size());

    ModalDriver driver;
    for (const int key : {Qt::Key_Space, Qt::Key_Return}) {
        form.bgColorLabel->setFocus();
        driver.Then([](QWidget* w) {
            auto* dialog = qobject_cast<QColorDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->setCurrentColor(Qt::yellow);
            dialog->accept();
        });
        form.ShowColor(clBlack);
        QTest::keyClick(form.bgColorLabel, Qt::Key(key));
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(form.ChosenColor(), clYellow);
        EXPECT_TRUE(form.isVisible());
    }
}

TEST(DialogKeys, SpinnersStepWithTheArrowKeys) {
    TDataTagForm form;
    form.Edit2->setText("1,9");
    ShowActive(form);
    const std::vector<QWidget*> chain = TabChain(form);
    const std::size_t edit = Place(chain, form.Edit2);
    ASSERT_LT(edit + 2, chain.size());
    EXPECT_EQ(chain[edit + 1], form.UpDown1);
    EXPECT_EQ(chain[edit + 2], form.UpDown2);

    struct Step {
        TUpDown* spinner;
        Qt::Key key;
        const char* text;
    };
    const Step steps[] = {
        {form.UpDown2, Qt::Key_Up, "2"},     {form.UpDown2, Qt::Key_Down, "1,9"},
        {form.UpDown1, Qt::Key_Up, "2,9"},   {form.UpDown1, Qt::Key_Down, "1,9"},
        {form.UpDown1, Qt::Key_Down, "0,9"}, {form.UpDown1, Qt::Key_Down, "0,9"},
    };
    for (const Step& step : steps) {
        step.spinner->setFocus();
        QTest::keyClick(step.spinner, step.key);
        EXPECT_EQ(form.Edit2->text(), step.text);
    }
    EXPECT_TRUE(form.isVisible());
}

} // namespace
} // namespace qor::test
