#pragma once
// The main window: the story in RTFEdit, the menu tree, the start-up timer, the
// file dialogs, and every menu command. The dialogs' commands hand values to their
// dialog (src/tagdialogs, src/builders) and apply what it gives back.
#include "core/Font.h"
#include "shell/StorySession.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class QFileDialog;

namespace qor {

class TQtRichEdit;
class TEditActions;
class TStoryStatusBar;
class TLinkCompleter;
class TStoryMapView;
class TFindBar;
class TProblemsDock;
class TStoryPreview;
class TSectionQuickList;
class TViewOptions;
class TRecentFiles;
class TStoryFileWatcher;
struct TEditorPreferences;
struct TOptionTarget;
struct TWindows1252Conversion;

// What a close request ends in: the window closes (and the program ends) or stays.
enum class TCloseAction { caNone, caFree };

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The open story's file: its name, whether named and modified, its recovery copy.
    TStorySession Session;

    // Controls and menu items, named as the form lays them out.
    TQtRichEdit* RTFEdit = nullptr;
    QTimer* Timer1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;

    QMenu* File1 = nullptr;
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Saveto1 = nullptr;
    QAction* Quit1 = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* RePrecache1 = nullptr;
    QAction* UpdateView1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* SelectAll1 = nullptr;
    QMenu* Config1 = nullptr;
    QAction* DataTag1 = nullptr;
    QAction* FontTag1 = nullptr;
    QAction* TitleTag1 = nullptr;
    QAction* UserFontTag1 = nullptr;
    QAction* ControlsTag1 = nullptr;
    QAction* ConfigureEditor1 = nullptr;
    QMenu* QOR1 = nullptr;
    QAction* ViewSections1 = nullptr;
    QAction* InsertSELECT1 = nullptr;
    QAction* InsertIMAGE1 = nullptr;
    QAction* InsertMarker1 = nullptr;
    QMenu* Search1 = nullptr;
    QAction* GoToLine1 = nullptr;
    QAction* FollowLink1 = nullptr;
    QAction* GoBack1 = nullptr;
    QAction* Find1 = nullptr;
    QAction* Replace1 = nullptr;
    QAction* FindNext1 = nullptr;
    QAction* FindPrevious1 = nullptr;
    TFindBar* FindBar1 = nullptr; // under the story, hidden until Find or Replace
    QAction* GoToSection1 = nullptr;
    QAction* PlayFromHere1 = nullptr;
    QMenu* View1 = nullptr;
    QAction* Problems1 = nullptr;
    QAction* StoryMap1 = nullptr;
    TStoryMapView* StoryMapView1 = nullptr; // a dock, hidden until View > Story Map
    QAction* Preview1 = nullptr;
    TStoryPreview* PreviewDock = nullptr; // a dock, hidden until View > Preview
    QAction* LineNumbers1 = nullptr;
    QAction* WordWrap1 = nullptr;
    QAction* ZoomIn1 = nullptr;
    QAction* ZoomOut1 = nullptr;
    QAction* ResetZoom1 = nullptr;
    QMenu* Recent1 = nullptr; // File > Recent
    QMenu* Info1 = nullptr;
    QAction* Programinfo1 = nullptr;
    QAction* Legalnotice1 = nullptr;
    QAction* AboutQOR1 = nullptr;
    QAction* Manual1 = nullptr;

    // The command-line arguments after the program name.
    QStringList ParamStrings;

    // Text insertion for the statement builders: at the caret or before the last
    // line, as InsertMode says. Does not colour.
    void InsertText(const std::string& text);

    // Settings file.
    void WriteDefaultSettings();
    void LoadSettings();
    void SaveSettings();
    static std::string EncodeFontStyle(const TFont& font);

    // Start-up step, run once from the first tick of Timer1.
    void Timer1Timer();

    // Editor events.
    void RTFEditKeyUp(std::uint16_t& key);
    void RTFEditChange();

    // File menu.
    void New1Click();
    void Open1Click();
    void Save1Click();
    void Saveto1Click();
    void Quit1Click();
    // Edit menu.
    void RePrecache1Click();
    void UpdateView1Click();
    // Config menu (HeaderCommands.cpp).
    void DataTag1Click();
    void FontTag1Click();
    void TitleTag1Click();
    void UserFontTag1Click();
    void ControlsTag1Click();
    void ConfigureEditor1Click();
    // QOR menu (HeaderCommands.cpp, StatementCommands.cpp).
    void ViewSections1Click();
    // The sections view's chosen entry: the caret goes to the start of the
    // index-th marker line of the text as it is now.
    void GoToSectionMarker(int index);
    void InsertSELECT1Click();
    void InsertIMAGE1Click();
    void InsertMarker1Click();
    // Search menu (SearchCommands.cpp).
    void GoToLine1Click();
    // Link navigation (LinkNavigation.cpp): the caret's "§POS ... ?= Target" line
    // goes to its "$$Target" marker; Go Back returns to where the jump started.
    void FollowLink1Click();
    void GoBack1Click();
    // A Ctrl+click at this offset of the text: follows the line's link when the
    // click was on its target.
    void FollowLinkAt(std::size_t offset);
    // Find and replace through the bar under the story (FindCommands.cpp).
    void Find1Click();
    void Replace1Click();
    void FindNext1Click();
    void FindPrevious1Click();
    // The quick list of sections (ProblemsCommands.cpp): the chosen marker's line
    // takes the caret, as in the sections view.
    void GoToSection1Click();
    // Shows or hides the Problems panel.
    TProblemsDock* ProblemsDock = nullptr;
    TSectionQuickList* SectionQuickList = nullptr;
    // View menu (ViewCommands.cpp).
    void LineNumbers1Click();
    void WordWrap1Click();
    void ZoomIn1Click();
    void ZoomOut1Click();
    void ResetZoom1Click();
    // File > Recent: asks to save a modified story, then opens the chosen one; a
    // story no longer there is named and leaves the list.
    void OpenRecentFile(const std::string& path);
    // The view options, window placement and recent stories, kept in sections of
    // the settings file of their own (EditorPreferences.h).
    void LoadEditorPreferences();
    void SaveEditorPreferences();
    TViewOptions& ViewOptions() const { return *viewOptions_; }
    TRecentFiles& RecentFiles() const { return *recentFiles_; }
    // Shows or hides the story map (StoryMapCommands.cpp).
    // Plays the shortest path to the caret's line in the preview (PreviewCommands.cpp).
    void PlayFromHere1Click();
    // Info menu.
    void Programinfo1Click();
    void Legalnotice1Click();
    void AboutQOR1Click();
    // Opens the manual in the desktop's browser.
    void Manual1Click();

