/*
 * Builds the main window around one story editor, then keeps its title, its modified mark and its
 * start and end in step with the story. The constructor makes the editor first, then the docks,
 * the menu and the helpers that hang on them, and FormCreate last, which makes the story object
 * over the editor. Events from the editor, the timer and the recent files go through
 * RunFormCommand, which refreshes the shown file state after each command. FirstRun holds back the
 * disk check on activation and lets showEvent start the timer. FormDestroy releases the story
 * while the editor still exists.
 */
#include "shell/MainForm.h"
#include "shell/MainMenu.h"

#include "core/QOREditorRTF.h"
#include "panels/LinkCompleter.h"
#include "panels/ProblemChecker.h"
#include "panels/ProblemsDock.h"
#include "panels/StoryPreview.h"
#include "panels/StoryStatusBar.h"
#include "panels/ViewOptions.h"
#include "settings/IniFile.h"
#include "shell/CrashRecovery.h"
#include "shell/EditActions.h"
#include "shell/EditorGlobals.h"
#include "shell/EditorPreferences.h"
#include "shell/RecentFiles.h"
#include "shell/SpellingMenu.h"
#include "shell/StoryFileWatcher.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/ErrorDisplay.h"
#include "widgets/Windows1252.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>

namespace qor {

namespace {

// The text the editor shows at the start; the constructor ends each entry with "\r\n".
const char* const WelcomeLines[] = {
    "The QOR Editor team presents:",
    "                   QOR-Editor! V1.0",
    "by the QOR Editor team",
    "",
    "Write interactive stories the way you see them.",
    "",
    "Click on File > New to create a new QOR-File",
    "Click on File > Open to load a existing QOR-File",
    "",
    "Please read the text file Licence.txt for legal information.",
    "The QOR technology is described in the document QOR-Technology.pdf.",
    "How to use this editor is told in the manual QOR-Editor-Manual.html (Info > Manual).",
};

// The parent owns the dialog, so nobody deletes it by hand. The start folder is the current one at
// the time of this call, not at the time the dialog is opened.
QFileDialog* MakeFileDialog(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode) {
    auto* dialog =
        new QFileDialog(parent, title, QDir::currentPath(), QStringLiteral("QOR-Files (*.qor)"));
    // The settings below, the size grip among them, act on Qt's own dialog, not on one of the
    // system.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(QFileDialog::AnyFile); // the chosen file need not exist
    // Saving asks before it replaces a file, and a name typed without an
    // extension becomes a story file.
    if (mode == QFileDialog::AcceptSave)
        dialog->setDefaultSuffix(QStringLiteral("qor"));
    dialog->setSizeGripEnabled(true);
    return dialog;
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    // The first argument is the program itself, so only what follows it is kept.
    ParamStrings = QCoreApplication::arguments().mid(1);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // The inside of the window, as the window's place is kept (WindowPlacement.h).
    setGeometry(220, 149, 696, 480);

    RTFEdit = new TQtRichEdit(this);
    TFont editFont;
    editFont.Name = "MS Sans Serif";
    editFont.Size = 10;
    editFont.Color = clBlack;
    RTFEdit->SetBaseFont(editFont);
    setCentralWidget(RTFEdit);
    std::string welcome;
    for (const char* line : WelcomeLines)
        welcome.append(line).append("\r\n");
    // The change handlers are connected further down, so filling in the welcome text neither runs
    // RTFEditChange nor marks the story as modified.
    RTFEdit->SetText(welcome);

    CreateProblemsAndSections();
    CreateStoryMap();
    CreatePreview();
    // The actions and menus used from here on, such as LineNumbers1, File1 and Undo1, must be set
    // by the time this returns.
    BuildMainMenu(*this);

    viewOptions_ = new TViewOptions(RTFEdit);
    LineNumbers1->setCheckable(true);
    WordWrap1->setCheckable(true);
    recentFiles_ = new TRecentFiles(File1, [this](const std::string& path) {
        RunFormCommand([this, &path] { OpenRecentFile(path); });
    });
    Recent1 = recentFiles_->Menu();

    editActions_ = new TEditActions({Undo1, Copy1, Cut1, Paste1, Delete1, Redo1, SelectAll1}, this);
    statusFields_ = new TStoryStatusBar(statusBar(), RTFEdit);
    // Recovery gets functions, not values, so it reads the text, name and mark as they are when it
    // asks. An unnamed story gives an empty name.
    Session.Recovery = std::make_unique<TCrashRecovery>(
        [this] { return RTFEdit->Text(); },
        [this] { return Session.FileNamed ? Session.CurrentFileName : std::string(); },
        [this] { return Session.FileModified; });
    // The modified mark follows the undo history: Undo back to the saved text
    // leaves the story unmodified.
    connect(RTFEdit->document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        Session.FileModified = modified;
        ShowFileState();
    });
    fileWatcher_ = new TStoryFileWatcher(this);
    connect(fileWatcher_, &TStoryFileWatcher::fileSystemChanged, this,
            &TMainForm::CheckStoryOnDisk);

