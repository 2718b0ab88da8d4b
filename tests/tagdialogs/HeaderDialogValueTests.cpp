// Each header dialog on its own: the values it is given show in its controls, OK
// gives back what the controls hold, Cancel gives back nothing.
#include "DialogSteps.h"
#include "FontDialogSteps.h"
#include "core/NumberText.h"
#include "tagdialogs/ConfigEditorForm.h"
#include "tagdialogs/ControlsTagForm.h"
#include "tagdialogs/DataTagForm.h"
#include "tagdialogs/FontTagForm.h"
#include "tagdialogs/TitleTagDialog.h"
#include "tagdialogs/UserFontTagForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <vector>

namespace qor::test {
namespace {

// The form is reused by EditDataTag, so one call has to load its controls, run it and read it
// back. The step first reads what the dialog opened with, then types over it and presses OK;
// reading later would see the typed text instead.
TEST(EditDataTag, ShowsTheValuesAndOkGivesBackWhatWasTyped) {
    TDataTagForm form;
    // The author is held in single-byte text: 0xEF is the i with diaeresis, shown in the field as
    // U+00EF. The "s" after it is no hex digit, so the escape ends there.
    TDataTagValues values{"Ana\xEFs", 2.5f};
    QString author, version;
    int mode = -1;
    // A selection left from before must not survive the opening: row 2 is set here, and the step
    // has to find row 0.
    form.ListBox1->setCurrentRow(2);
    Answering({On<TDataTagForm>([&](TDataTagForm* f) {
                  author = f->Edit1->text();
                  version = f->Edit2->text();
                  mode = f->ListBox1->currentRow();
                  f->Edit1->setText(QStringLiteral("Zo\u00eb"));
                  f->Edit2->setText(QStringLiteral("3,25"));
                  f->Button1->click();
              })},
              [&] { EXPECT_TRUE(EditDataTag(form, values)); });
    EXPECT_EQ(author, QStringLiteral("Ana\u00efs"));
    EXPECT_EQ(version, "2,5");
    EXPECT_EQ(mode, 0);
    // The way back narrows the text again: the typed U+00EB comes out as the one byte 0xEB, while
    // "3,25" with its comma becomes 3.25.
    EXPECT_EQ(values.Author, "Zo\xEB");
    EXPECT_FLOAT_EQ(values.FileVersion, 3.25f);
}

TEST(EditDataTag, CancelLeavesTheValues) {
    TDataTagForm form;
    TDataTagValues values{"Author", 1.5f};
    // Only the author is edited before Cancel, yet both values are compared afterwards, because
    // Cancel must write neither.
    Answering({On<TDataTagForm>([](TDataTagForm* f) {
                  f->Edit1->setText("Other");
                  f->Button2->click();
              })},
              [&] { EXPECT_FALSE(EditDataTag(form, values)); });
    EXPECT_EQ(values.Author, "Author");
    EXPECT_FLOAT_EQ(values.FileVersion, 1.5f);
}

// One call of EditDataTag spans the refusal and the correction. It returns true only after the
// second OK, so the version it gives back is the corrected 1.5 and not the 1.0 it began with.
TEST(EditDataTag, ARefusedVersionKeepsTheDialogOpenUntilCorrected) {
    TDataTagForm form;
    TDataTagValues values{"Author", 1.0f};
    QString warning;
    Answering({On<TDataTagForm>([](TDataTagForm* f) {
                   f->Edit2->setText("1.5"); // a point, not a comma
                   // This click brings up the warning that the next step answers, so it is handed
                   // to AfterStep and not made inside this step.
                   AfterStep(f->Button1, [f] { f->Button1->click(); });
               }),
               On<QMessageBox>([&](QMessageBox* box) {
                   warning = box->text();
                   box->accept();
                   // The correction waits until the message box is done with. It goes to the form
                   // directly, which is the same object the first step received as f.
                   AfterStep(&form, [&form] {
                       form.Edit2->setText("1,5");
                       form.Button1->click();
                   });
               })},
              [&] { EXPECT_TRUE(EditDataTag(form, values)); });
    EXPECT_TRUE(warning.contains("'1.5' is not a number")) << warning.toStdString();
    EXPECT_FLOAT_EQ(values.FileVersion, 1.5f);
}

// Eight distinct fonts, so that a font reaching the wrong label or field shows.
TCategoryFonts DistinctFonts() {
    TCategoryFonts fonts;
    int size = 8;
    // The sizes run from 8 for Plain to 15 for Keyword in the order listed here, with Control at
    // 12 and ControlHead at 13. Name, style and colour are alike, so the size alone tells two
    // fonts apart.
    for (TFont* font : {&fonts.Plain, &fonts.Speech, &fonts.Comment, &fonts.Title, &fonts.Control,
                        &fonts.ControlHead, &fonts.Remark, &fonts.Keyword})
        *font = MakeFont("Arial", size++, 0, clSilver);
    return fonts;
}

TEST(EditFontTag, EachFontShowsInItsLabelAndOkGivesBackTheLabelsFonts) {
    TFontTagForm form;
    TCategoryFonts fonts = DistinctFonts();
    // EditFontTag writes its result into fonts, so the comparison needs this untouched copy.
    const TCategoryFonts given = fonts;
    const TFont chosen = MakeFont("Courier New", 20, fsBold, clRed);
    std::vector<std::pair<TFont, TFont>> shown; // label font, given font
    Answering({On<TFontTagForm>([&](TFontTagForm* f) {
                  // Each label is paired with the field it must show. Controls and control heads
                  // are easy to swap, and a swap here would show as size 12 against 13.
                  const std::pair<TFontLabel*, const TFont*> labels[] = {
                      {f->PlainLabel, &given.Plain},     {f->SpeechLabel, &given.Speech},
                      {f->CommentLabel, &given.Comment}, {f->TitleLabel, &given.Title},
                      {f->ControlLabel, &given.Control}, {f->ControlHeadLabel, &given.ControlHead},
                      {f->RemarkLabel, &given.Remark},   {f->KeywordLabel, &given.Keyword}};
                  for (const auto& [label, font] : labels)
                      shown.emplace_back(label->Font(), *font);
                  // Changing one label only proves two things at once: the new font reaches
                  // ControlHead, and the other seven fields come back as they were given.
                  f->ControlHeadLabel->SetFont(chosen);
                  f->Button1->click();
              })},
              [&] { EXPECT_TRUE(EditFontTag(form, fonts)); });
    // Without this count the loop below would pass on an empty list, as it would be if the step
    // had never run.
    ASSERT_EQ(shown.size(), 8u);
    for (const auto& [label, font] : shown)
        EXPECT_EQ(label, font);
    TCategoryFonts expected = given;
    expected.ControlHead = chosen;
    // Pointers to members let one loop compare the same field in both structs, so a failure
    // concerns a single font and not the whole set.
    for (auto field :
         {&TCategoryFonts::Plain, &TCategoryFonts::Speech, &TCategoryFonts::Comment,
          &TCategoryFonts::Title, &TCategoryFonts::Control, &TCategoryFonts::ControlHead,
          &TCategoryFonts::Remark, &TCategoryFonts::Keyword})
        EXPECT_EQ(fonts.*field, expected.*field);
}

TEST(EditFontTag, CancelLeavesTheFonts) {
    TFontTagForm form;
    TCategoryFonts fonts = DistinctFonts();
    const TFont before = fonts.Plain;
    Answering({On<TFontTagForm>([](TFontTagForm* f) {
                  f->PlainLabel->SetFont(MakeFont("Courier New", 30, 0, clRed));
                  f->Button2->click();
              })},
              [&] { EXPECT_FALSE(EditFontTag(form, fonts)); });
    EXPECT_EQ(fonts.Plain, before);
}

TEST(EditUserFontTag, ListsTheFontsAndOkGivesBackTheEditedList) {
    TUserFontTagForm form;
    std::vector<TFont> fonts = {MakeFont("Arial", 12, 0, clRed),
                                MakeFont("Times New Roman", 14, fsBold, clBlue),
                                MakeFont("Courier New", 10, fsItalic, clLime)};
    const std::vector<TFont> given = fonts;
    QStringList entries;
    Answering({On<TUserFontTagForm>([&](TUserFontTagForm* f) {
                  for (int i = 0; i < f->ListBox1->count(); ++i)
                      entries << f->ListBox1->item(i)->text();
                  // The delete button works on the current row, so the row is selected first.
                  f->ListBox1->setCurrentRow(0);
                  f->Button2->click(); // delete the first
                  f->Button5->click();
              })},
              [&] { EXPECT_TRUE(EditUserFontTag(form, fonts)); });
    // The colour is written blue, green, red: clRed reads 0000FF and clBlue reads FF0000. The
    // numbers count from 1 in list order.
    EXPECT_EQ(entries, QStringList({"#1 Arial 0000FF", "#2 Times New Roman FF0000",
                                    "#3 Courier New 00FF00"}));
    // Deleting the first of three leaves the second and third in their old order. This shortened
    // list of two is also what the next opening starts from.
    EXPECT_EQ(fonts, std::vector<TFont>(given.begin() + 1, given.end()));

    // The dialog works on copies: Cancel after Clear All leaves the list whole.
    Answering({On<TUserFontTagForm>([](TUserFontTagForm* f) {
                  f->Button3->click();
                  f->Button6->click();
              })},
              [&] { EXPECT_FALSE(EditUserFontTag(form, fonts)); });
    EXPECT_EQ(fonts.size(), 2u);
    EXPECT_EQ(form.FontList.Count(), 0); // the dialog's copies were cleared, not these
}

// All four combinations of the two switches go through the same form, so ticks left by one round
// would show as wrong in the next.
TEST(EditControlsTag, TicksFollowTheSwitchesBothWays) {
    TControlsTagForm form;
    for (const bool speech : {false, true}) {
        for (const bool comment : {false, true}) {
            TControlSwitches switches{speech, comment};
            // Both start as the opposite of what is expected, so the checks fail if the step never
            // reads the boxes.
            bool shownSpeech = !speech, shownComment = !comment;
            Answering({On<TControlsTagForm>([&](TControlsTagForm* f) {
                          shownSpeech = f->CheckBox1->isChecked();
                          shownComment = f->CheckBox2->isChecked();
                          // Only the speech box is toggled before OK. With speech off and comment
                          // on, the result must be both on: one switch flipped, the other carried
                          // through.
                          f->CheckBox1->click();
                          f->Button1->click();
                      })},
                      [&] { EXPECT_TRUE(EditControlsTag(form, switches)); });
            EXPECT_EQ(shownSpeech, speech);
            EXPECT_EQ(shownComment, comment);
            EXPECT_EQ(switches.FormatSpeech, !speech);
            EXPECT_EQ(switches.FormatComment, comment);

            // The second opening toggles the comment box and cancels, so the switch must keep the
            // value that the OK before it gave back.
            Answering({On<TControlsTagForm>([](TControlsTagForm* f) {
                          f->CheckBox2->click();
                          f->Button2->click();
                      })},
                      [&] { EXPECT_FALSE(EditControlsTag(form, switches)); });
            EXPECT_EQ(switches.FormatComment, comment);
        }
    }
}

TEST(EditTitleTag, PresetsTheTitleAndAsksAgainForOneTheHeaderCannotHold) {
    QWidget parent;
    std::string title = "Caf\xE9";
    QString preset, again, warning;
    // Three dialogs come up in this order within one call: the input box, the warning about a
    // title with both "<" and ">", and the input box again. The call returns only when an
    // acceptable title is confirmed.
    Answering({AnswerInputBox(QStringLiteral("<b>bold</b>"), true, &preset),
               On<QMessageBox>([&](QMessageBox* box) {
                   warning = box->windowTitle() + ": " + box->text();
                   box->accept();
               }),
               AnswerInputBox(QStringLiteral("Caf\u00e9 2"), true, &again)},
              [&] { EXPECT_TRUE(EditTitleTag(title, &parent)); });
    EXPECT_EQ(preset, QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(again, "<b>bold</b>"); // the refused title opens again
    EXPECT_TRUE(warning.startsWith("New QOR-Title: The title")) << warning.toStdString();
    // The accepted title is stored as single bytes again, U+00E9 as 0xE9. The refused one never
    // reaches the variable.
    EXPECT_EQ(title, "Caf\xE9 2");

    // Text typed before Cancel is dropped, and the title from the first call stays.
    Answering({AnswerInputBox(QStringLiteral("ignored"), false)},
              [&] { EXPECT_FALSE(EditTitleTag(title, &parent)); });
    EXPECT_EQ(title, "Caf\xE9 2");
}

struct ConfigShown {
    QString colour;
    bool plain = false;
    // The start value is -2 because -1 is a real answer, meaning that no item is selected. A -2 in
    // a check means the dialog was not read.
    int update = -2, insert = -2, version = -2;
};

// The step runs after this function has returned, so it captures the pointer and the flag by
// value. The struct behind the pointer must outlive the dialog.
ModalDriver::Step ReadConfigAndPress(ConfigShown* shown, bool ok) {
    return On<TConfigEditorForm>([=](TConfigEditorForm* f) {
        *shown = {f->bgColorLabel->text(), f->PlainTextCheckBox->isChecked(),
                  f->UpdateModeRadioGroup->ItemIndex(), f->InsertModeRadioGroup->ItemIndex(),
                  f->VersionRadioGroup->ItemIndex()};
        (ok ? f->Button1 : f->Button2)->click();
    });
}

TEST(ConfigureEditor, ShowsTheOptionsAndOkGivesBackTheChoice) {
    TConfigEditorForm form;
    // These options open the groups at other items than those clicked below: update at 2, insert
    // at 1, and version 2.5 at 1. Every option therefore has to change for the test to pass.
    TEditorOptions options{clBlack, true, TUpdateMode::EnterKey, TInsertMode::AtTextEnd, 2.5f};
    ConfigShown shown;
    Answering({On<TConfigEditorForm>([&](TConfigEditorForm* f) {
                  shown = {f->bgColorLabel->text(), f->PlainTextCheckBox->isChecked(),
                           f->UpdateModeRadioGroup->ItemIndex(),
                           f->InsertModeRadioGroup->ItemIndex(), f->VersionRadioGroup->ItemIndex()};
                  // The colour is set on the form itself, so no colour dialog opens that would
                  // need a step of its own.
                  f->ShowColor(clRed);
                  f->PlainTextCheckBox->click();
                  f->UpdateModeRadioGroup->Item(3)->click();
                  f->InsertModeRadioGroup->Item(0)->click();
                  f->VersionRadioGroup->Item(0)->click();
                  f->Button1->click();
              })},
              [&] { EXPECT_TRUE(ConfigureEditor(form, options)); });
    EXPECT_EQ(shown.colour, "000000");
    EXPECT_TRUE(shown.plain);
    EXPECT_EQ(shown.update, 2);
    EXPECT_EQ(shown.insert, 1);
    EXPECT_EQ(shown.version, 1);
    EXPECT_EQ(options.Background, clRed);
    EXPECT_FALSE(options.PlainText);
    EXPECT_EQ(options.UpdateMode, TUpdateMode::Manual);
    EXPECT_EQ(options.InsertMode, TInsertMode::AtCaret);
    EXPECT_FLOAT_EQ(options.Version, 1.0f);
}

// A mode number from the settings file the dialog has no item for selects the
// last item (the radio group clamps); a version below 1 selects none, and OK
// then gives version 0.
TEST(ConfigureEditor, NumbersBeyondTheItemsAndCancel) {
    TConfigEditorForm form;
    TEditorOptions options{clWhite, false, UpdateModeFromNumber(7), InsertModeFromNumber(5), 0.5f};
    ConfigShown shown;
    Answering({ReadConfigAndPress(&shown, false)},
              [&] { EXPECT_FALSE(ConfigureEditor(form, options)); });
    EXPECT_EQ(shown.update, 3);
    EXPECT_EQ(shown.insert, 1);
    EXPECT_EQ(shown.version, -1);
    // The clamping touches the display only. After Cancel the options still hold 7 and 5, though
    // items 3 and 1 were shown.
    EXPECT_EQ(ModeNumber(options.UpdateMode), 7);
    EXPECT_EQ(ModeNumber(options.InsertMode), 5);
    EXPECT_FLOAT_EQ(options.Version, 0.5f);

    // OK with nothing touched still writes what the controls hold: 7 becomes the last update mode,
    // 5 the last insert mode, and 0.5 becomes 0. The background has no such limit and stays.
    Answering({ReadConfigAndPress(&shown, true)},
              [&] { EXPECT_TRUE(ConfigureEditor(form, options)); });
    EXPECT_EQ(options.UpdateMode, TUpdateMode::Manual);
    EXPECT_EQ(options.InsertMode, TInsertMode::AtTextEnd);
    EXPECT_FLOAT_EQ(options.Version, 0.0f);
    EXPECT_EQ(options.Background, clWhite);
}

} // namespace
} // namespace qor::test