    // A file dropped on the story: asks to save a modified story, then opens it.
    void OpenDroppedFile(const std::string& path);
    // Tells in the status bar which characters of the find bar's replacement a
    // story cannot hold, so that nothing was replaced.
    void ShowRefusedCharacters(const QString& characters);

    // Runs a command through RunCommand, then shows the story's name and modified
    // state, which any command may have changed, in the title and the status bar.
    void RunFormCommand(const std::function<void()>& command);
    void ShowFileState();

    // Runs on every request to close the window; may keep it open.
    void FormClose(TCloseAction& action);

    // The story's modified state, kept with the undo history's saved point: false
    // makes the text as it is now the saved one (Undo back to it is unmodified
    // again); true leaves no saved point, for a text that differs from its file
    // whatever Undo does.
    void SetStoryModified(bool modified);
    // Compares the story's file with the one it was loaded from or saved to, and
    // reloads, asks or marks the story modified when another writer has been.
    // Waits while a command or a modal window is running.
    void CheckStoryOnDisk();
    // Writes the editor options of Configure Editor ([Editor] in the settings file).
    void SaveEditorOptions();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    // Save1Click's work; false when nothing was saved (the name dialog was cancelled).
    bool SaveStory();
    // Save to's work; false when the dialog was cancelled.
    bool SaveStoryAs();
    // Before a command replaces the story: a modified story is offered for saving
    // with Save, Discard and Cancel (Escape). False when the user cancelled, here
    // or in the name dialog of Save; the command then changes nothing. Discard
    // discards nothing yet: the command does once it replaces the story.
    bool ConfirmReplacingStory(const QString& caption, const QString& text, QMessageBox::Icon icon);
    // Opening a story file: the one way Open, Recent, a dropped file, the command
    // line and a reload take. The file is read first; a file that cannot be read
    // raises EFileError and changes nothing. A file saved as UTF-8 is offered a
    // conversion to Windows-1252. Once read, the story is the file's, named by its
    // path, unmodified if the text is the file's bytes; a header that cannot be
    // read leaves the text shown unnamed and unchanged, and says why.
    enum class TOpenKind { Open, Reload };
    void OpenStory(const std::string& path, TOpenKind kind = TOpenKind::Open);
    bool OfferUtf8Conversion(const QString& path, const TWindows1252Conversion& conversion);
    // A replaced story's copy of unsaved work and watch on its file go with it.
    void ForgetReplacedStory();

    // After the start-up step: offers the copy of unsaved work a crash left behind.
    void OfferRecovery();

    void FollowTarget(const TOptionTarget& target);
    void CreateFindBar();
    void CreateStoryMap();
    void CreateProblemsAndSections();
    void CreatePreview();
    // Brings the preview on screen with the keys, to play in it.
    void ShowPreview();
    void MoveCaretTo(int position);

    TEditActions* editActions_ = nullptr;
    TStoryStatusBar* statusFields_ = nullptr;
    TLinkCompleter* linkCompleter_ = nullptr;
    // Caret positions before each followed link, the latest last.
    std::vector<int> backStack_;
    // Puts a story opened or saved at the top of File > Recent.
    void RememberRecent(const std::string& path);
    TViewOptions* viewOptions_ = nullptr;
    TRecentFiles* recentFiles_ = nullptr;
    // The preferences as they were when the run began, so that only changes are written.
    std::unique_ptr<TEditorPreferences> startPreferences_;
    // False when the settings file could not be created at start-up: the editor then
    // runs on the defaults and does not try to write them back.
    bool settingsWritable_ = true;
    // Closing failed once already on writing the settings (a full disk): the next
    // close offers to quit without them.
    bool settingsWriteFailed_ = false;
    TStoryFileWatcher* fileWatcher_ = nullptr;
    // Commands running (they nest through modal windows), and a check of the
    // story's file that waits for them to end.
    int commandDepth_ = 0;
    bool diskCheckPending_ = false;
    bool checkingDisk_ = false;
    // What the file on disk did meanwhile: reload, ask, or mark the story modified.
    void ResolveDiskChange();
    // Save's check: false when the user kept the file on disk (Cancel or Reload)
    // or saved elsewhere instead (`savedElsewhere`).
    bool MaySaveOverDisk(bool& savedElsewhere);
    enum class TDiskAnswer { Reload, Overwrite, SaveElsewhere, Cancel };
    TDiskAnswer AskAboutDiskChange();
    void ReloadKeepingCaretLine();
};

} // namespace qor
