/*
 * Lets the user put together an image statement from a bitmap, a position and an optional
 * transparent colour, and hands back its text. A change to an input runs UpdateStatement, which
 * has the values checked and passes the result to ShowStatement; that fills Panel1 and switches
 * Button2, the confirming button. Panel1's text is the result itself, so an edit by hand is
 * returned as typed, unless a later input change writes over it. panelChecked_ records whether
 * that text came from the check. ComposeImage sets the story folder, runs the dialog and returns
 * the text or nothing.
 */
#include "builders/ImageForm.h"

#include "builders/BuilderLooks.h"
#include "builders/ImageStatement.h"
#include "builders/PanelLabel.h"
#include "widgets/ErrorDisplay.h"
#include "widgets/FontConversion.h"
#include "widgets/InputDialog.h"
#include "widgets/Windows1252.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

const std::string DefaultImagePath = "C:\\*.bmp";
const QString Label1Prefix = QStringLiteral("Current Image File: ");

QString DefaultStatementCaption() {
    return DecodeWindows1252(ImageStatement(DefaultImagePath, "100", "100"));
}

// The widget-based picture dialog with a small preview of the file under the cursor.
QFileDialog* CreatePictureDialog(QWidget* parent) {
    auto* dialog = new QFileDialog(parent, QStringLiteral("Open"), QDir::currentPath(),
                                   QStringLiteral("Bitmaps (*.bmp)"));
    // Qt's own dialog has a layout that the preview can join; a native one offers none.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        auto* preview = new QLabel(dialog);
        preview->setObjectName(QStringLiteral("preview"));
        preview->setFixedSize(FromOriginal(preview, QSize(160, 160)));
        preview->setAlignment(Qt::AlignCenter);
        preview->setFrameShape(QFrame::StyledPanel);
        // columnCount is the first free column, so the preview stands beyond everything else; in a
        // grid of 4 rows it spans rows 1 to 3 and leaves row 0 alone.
        grid->addWidget(preview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
        QObject::connect(
            dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
                // A folder or an unreadable file gives a null pixmap, which clears the last
                // preview. Pictures keep their proportions: 640 x 320 in a label of 160 x 160
                // becomes 160 x 80.
                const QPixmap picture(path);
                preview->setPixmap(picture.isNull()
                                       ? QPixmap()
                                       : picture.scaled(preview->size(), Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
            });
    }
    return dialog;
}

// Room for `characters` digits and the edit's own frame and margins.
int WidthForCharacters(const QLineEdit& edit, int characters) {
    const QFontMetrics metrics = edit.fontMetrics();
    // QLineEdit asks for 17 "x" besides its frame and margins.
    const int chrome = edit.sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    // If the size hint is 142 and an x is 7 wide, frame and margins take 142 - 119 = 23; five
    // digits of 8 then give 23 + 6 * 8 = 71, with one digit to spare.
    return chrome + (characters + 1) * metrics.horizontalAdvance(QLatin1Char('0'));
}

} // namespace

