// The Config menu's header commands and the sections view. Each reads the header
// as it stands in the text, hands its values to the dialog, and on OK writes them
// back into the story and marks it modified.
#include "core/Errors.h"
#include "core/QOREditorRTF.h"
#include "shell/EditorGlobals.h"
#include "shell/ErrorDisplay.h"
#include "shell/Forms.h"
#include "shell/MainForm.h"
#include "shell/QtRichEdit.h"
#include "tagdialogs/ConfigEditorForm.h"
#include "tagdialogs/ControlsTagForm.h"
#include "tagdialogs/DataTagForm.h"
#include "tagdialogs/FontTagForm.h"
#include "tagdialogs/SectionsForm.h"
#include "tagdialogs/TitleTagDialog.h"
#include "tagdialogs/UserFontTagForm.h"

#include <QAction>
#include <QMessageBox>

#include <memory>
#include <vector>

namespace qor {

void TMainForm::DataTag1Click() {
    // Every header dialog starts from the header as it stands in the text, edited by
    // hand or not.
    EditorRTF->ReadHeaderForEditing();
    TDataTagValues values{EditorRTF->Author, EditorRTF->FileVersion};
    if (!EditDataTag(*DataTagForm, values))
        return;
    EditorRTF->Author = values.Author;
    EditorRTF->FileVersion = values.FileVersion;
    EditorRTF->FileMode = 0;
    EditorRTF->WriteHeader();
    EditorRTF->Highlight();
    FileModified = true;
}

void TMainForm::FontTag1Click() {
    EditorRTF->ReadHeaderForEditing();
    TQOREditorRTF& story = *EditorRTF;
    TCategoryFonts fonts{story.PlainFont,       story.SpeechFont,  story.CommentFont,
                         story.TitleFont,       story.ControlFont, story.ControlHeadFont,
                         story.RemarkSpan.Font, story.KeywordFont};
    if (!EditFontTag(*FontTagForm, fonts))
        return;
    story.PlainFont = fonts.Plain;
    story.SpeechFont = fonts.Speech;
    story.CommentFont = fonts.Comment;
    story.TitleFont = fonts.Title;
    story.ControlFont = fonts.Control;
    story.ControlHeadFont = fonts.ControlHead;
    story.RemarkSpan.Font = fonts.Remark;
    story.KeywordFont = fonts.Keyword;
    RTFEdit->SetBaseFont(story.PlainFont);
    story.WriteHeader();
    FileModified = true;
    story.Highlight();
}

// Unlike the other header commands, the title does not recolour: the update mode's
// next run does.
void TMainForm::TitleTag1Click() {
    EditorRTF->ReadHeaderForEditing();
    std::string title = EditorRTF->Title;
    if (!EditTitleTag(title, this))
        return;
    EditorRTF->Title = title;
    EditorRTF->WriteHeader();
    FileModified = true;
}

void TMainForm::UserFontTag1Click() {
    EditorRTF->ReadHeaderForEditing();
    TArrayList<TFont>& storyFonts = EditorRTF->UserFonts;
    std::vector<TFont> fonts;
    for (int i = 0; i < storyFonts.Count(); ++i)
        fonts.push_back(*storyFonts.Get(i));
    if (!EditUserFontTag(*UserFontTagForm, fonts))
        return;
    storyFonts.Clear();
    for (const TFont& font : fonts)
        storyFonts.Add(std::make_unique<TFont>(font));
    EditorRTF->WriteHeader();
    EditorRTF->Highlight();
    FileModified = true;
}

void TMainForm::ControlsTag1Click() {
    EditorRTF->ReadHeaderForEditing();
    TControlSwitches switches{EditorRTF->UseFormatSpeech, EditorRTF->UseFormatComment};
    if (!EditControlsTag(*ControlsTagForm, switches))
        return;
    EditorRTF->UseFormatSpeech = switches.FormatSpeech;
    EditorRTF->UseFormatComment = switches.FormatComment;
    EditorRTF->WriteHeader();
    EditorRTF->Highlight();
    FileModified = true;
}

void TMainForm::ConfigureEditor1Click() {
    if (!ConfirmReplacingStory(QStringLiteral("Configure Warning"),
                               QStringLiteral("Reconfiguring the Editor will delete all your "
                                              "modifications to the current file! Open Dialog "
                                              "anyway?"),
                               QMessageBox::Warning))
        return;

    TRichEditControl& edit = EditorRTF->RichEdit; // RTFEdit
    TEditorOptions options{edit.BackgroundColor(), PlainTextMode, UpdateMode, InsertMode,
                           EditorRTF->Version};
    if (!ConfigureEditor(*ConfigEditorForm, options))
        return;

    edit.SetBackgroundColor(options.Background);
    PlainTextMode = options.PlainText;
    UpdateMode = options.UpdateMode;
    InsertMode = options.InsertMode;
    edit.SetPlainText(PlainTextMode);
    UpdateView1->setEnabled(UpdateMode == TUpdateMode::Manual);
    EditorRTF->Version = options.Version;
    if (FileNamed) {
        // A story with a file is read again with the new settings; one that
        // cannot be read now stays as it is.
        try {
            ReloadKeepingCaretLine();
        } catch (const EFileError& error) {
            ShowDefaultError(error);
        }
    } else {
        EditorRTF->NewDocument();
        EditorRTF->Version = options.Version; // the starting header has its own
        EditorRTF->WriteHeader();
        SetStoryModified(false);
        ForgetReplacedStory();
    }

    const std::size_t selStart = edit.SelStart();
    const std::size_t selLength = edit.SelLength();
    edit.SetSelStart(0);
    edit.SetSelLength(edit.Text().size());
    // Plain text stands out against any background: black on white, white on black.
    PlainTextFont->Color = ~edit.BackgroundColor() & 0xFFFFFF;
    const TFont& font = PlainTextMode ? *PlainTextFont : EditorRTF->PlainFont;
    edit.SetSelFont(font);
    edit.SetBaseFont(font);
    edit.SetSelStart(selStart);
    edit.SetSelLength(selLength);

    UpdateView1Click();
    SaveEditorOptions();
}

void TMainForm::ViewSections1Click() {
    SectionsForm->ShowMarkers(EditorRTF->GetMarkers());
}

void TMainForm::GoToSectionMarker(int index) {
    // The text may have changed since the list was filled: the entry goes to the
    // index-th marker line of the text as it is now, if there still is one.
    TRichEditControl& edit = EditorRTF->RichEdit;
    const std::size_t start = MarkerLineStart(edit.Text(), index);
    if (start == std::string::npos)
        return;
    edit.SetSelStart(start);
    RTFEdit->ensureCursorVisible();
    activateWindow();
    RTFEdit->setFocus();
}

} // namespace qor
