// Every header dialog, in every state it can show, fits its controls at any font
// size: nothing is clipped at the desktop font scaled 1x, 1.5x and 2x. Each state
// leaves a screenshot for review (names like configure-editor-1.5x).
#include "LayoutCheck.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"
#include "tagdialogs/ConfigEditorForm.h"
#include "tagdialogs/ControlsTagForm.h"
#include "tagdialogs/DataTagForm.h"
#include "tagdialogs/FontTagForm.h"
#include "tagdialogs/SectionsForm.h"
#include "tagdialogs/UserFontTagForm.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qor::test {
namespace {

// Factor scales the application font; Name labels the failure trace and ends the screenshot's
// name.
struct TScale {
    double Factor;
    const char* Name;
};
constexpr TScale Scales[] = {{1.0, "1x"}, {1.5, "1.5x"}, {2.0, "2x"}};

// The fonts a new story starts with: the header's categories in black, the
// keyword font blue, the remark font silver.
TCategoryFonts NewStoryFonts() {
    // Declared before the story that is built on it, so it is also destroyed after the story.
    MemoryRichEdit edit;
    const TQOREditorRTF story(edit);
    // The fonts go in by position, so their order here has to match the order of the fields in
    // TCategoryFonts.
    return {story.PlainFont,   story.SpeechFont,      story.CommentFont,     story.TitleFont,
            story.ControlFont, story.ControlHeadFont, story.RemarkSpan.Font, story.KeywordFont};
}

// Replaces the form's whole font list with copies, so the caller's vector may be a temporary. The
// refresh comes last, when the list is complete.
void LoadUserFonts(TUserFontTagForm& form, const std::vector<TFont>& fonts) {
    form.FontList.Clear();
    for (const TFont& font : fonts)
        form.FontList.Add(std::make_unique<TFont>(font));
    form.RefreshFontList();
}

// One state of one dialog: how to build it, already showing that state.
struct TDialogState {
    // Names both the test and its screenshots, so it has to be unique among the states.
    std::string Name;
    // A function and not a finished widget: the list of states is made before main creates the
    // QApplication, and no widget may exist without one. It also gives each font scale a new
    // dialog.
    std::function<std::unique_ptr<QWidget>()> Build;
};

// GoogleTest finds this by argument-dependent lookup and prints the state's name instead of its
// raw bytes.
void PrintTo(const TDialogState& state, std::ostream* out) {
    *out << state.Name;
}

// Returns the concrete form type so that a state can reach the form's controls; the pointer turns
// into one to QWidget when Build returns it.
template <typename TForm> std::unique_ptr<TForm> Make() {
    return std::make_unique<TForm>();
}

std::vector<TDialogState> DialogStates() {
    return {
        {"configure-editor", [] { return Make<TConfigEditorForm>(); }},
        {"configure-editor-plain-text",
         [] {
             auto form = Make<TConfigEditorForm>();
             form->ShowColor(clBlack);
             form->PlainTextCheckBox->setChecked(true);
             return form;
         }},
        {"data-tag",
         [] {
             auto form = Make<TDataTagForm>();
             // Thirty wide letters fill the field to the length it accepts.
             form->Edit1->setText(QString(30, u'W'));
             return form;
         }},
        {"font-tag", [] { return Make<TFontTagForm>(); }},
        {"font-tag-black-fonts",
         [] {
             auto form = Make<TFontTagForm>();
             ShowCategoryFonts(*form, NewStoryFonts());
             return form;
         }},
        {"font-tag-large-fonts",
         [] {
             auto form = Make<TFontTagForm>();
             TCategoryFonts fonts = NewStoryFonts();
             // The pointers lead into the local copy, so four of the categories grow to size 36
             // while the others keep their size, and the dialog has to fit both at once.
             for (TFont* font : {&fonts.Plain, &fonts.Comment, &fonts.Title, &fonts.Keyword})
                 font->Size = 36;
             ShowCategoryFonts(*form, fonts);
             return form;
         }},
        {"userfont-tag", [] { return Make<TUserFontTagForm>(); }},
        {"userfont-tag-fonts",
         [] {
             auto form = Make<TUserFontTagForm>();
             LoadUserFonts(*form, {MakeFont("Arial", 12, 0, clRed),
                                   MakeFont("Times New Roman", 28, fsBold, clBlack),
                                   MakeFont("Courier New", 10, fsItalic, 0x800000)});
             form->ListBox1->setCurrentRow(1); // the sample shows the large black font
             return form;
         }},
        {"controls-tag",
         [] {
             auto form = Make<TControlsTagForm>();
             form->CheckBox1->setChecked(true);
             return form;
         }},
        {"sections",
         [] {
             auto form = Make<TSectionsForm>();
             // A short name, a long one and one with a letter outside ASCII.
             form->ListBox1->addItems({"Intro", "The long way round through the forest",
                                       QString::fromUtf8("Caf\u00e9")});
             return form;
         }},
        {"font-dialog",
         [] {
             auto dialog = std::make_unique<TFontDialog>();
             dialog->SelectColor(clBlue);
             return dialog;
         }},
        {"colour-dialog", [] { return std::make_unique<TColorDialog>(); }},
    };
}

// Screenshots at a device pixel ratio above 1 get a name of their own, so that a
// high-DPI run does not overwrite the ordinary ones.
QString ScreenshotName(const std::string& state, const TScale& scale) {
    // For example, "data-tag" at 1.5x gives "data-tag-1.5x", and at a device pixel ratio of 2
    // "data-tag-1.5x-dpr2".
    QString name = QString::fromStdString(state) + u'-' + QString::fromLatin1(scale.Name);
    const qreal ratio = qApp->devicePixelRatio();
    if (ratio > 1.0)
        name += QStringLiteral("-dpr%1").arg(ratio);
    return name;
}

void ExpectNothingClipped(QWidget& window, const QString& screenshot) {
    // Saved before the check so that each failure can point to the picture, which is also left
    // when nothing is clipped.
    const QString picture = SaveScreenshot(window, screenshot);
    // ADD_FAILURE does not end the test, so every clipped control is reported and the remaining
    // scales still run.
    for (const std::string& problem : ClippedControls(window))
        ADD_FAILURE() << problem << " (see " << picture.toStdString() << ")";
}

class DialogFitTest : public ::testing::TestWithParam<TDialogState> {};

TEST_P(DialogFitTest, NothingIsClippedAtAnyFontScale) {
    for (const TScale& scale : Scales) {
        SCOPED_TRACE(scale.Name);
        // Comes before the dialog, so the dialog is built with the scaled font and, being declared
        // later, is destroyed first.
        const TScaledAppFont font(scale.Factor);
        const std::unique_ptr<QWidget> dialog = GetParam().Build();
        dialog->show();
        // A window that is never exposed ends the test for this state, leaving out the larger
        // scales.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        // Handles events still waiting after the show, such as layout requests, before anything is
        // measured.
        QCoreApplication::processEvents();
        ExpectNothingClipped(*dialog, ScreenshotName(GetParam().Name, scale));
    }
}

INSTANTIATE_TEST_SUITE_P(DialogFit, DialogFitTest, ::testing::ValuesIn(DialogStates()),
                         [](const ::testing::TestParamInfo<TDialogState>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "data-tag" becomes "data_tag". Two states must not differ
                             // only in a hyphen against an underscore, or their names would clash.
                             std::string name = info.param.Name;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
} // namespace qor::test