// Builds the widgets first and connects them last, so that the initial values run no handler. The
// file and colour dialogs are made once, as children of the form, and reused.
TImageForm::TImageForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Insert \u00A7IMAGE Statement"));
    // Black comes before the captions are made: they inherit it, and SetTextColor mixes their
    // disabled colour from it.
    SetBackground(this, clBlack);
    // Lengths scaled from `this` follow this font, so it is set before the first FromOriginal call
    // on the form.
    setFont(DialogFont(QStringLiteral("MS Sans Serif"), 11));

    // Created in the order of the original's controls, which is the Tab order.
    Label1 = new TPanelLabel(Label1Prefix + DecodeWindows1252(DefaultImagePath), this);
    Label1->setFont(DialogFont(QStringLiteral("MS Sans Serif"), 13));
    SetTextColor(Label1, clWhite);
    Button1 = CreateButton(this, QStringLiteral("Load Image"));
    Label2 = CreateLabel(this, QStringLiteral("Logical Position:"));
    Label3 = CreateLabel(this, QStringLiteral("X:"));
    Edit1 = new QLineEdit(QStringLiteral("100"), this);
    Edit1->setMaxLength(5);
    Label4 = CreateLabel(this, QStringLiteral("Y:"));
    Edit2 = new QLineEdit(QStringLiteral("100"), this);
    Edit2->setMaxLength(5);
    for (QLineEdit* edit : {Edit1, Edit2}) {
        KeepFrameVisible(edit);
        edit->setFixedWidth(
            std::max(FromOriginal(this, 41), WidthForCharacters(*edit, edit->maxLength())));
    }

    CheckBox1 = new QCheckBox(QStringLiteral("Transparent"), this);
    CheckBox1->setFont(DialogFont(QStringLiteral("MS Sans Serif"), 13));
    SetTextColor(CheckBox1, clWhite);

    Label5 = new TPanelLabel(QStringLiteral("Transparent Color"), this);
    Label5->setFont(DialogFont(QStringLiteral("MS Sans Serif"), 13));
    Label5->SetActivatable(true);
    Label5->setEnabled(false);
    // The swatch's background is where the colour is kept; TransparentColor reads it back from
    // there.
    SetTransparentColor(clBlack);
    Label5->installEventFilter(this);

    Label6 = CreateLabel(this, QStringLiteral("Resulting Statement:"));

    Panel1 = new TPanelLabel(DefaultStatementCaption(), this);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setFont(DialogFont(QStringLiteral("Courier New"), 11));
    SetBackground(Panel1, clBlack);
    SetTextColor(Panel1, clLime);
    Panel1->SetActivatable(true);
    Panel1->installEventFilter(this);

    Button2 = CreateButton(this, QStringLiteral("Confirm Statement"));
    // The default statement has not been checked, so it cannot be confirmed yet.
    Button2->setEnabled(false);
    Button3 = CreateButton(this, QStringLiteral("Reset"));
    Button4 = CreateButton(this, QStringLiteral("Cancel"));

    LayOut();

    OpenPictureDialog1 = CreatePictureDialog(this);
    ColorDialog1 = new QColorDialog(QColor(Qt::black), this);
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog, true);

    connect(Button1, &QPushButton::clicked, this,
            [this] { RunCommand([this] { Button1Click(); }); });
    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { RunCommand([this] { Edit1Change(); }); });
    connect(Edit2, &QLineEdit::textChanged, this,
            [this] { RunCommand([this] { Edit2Change(); }); });
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this] { RunCommand([this] { CheckBox1Click(); }); });
    connect(Label5, &TPanelLabel::Activated, this,
            [this] { RunCommand([this] { Label5Click(); }); });
    connect(Panel1, &TPanelLabel::Activated, this,
            [this] { RunCommand([this] { Panel1DblClick(); }); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3, &QPushButton::clicked, this,
            [this] { RunCommand([this] { Button3Click(); }); });
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
}