    RTFEdit->OnChange = [this] { RunFormCommand([this] { RTFEditChange(); }); };
    RTFEdit->OnKeyUp = [this](std::uint16_t& key) {
        RunFormCommand([this, &key] { RTFEditKeyUp(key); });
    };
    connect(RTFEdit, &TQtRichEdit::charactersRefused, this, [this](const QString& characters) {
        statusBar()->showMessage(TQtRichEdit::LeftOutNote(characters), 15000);
    });
    connect(RTFEdit, &TQtRichEdit::ctrlClicked, this, [this](std::size_t offset) {
        RunFormCommand([this, offset] { FollowLinkAt(offset); });
    });
    // The completer is made before FormCreate makes EditorRTF and may outlive its reset in
    // FormDestroy, hence the test for null and the empty list.
    linkCompleter_ = new TLinkCompleter(
        RTFEdit, [] { return EditorRTF ? EditorRTF->GetMarkers() : std::vector<std::string>(); });
    new TSpellingMenu(View1, *RTFEdit, this); // View > Spelling and the underlines
    CreateFindBar();
    // Queued: the save question and the loading run after the drag has ended.
    connect(
        RTFEdit, &TQtRichEdit::filesDropped, this,
        [this](const QStringList& paths) {
            // Of several dropped files only the first is opened. The list must not be empty.
            const std::string path = QFile::encodeName(paths.constFirst()).toStdString();
            RunFormCommand([this, &path] { OpenDroppedFile(path); });
        },
        Qt::QueuedConnection);

    // Made here but started by showEvent; it repeats every 10 ms until stopped.
    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { RunFormCommand([this] { Timer1Timer(); }); });

    OpenDialog1 = MakeFileDialog(this, QStringLiteral("Open QOR-File"), QFileDialog::AcceptOpen);
    SaveDialog1 = MakeFileDialog(this, QStringLiteral("Save QOR-File"), QFileDialog::AcceptSave);

    // Has to come last: RunFormCommand ends in ShowFileState, which uses the docks and the status
    // fields made above.
    RunFormCommand([this] { FormCreate(); });
}

// This body runs before Qt deletes the child widgets, so EditorRTF goes while the RTFEdit it
// refers to still exists.
TMainForm::~TMainForm() {
    FormDestroy();
}

