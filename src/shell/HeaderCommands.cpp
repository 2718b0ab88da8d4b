// The Config menu's header commands and the sections view. Each reads the header
// as it stands in the text, hands its values to the dialog, and on OK writes them
// back into the story and marks it modified. A header that cannot be read is
// reported; the dialog may then start from the header last read, and its OK
// replaces the broken lines.
#include "core/Errors.h"
#include "core/QOREditorRTF.h"
#include "core/StorySyntax.h"
#include "shell/EditorGlobals.h"
#include "shell/Forms.h"
#include "shell/MainForm.h"
#include "storycontrol/QtRichEdit.h"
#include "tagdialogs/ConfigEditorForm.h"
#include "tagdialogs/ControlsTagForm.h"
#include "tagdialogs/DataTagForm.h"
#include "tagdialogs/FontTagForm.h"
#include "tagdialogs/SectionsForm.h"
#include "tagdialogs/TitleTagDialog.h"
#include "tagdialogs/UserFontTagForm.h"
#include "widgets/ErrorDisplay.h"

#include <QAction>
#include <QMessageBox>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace qor {

namespace {

// The fields ParseHeader fills. A read that fails part-way has filled some of
// them; these put back the header last read whole.
struct THeaderFields {
    std::string Author;
    float FileVersion = 0;
    std::uint8_t FileMode = 0;
    TFont Plain, Title, Speech, Control, ControlHead, Comment;
    std::string TitleText;
    bool UseFormatSpeech = true;
    bool UseFormatComment = true;
    std::vector<TFont> UserFonts;

    explicit THeaderFields(const TQOREditorRTF& story)
        : Author(story.Author), FileVersion(story.FileVersion), FileMode(story.FileMode),
          Plain(story.PlainFont), Title(story.TitleFont), Speech(story.SpeechFont),
          Control(story.ControlFont), ControlHead(story.ControlHeadFont),
          Comment(story.CommentFont), TitleText(story.Title),
          UseFormatSpeech(story.UseFormatSpeech), UseFormatComment(story.UseFormatComment) {
        for (int i = 0; i < story.UserFonts.Count(); ++i)
            UserFonts.push_back(*story.UserFonts.Get(i));
    }

    void RestoreTo(TQOREditorRTF& story) const {
        story.Author = Author;
        story.FileVersion = FileVersion;
        story.FileMode = FileMode;
        story.PlainFont = Plain;
        story.TitleFont = Title;
        story.SpeechFont = Speech;
        story.ControlFont = Control;
        story.ControlHeadFont = ControlHead;
        story.CommentFont = Comment;
        story.Title = TitleText;
        story.UseFormatSpeech = UseFormatSpeech;
        story.UseFormatComment = UseFormatComment;
        story.UserFonts.Clear();
        for (const TFont& font : UserFonts)
            story.UserFonts.Add(std::make_unique<TFont>(font));
    }
};

// Every header dialog starts from the header as it stands in the text, edited by
// hand or not. When it cannot be read, the error is shown and the dialog is
// offered with the header last read, whose OK rewrites the header lines above
// "<BODY>". False when no dialog is to open: the user declined, or the text has no
// "<BODY>" line, so no header could be written over it.
bool ReadHeaderForDialog(TQOREditorRTF& story, QWidget* parent) {
    const THeaderFields lastRead(story);
    try {
        story.ReadHeaderForEditing();
        return true;
    } catch (const std::exception& error) {
        lastRead.RestoreTo(story);
        ShowDefaultError(error);
    }
    try {
        story.CheckBodyLine();
    } catch (const std::exception&) {
        return false;
    }
    QMessageBox question(QMessageBox::Question, QStringLiteral("QOR Editor"),
                         QStringLiteral("The header cannot be read.\n"
                                        "Open the dialog with the header that was last read? "
                                        "Its OK replaces the header lines above \"<BODY>\"."),
                         QMessageBox::Yes | QMessageBox::No, parent);
    question.setTextFormat(Qt::PlainText);
    question.setDefaultButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

} // namespace

void TMainForm::DataTag1Click() {
    if (!ReadHeaderForDialog(*EditorRTF, this))
        return;
    TDataTagValues values{EditorRTF->Author, EditorRTF->FileVersion};
    if (!EditDataTag(*DataTagForm, values))
        return;
    EditorRTF->Author = values.Author;
    EditorRTF->FileVersion = values.FileVersion;
    EditorRTF->FileMode = 0;
    EditorRTF->WriteHeader();
    EditorRTF->Highlight();
    Session.FileModified = true;
}

void TMainForm::FontTag1Click() {
    if (!ReadHeaderForDialog(*EditorRTF, this))
        return;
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
    Session.FileModified = true;
    story.Highlight();
}

// Unlike the other header commands, the title does not recolour: the update mode's
// next run does.
void TMainForm::TitleTag1Click() {
    if (!ReadHeaderForDialog(*EditorRTF, this))
        return;
    std::string title = EditorRTF->Title;
    if (!EditTitleTag(title, this))
        return;
    EditorRTF->Title = title;
    EditorRTF->WriteHeader();
    Session.FileModified = true;
}

void TMainForm::UserFontTag1Click() {
    if (!ReadHeaderForDialog(*EditorRTF, this))
        return;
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
    Session.FileModified = true;
}

void TMainForm::ControlsTag1Click() {
    if (!ReadHeaderForDialog(*EditorRTF, this))
        return;
    TControlSwitches switches{EditorRTF->UseFormatSpeech, EditorRTF->UseFormatComment};
    if (!EditControlsTag(*ControlsTagForm, switches))
        return;
    EditorRTF->UseFormatSpeech = switches.FormatSpeech;
    EditorRTF->UseFormatComment = switches.FormatComment;
    EditorRTF->WriteHeader();
    EditorRTF->Highlight();
    Session.FileModified = true;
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
    if (Session.FileNamed) {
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