void TImageForm::LayOut() {
    // The original's arrangement, rows top to bottom: the file and Load Image; the
    // position with Transparent beside it; the statement; the three buttons.
    auto* layout = new QVBoxLayout(this);
    const int margin = FromOriginal(this, 8);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(FromOriginal(this, 6));

    Label1->SetPreferredTextWidth(FromOriginal(this, 401));
    layout->addWidget(Label1);
    Button1->setMinimumSize(FromOriginal(this, QSize(75, 25)));
    layout->addWidget(Button1, 0, Qt::AlignLeft);
    layout->addSpacing(FromOriginal(this, 4));

    auto* position = new QGridLayout;
    position->setHorizontalSpacing(FromOriginal(this, 4));
    position->setVerticalSpacing(FromOriginal(this, 3));
    Label2->setIndent(FromOriginal(this, 8));
    position->addWidget(Label2, 0, 0);
    position->setColumnMinimumWidth(1, FromOriginal(this, 8));
    position->addWidget(Label3, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    position->addWidget(Edit1, 0, 3);
    position->addWidget(Label4, 1, 2, Qt::AlignRight | Qt::AlignVCenter);
    position->addWidget(Edit2, 1, 3);
    position->setColumnMinimumWidth(4, FromOriginal(this, 24));
    position->addWidget(CheckBox1, 0, 5);
    position->addWidget(Label5, 1, 5, Qt::AlignLeft | Qt::AlignVCenter);
    // An empty last column takes the spare width, which keeps the fields together on the left.
    position->setColumnStretch(6, 1);
    layout->addLayout(position);
    layout->addSpacing(FromOriginal(this, 4));

    auto* statement = new QVBoxLayout;
    statement->setSpacing(FromOriginal(this, 2));
    statement->addWidget(Label6);
    Panel1->SetPreferredTextWidth(FromOriginal(this, 385));
    Panel1->setMinimumHeight(FromOriginal(this, 25));
    statement->addWidget(Panel1);
    layout->addLayout(statement);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(FromOriginal(this, 7));
    for (QPushButton* button : {Button2, Button3, Button4}) {
        button->setMinimumSize(FromOriginal(this, QSize(129, 25)));
        buttons->addWidget(button, 1);
    }
    layout->addLayout(buttons);
    SetFixedDialogFrame(this, layout);
}

void TImageForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs at each show, so a form opened again also starts in this field.
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TImageForm::UpdateStatement() {
    const QFileInfo file(DecodeWindows1252(ImageFileName));
    // The file is looked up under the path as chosen, not under StatementPath: a path relative to
    // the story folder would be sought from the program's current folder. An empty name or a
    // folder counts as missing.
    const bool exists = !ImageFileName.empty() && file.exists() && file.isFile();
    const TImageCheck check = CheckImageStatement(
        exists, StatementPath(), EncodeWindows1252(Edit1->text()), EncodeWindows1252(Edit2->text()),
        CheckBox1->isChecked(), TransparentColor());
    ShowStatement(check.Text, check.Valid);
}

void TImageForm::Button1Click() {
    if (OpenPictureDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList files = OpenPictureDialog1->selectedFiles();
    if (files.isEmpty())
        return;
    ImageFileName = EncodeWindows1252(QFileInfo(files.first()).absoluteFilePath());
    SetLabel1Path(ImageFileName);
    UpdateStatement();
}

void TImageForm::Edit1Change() {
    UpdateStatement();
}

void TImageForm::Edit2Change() {
    UpdateStatement();
}

void TImageForm::CheckBox1Click() {
    Label5->setEnabled(CheckBox1->isChecked());
    UpdateStatement();
}

void TImageForm::Label5Click() {
    // Starts from the last confirmed colour, not from the swatch: after choosing red and
    // resetting, the swatch is black but the picker opens on red. A colour tried and then
    // cancelled is forgotten.
    ColorDialog1->setCurrentColor(ToQColor(lastChosenColor_));
    if (ColorDialog1->exec() != QDialog::Accepted)
        return;
    lastChosenColor_ = FromQColor(ColorDialog1->selectedColor());
    SetTransparentColor(lastChosenColor_);
    UpdateStatement();
}

void TImageForm::Panel1DblClick() {
    // The program's own input box sizes itself to its font, so a long statement fits.
    // Cancel leaves the preset: the caption stays, but Confirm is enabled anyway.
    QString statement = Panel1->text();
    AdvInputQuery(QStringLiteral("Manual Edit"), QStringLiteral("Enter the new Statement"),
                  statement);
    Panel1->setText(statement);
    Button2->setEnabled(true);
    // The text no longer follows from the fields, so SetStoryFolder must not rebuild it. A change
    // to a field or the check box still does.
    panelChecked_ = false;
}

void TImageForm::Button3Click() {
    // Set before the fields, because their handlers build the statement from it.
    ImageFileName = DefaultImagePath;
    SetLabel1Path(ImageFileName);
    // Each of these runs its change handler when the value changes, which checks the
    // (missing) default file and paints the panel red; the caption is set after them.
    Edit1->setText(QStringLiteral("100"));
    Edit2->setText(QStringLiteral("100"));
    CheckBox1->setChecked(false);
    SetTransparentColor(clBlack);
    Panel1->setText(DefaultStatementCaption());
    Button2->setEnabled(false);
    panelChecked_ = false;
}

TColor TImageForm::TransparentColor() const {
    return FromQColor(Label5->palette().color(QPalette::Window));
}

std::string TImageForm::Statement() const {
    return EncodeWindows1252(Panel1->text());
}

// Mouse input on the two labels is caught here and leads to the same handlers as their Activated
// signal. Returning true ends the handling of an event; the rest goes on to QDialog.
bool TImageForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::MouseButtonDblClick) {
        RunCommand([this] { Panel1DblClick(); });
        return true;
    }
    // The filter sees events before the label does, even when the label is disabled, hence the
    // isEnabled test.
    if (watched == Label5 && event->type() == QEvent::MouseButtonRelease && Label5->isEnabled()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // As with a button, a press can be called off by moving off the label before letting go.
        if (mouse->button() == Qt::LeftButton &&
            Label5->rect().contains(mouse->position().toPoint())) {
            RunCommand([this] { Label5Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TImageForm::SetLabel1Path(const std::string& path) {
    Label1->setText(Label1Prefix + DecodeWindows1252(path));
}

void TImageForm::SetTransparentColor(TColor color) {
    // Has to precede SetTextColor, which mixes the disabled colour from the new background. By HSL
    // lightness pure red is about 127 and gets white text, while a grey of 192 gets black.
    SetBackground(Label5, color);
    // White as the other captions, unless the swatch is too light for it.
    SetTextColor(Label5, ToQColor(color).lightness() < 160 ? clWhite : clBlack);
}

void TImageForm::ShowStatement(const std::string& text, bool valid) {
    SetTextColor(Panel1, valid ? clLime : clRed);
    Panel1->setText(DecodeWindows1252(text));
    Button2->setEnabled(valid);
    panelChecked_ = true;
}

void TImageForm::SetStoryFolder(const std::string& folder) {
    if (folder == storyFolder_)
        return;
    storyFolder_ = folder;
    // A checked statement holds a path that depends on the folder; default or hand-edited text is
    // left alone.
    if (panelChecked_)
        UpdateStatement();
}

// For a story in C:/Stories, the picture C:/Stories/pics/door.bmp becomes pics/door.bmp, while
// C:/Pictures/door.bmp would be ../Pictures/door.bmp and so stays whole. Without a story folder
// the chosen path is used as it is. Testing for the dots with their slash lets a file named
// ..door.bmp count as inside.
std::string TImageForm::StatementPath() const {
    if (storyFolder_.empty() || ImageFileName.empty())
        return ImageFileName;
    const QString image = QFileInfo(DecodeWindows1252(ImageFileName)).absoluteFilePath();
    const QString relative = QDir(DecodeWindows1252(storyFolder_)).relativeFilePath(image);
    // Outside the folder (or on another drive) the path stays as it was chosen.
    if (relative.startsWith(QStringLiteral("../")) || relative == QStringLiteral("..") ||
        QDir::isAbsolutePath(relative))
        return ImageFileName;
    return EncodeWindows1252(relative);
}

// The form is the caller's and its fields live on between calls, so Cancel returns nothing but
// does not undo what was entered. The folder is set before exec, so that a checked statement left
// from the last time is brought up to date first.
std::optional<std::string> ComposeImage(TImageForm& form, const std::string& storyFolder) {
    form.SetStoryFolder(storyFolder);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Statement();
}

// A relative name is resolved against the program's current folder.
std::string StoryFolderOf(const std::string& storyFileName) {
    return EncodeWindows1252(QFileInfo(DecodeWindows1252(storyFileName)).absolutePath());
}

} // namespace qor