void TMainForm::FormCreate() {
    Session.CurrentFileName.clear();
    Session.FileModified = false;
    Session.FileNamed = false;
    PlainTextMode = false;
    UpdateMode = TUpdateMode::KeyUp;
    InsertMode = TInsertMode::AtCaret;
    FirstRun = true;
    EditorRTF = std::make_unique<TQOREditorRTF>(*RTFEdit);
    PlainTextFont = std::make_unique<TFont>();
    PlainTextFont->Name = "Courier New";
    PlainTextFont->Size = 10;
    PlainTextFont->Color = clWhite;
    // The name is relative, so the picture is sought in the current folder. A missing one is fine
    // and leaves SplashPicture null; one that cannot be read throws, after all other state is set.
    if (QFileInfo::exists(QStringLiteral("QORSplash.bmp"))) {
        SplashPicture = std::make_unique<QPixmap>();
        if (!SplashPicture->load(QStringLiteral("QORSplash.bmp"), "BMP"))
            throw std::runtime_error("Cannot read the splash picture QORSplash.bmp");
    }
}

void TMainForm::FormDestroy() {
    SplashPicture.reset();
    EditorRTF.reset();
    SettingsFile.reset();
    PlainTextFont.reset();
}

// Can run again whenever the window is shown anew; the two tests keep a running timer from being
// restarted and the start-up step from coming twice.
void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The start-up step waits for the window to be on screen.
    if (FirstRun && !Timer1->isActive())
        Timer1->start();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // An error inside FormClose (a failed save) keeps the window open.
    TCloseAction action = TCloseAction::caNone;
    RunFormCommand([this, &action] { FormClose(action); });
    // Only caFree closes the window; any other action, the initial caNone included, refuses the
    // event.
    event->setAccepted(action == TCloseAction::caFree);
    if (event->isAccepted())
        Session.Recovery->Discard(); // a clean close
}

void TMainForm::RunFormCommand(const std::function<void()>& command) {
    {
        // Counts the commands now running, nested ones included. The destructor lowers the count
        // even when the command throws.
        struct TDepth {
            int& depth;
            explicit TDepth(int& d) : depth(++d) {}
            ~TDepth() { --depth; }
        } running(commandDepth_);
        RunCommand(command);
    }
    ShowFileState();
    // The block above has already lowered the count: a command nested in another still sees 1 here
    // and leaves the check to the outer one, which sees 0. The zero timer runs the check from the
    // event loop, once the present event is done.
    if (commandDepth_ == 0 && diskCheckPending_)
        QTimer::singleShot(0, this, &TMainForm::CheckStoryOnDisk);
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Back from another program, which may have written the story's file.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !FirstRun)
        CheckStoryOnDisk();
}

void TMainForm::ShowFileState() {
    // Runs after every keystroke's events: the title is only rebuilt when the file
    // it names changed. Qt shows "*" in place of "[*]" while the window is modified.
    const QString path =
        Session.FileNamed ? QFile::decodeName(Session.CurrentFileName.c_str()) : QString();
    // At the start both paths are empty and so equal; the test for "[*]" is what gives an unnamed
    // story its first title.
    if (path != windowFilePath() || !windowTitle().endsWith(QLatin1String("[*]"))) {
        const QString name = QFileInfo(path).fileName();
        setWindowFilePath(path);
        setWindowTitle(name.isEmpty() ? QStringLiteral("QOR Editor V1.0[*]")
                                      : QStringLiteral("QOR Editor V1.0 — %1[*]").arg(name));
        // The pictures and stories a story names are sought beside its file.
        ProblemsDock->Checker().SetStoryFolder(
            path.isEmpty() ? std::string()
                           : QFile::encodeName(QFileInfo(path).absolutePath()).toStdString());
        PreviewDock->SetStoryFile(path);
    }
    // Set on every call, outside the test above, since the mark can change while the path stays.
    // It shows only because the title holds "[*]".
    setWindowModified(Session.FileModified);
    statusFields_->SetModified(Session.FileModified);
}

// Only reports: the text is not touched here, so the caller must already have given up the
// replacement.
void TMainForm::ShowRefusedCharacters(const QString& characters) {
    statusBar()->showMessage(
        QStringLiteral("Stories are Windows-1252 text, which has no %1: nothing was replaced.")
            .arg(QuoteCharacters(characters)),
        15000);
}

} // namespace qor
