#include "shell/MainForm.h"

#include "core/QOREditorRTF.h"
#include "shell/CrashRecovery.h"
#include "shell/EditActions.h"
#include "shell/EditorGlobals.h"
#include "shell/ErrorDisplay.h"
#include "shell/IniFile.h"
#include "shell/QtRichEdit.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStatusBar>
#include <QFileInfo>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>

namespace qor {

namespace {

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
    "How to use this editor is told in the manual QOR-Editor-Manual.pdf.",
};

QFileDialog* MakeFileDialog(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode) {
    auto* dialog =
        new QFileDialog(parent, title, QDir::currentPath(), QStringLiteral("QOR-Files (*.qor)"));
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
    setWindowTitle(QStringLiteral("QOR Editor V1.0"));
    ParamStrings = QCoreApplication::arguments().mid(1);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    move(220, 149);
    resize(696, 480);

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
    RTFEdit->SetText(welcome);

    auto command = [this](QAction* action, void (TMainForm::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    };
    auto item = [this](QMenu* menu, const char* caption, const char* shortcut) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        if (shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        return action;
    };

    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    New1 = item(File1, "&New", "Ctrl+N");
    File1->addSeparator();
    Open1 = item(File1, "&Open", "Ctrl+O");
    Save1 = item(File1, "&Save", "Ctrl+S");
    Saveto1 = item(File1, "Save &to...", "Ctrl+Alt+S");
    File1->addSeparator();
    Quit1 = item(File1, "&Quit", "Ctrl+Alt+X");

    Edit1 = menuBar()->addMenu(QStringLiteral("&Edit"));
    Undo1 = item(Edit1, "&Undo", "Alt+Backspace");
    Edit1->addSeparator();
    Copy1 = item(Edit1, "&Copy", "Ctrl+C");
    Copy1->setStatusTip(QStringLiteral("Copy"));
    Cut1 = item(Edit1, "C&ut", "Ctrl+X");
    Cut1->setStatusTip(QStringLiteral("Cut"));
    Paste1 = item(Edit1, "&Paste", "Ctrl+V");
    Paste1->setStatusTip(QStringLiteral("Paste"));
    Delete1 = item(Edit1, "&Delete", "Del");
    Edit1->addSeparator();
    RePrecache1 = item(Edit1, "&Re-Precache", "Ctrl+Alt+P");
    UpdateView1 = item(Edit1, "Update &View", "F1");
    UpdateView1->setEnabled(false);

    Config1 = menuBar()->addMenu(QStringLiteral("&Config"));
    DataTag1 = item(Config1, "&Data-Tag", "F2");
    FontTag1 = item(Config1, "&Font-Tag", "F3");
    TitleTag1 = item(Config1, "&Title-Tag", "F4");
    UserFontTag1 = item(Config1, "&UserFont-Tag", "F5");
    ControlsTag1 = item(Config1, "&Controls-Tag", "F6");
    Config1->addSeparator();
    ConfigureEditor1 = item(Config1, "Configure &Editor", "Ctrl+Alt+E");

    QOR1 = menuBar()->addMenu(QStringLiteral("&QOR"));
    ViewSections1 = item(QOR1, "Update && &View Sections", "Shift+F1");
    QOR1->addSeparator();
    InsertSELECT1 = item(QOR1, "Insert \u00A7&SELECT", "F7");
    InsertIMAGE1 = item(QOR1, "Insert \u00A7&IMAGE", "F8");
    InsertMarker1 = item(QOR1, "Insert $$-&Marker", "F9");

    Info1 = menuBar()->addMenu(QStringLiteral("&Info"));
    Programinfo1 = item(Info1, "&Programinfo", "F10");
    Legalnotice1 = item(Info1, "&Legalnotice", "F11");
    Info1->addSeparator();
    AboutQOR1 = item(Info1, "About &QOR", "F12");

    command(New1, &TMainForm::New1Click);
    command(Open1, &TMainForm::Open1Click);
    command(Save1, &TMainForm::Save1Click);
    command(Saveto1, &TMainForm::Saveto1Click);
    command(Quit1, &TMainForm::Quit1Click);
    command(RePrecache1, &TMainForm::RePrecache1Click);
    command(UpdateView1, &TMainForm::UpdateView1Click);
    command(DataTag1, &TMainForm::DataTag1Click);
    command(FontTag1, &TMainForm::FontTag1Click);
    command(TitleTag1, &TMainForm::TitleTag1Click);
    command(UserFontTag1, &TMainForm::UserFontTag1Click);
    command(ControlsTag1, &TMainForm::ControlsTag1Click);
    command(ConfigureEditor1, &TMainForm::ConfigureEditor1Click);
    command(ViewSections1, &TMainForm::ViewSections1Click);
    command(InsertSELECT1, &TMainForm::InsertSELECT1Click);
    command(InsertIMAGE1, &TMainForm::InsertIMAGE1Click);
    command(InsertMarker1, &TMainForm::InsertMarker1Click);
    command(Programinfo1, &TMainForm::Programinfo1Click);
    command(Legalnotice1, &TMainForm::Legalnotice1Click);
    command(AboutQOR1, &TMainForm::AboutQOR1Click);

    editActions_ = new TEditActions(Undo1, Copy1, Cut1, Paste1, Delete1, this);
    recovery_ = new TCrashRecovery([this] { return RTFEdit->Text(); }, [] { return FileModified; },
                                   30000, this);

    RTFEdit->OnChange = [this] { RunCommand([this] { RTFEditChange(); }); };
    RTFEdit->OnKeyUp = [this](std::uint16_t& key) {
        RunCommand([this, &key] { RTFEditKeyUp(key); });
    };
    connect(RTFEdit, &TQtRichEdit::charactersRefused, this, &TMainForm::ShowRefusedCharacters);
    // Queued: the save question and the loading run after the drag has ended.
    connect(
        RTFEdit, &TQtRichEdit::filesDropped, this,
        [this](const QStringList& paths) {
            const std::string path = QFile::encodeName(paths.constFirst()).toStdString();
            RunCommand([this, &path] { OpenDroppedFile(path); });
        },
        Qt::QueuedConnection);

    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { RunCommand([this] { Timer1Timer(); }); });

    OpenDialog1 = MakeFileDialog(this, QStringLiteral("Open QOR-File"), QFileDialog::AcceptOpen);
    SaveDialog1 = MakeFileDialog(this, QStringLiteral("Save QOR-File"), QFileDialog::AcceptSave);

    RunCommand([this] { FormCreate(); });
}

TMainForm::~TMainForm() {
    FormDestroy();
}

void TMainForm::FormCreate() {
    CurrentFileName.clear();
    FileModified = false;
    FileNamed = false;
    PlainTextMode = false;
    UpdateMode = 0;
    InsertMode = 0;
    FirstRun = true;
    EditorRTF = std::make_unique<TQOREditorRTF>(*RTFEdit);
    PlainTextFont = std::make_unique<TFont>();
    PlainTextFont->Name = "Courier New";
    PlainTextFont->Size = 10;
    PlainTextFont->Color = clWhite;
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

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The start-up step waits for the window to be on screen.
    if (FirstRun && !Timer1->isActive())
        Timer1->start();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // An error inside FormClose (a failed save) keeps the window open.
    TCloseAction action = TCloseAction::caNone;
    RunCommand([this, &action] { FormClose(action); });
    event->setAccepted(action == TCloseAction::caFree);
    if (event->isAccepted())
        recovery_->Discard(); // a clean close
}

void TMainForm::ShowRefusedCharacters(const QString& characters) {
    QStringList quoted;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const bool pair = characters[i].isHighSurrogate() && i + 1 < characters.size();
        quoted << u'\u201C' + characters.mid(i, pair ? 2 : 1) + u'\u201D';
        if (pair)
            ++i;
    }
    statusBar()->showMessage(
        QStringLiteral("Stories are Windows-1252 text, which has no %1: typed as \"?\".")
            .arg(quoted.join(QStringLiteral(", "))),
        15000);
}

} // namespace qor
