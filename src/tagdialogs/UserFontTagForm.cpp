/*
 * Edits a list of fonts on working copies and overwrites the caller's vector only after OK.
 * FontList holds the data and ListBox1 mirrors it row by row, so a row number serves directly as
 * the index into FontList. The handlers that change fonts therefore end by bringing the list box
 * into step. EditUserFontTag fills FontList, refreshes the rows, runs the form and copies the
 * result back. Selections made by the program block the list box's signals, so after construction
 * the sample in Label2 changes only through ListBox1Click.
 */
#include "tagdialogs/UserFontTagForm.h"
#include "tagdialogs/DialogKeyboard.h"
#include "tagdialogs/TagDialogLook.h"
#include "widgets/DialogPolicy.h"

#include "core/NumberText.h"
#include "widgets/TitleWidth.h"
#include "widgets/Windows1252.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

namespace qor {

namespace {} // namespace

TUserFontTagForm::TUserFontTagForm(QWidget* parent) : QDialog(parent) {
    setObjectName("UserFontTagForm");
    ApplyTagDialogLook(this, QStringLiteral("UserFonts-Tag Editor"));
    // Set before the children are created and measured: the list's minimum size and the gap in the
    // button column are computed from the fonts in force at that moment.
    UseFormFont(this);

    Label1 = new QLabel("Defined Fonts (Showing [ID#],[Name],[Color])", this);
    ListBox1 = new QListWidget(this);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Room for about ten entries of thirty-odd characters, more if the font needs it.
    ListBox1->setMinimumSize(CharacterWidths(ListBox1, 36), LineHeights(ListBox1, 10));
    UseControlColours(ListBox1);
    // Laid over the control colours just applied, so the entries are black on white in every
    // palette group, disabled included.
    QPalette listColours = ListBox1->palette();
    listColours.setColor(QPalette::Base, Qt::white);
    listColours.setColor(QPalette::Text, Qt::black);
    ListBox1->setPalette(listColours);
    Button1 = CreateTagDialogButton(this, "Add Font");
    Button4 = CreateTagDialogButton(this, "Edit Font");
    Button2 = CreateTagDialogButton(this, "Delete Font");
    Button3 = CreateTagDialogButton(this, "Clear All");
    CheckBox1 = new QCheckBox("Also prompt fine-color-dialog when modifying Fonts", this);
    CheckBox1->setChecked(true);
    Label2 = new TFontLabel(QString::fromUtf8("TEST / test / 1234567890 / §$%&!?="), this);
    Label2->setObjectName("Label2");
    Label2->setFocusPolicy(Qt::NoFocus); // a sample only: clicking it chooses nothing
    TFont sampleFont;
    sampleFont.Name = "MS Sans Serif";
    sampleFont.Size = 10;
    sampleFont.Color = clWhite;
    Label2->SetFont(sampleFont);
    Button5 = CreateTagDialogButton(this, "OK");
    Button6 = CreateTagDialogButton(this, "Cancel");
    FontDialog1 = new TFontDialog(this);
    FontDialog1->Font.Name = "MS Sans Serif";
    FontDialog1->Font.Size = 8;
    ColorDialog1 = new TColorDialog(this);
    ColorDialog1->Color = clBlack;

    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(Button1);
    buttonColumn->addWidget(Button4);
    buttonColumn->addWidget(Button2);
    buttonColumn->addSpacing(LineHeights(this, 1));
    buttonColumn->addWidget(Button3);
    buttonColumn->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(ListBox1);
    listRow->addLayout(buttonColumn);
    auto* buttonRow = CreateButtonRow({Button5, Button6}, TButtonRowAlignment::Right);
    auto* form = new QVBoxLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border
    KeepTitleWidth(*this);
    form->addWidget(Label1);
    form->addLayout(listRow);
    form->addWidget(CheckBox1);
    form->addWidget(Label2, 0, Qt::AlignLeft);
    form->addLayout(buttonRow);

    connect(Button1, &QPushButton::clicked, this, &TUserFontTagForm::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TUserFontTagForm::Button4Click);
    connect(Button2, &QPushButton::clicked, this, &TUserFontTagForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TUserFontTagForm::Button3Click);
    // The user's choice, by mouse or keys; the program's own selections block
    // these signals.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TUserFontTagForm::ListBox1Click);
    // Clicking the row that is already current changes no row, so currentRowChanged stays silent;
    // this connection still brings the sample back to that entry.
    connect(ListBox1, &QListWidget::itemClicked, this, &TUserFontTagForm::ListBox1Click);
    connect(Button5, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button6, &QPushButton::clicked, this, &QDialog::reject);
    SetUpDialogKeys(*this, *ListBox1);
}

// The number is filled in before the face name is appended, so a name that happens to contain "%1"
// stays as written. Index 0 reads "#1", matching the numbering from 1.
QString TUserFontTagForm::EntryText(int index, const TFont& font) {
    return QString("#%1 ").arg(index + 1) + FromWindows1252(font.Name) + " " +
           QString::fromStdString(ColorToHex(font.Color, true));
}

// Qt can keep an item current while it is not selected, for instance after Ctrl+click on the
// chosen entry. Both states are checked, so that edit and delete do not act on a row that shows no
// selection.
int TUserFontTagForm::SelectedIndex() const {
    const QListWidgetItem* item = ListBox1->currentItem();
    return item && item->isSelected() ? ListBox1->currentRow() : -1;
}

void TUserFontTagForm::SelectEntry(int index) {
    const QSignalBlocker quiet(ListBox1);
    if (index >= 0 && index < ListBox1->count())
        ListBox1->setCurrentRow(index);
    else
        ListBox1->setCurrentRow(-1);
}

// The row is read before clear() drops the selection, and restored by position, not by font. With
// row 2 remembered, three entries select row 2 again; with two entries 2 < 2 fails and nothing is
// selected. A remembered -1 passes the test and also selects nothing.
void TUserFontTagForm::RefreshFontList() {
    const int remembered = SelectedIndex();
    {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
    }
    if (FontList.IsEmpty())
        return;
    for (int i = 0; i < FontList.Count(); ++i) {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->addItem(EntryText(i, *FontList.Get(i)));
    }
    SelectEntry(remembered < ListBox1->count() ? remembered : -1);
}

bool TUserFontTagForm::ObtainFont(TFont& font, const TFont* current) {
    // An entry being edited opens the font dialog on itself; a new one on the last
    // choice. The fine colour starts at the colour the font dialog gave, so OK
    // alone keeps it.
    if (current)
        FontDialog1->Font = *current;
    if (!FontDialog1->Execute())
        return false;
    TFont obtained = FontDialog1->Font;
    if (CheckBox1->isChecked()) {
        ColorDialog1->Color = obtained.Color;
        if (!ColorDialog1->Execute())
            return false;
        obtained.Color = ColorDialog1->Color;
    }
    // Written only once every dialog shown was confirmed, so a cancel in either leaves the
    // caller's font untouched.
    font = obtained;
    return true;
}

void TUserFontTagForm::Button1Click() {
    TFont font;
    if (!ObtainFont(font))
        return;
    FontList.Add(std::make_unique<TFont>(font));
    RefreshFontList();
}

void TUserFontTagForm::Button4Click() {
    const int index = SelectedIndex();
    if (index < 0)
        return;
    TFont* entry = FontList.Get(index);
    if (!entry)
        return;
    // The entry only presets the dialogs; the answer goes into a separate font and replaces the
    // entry in place afterwards, so the font keeps its number.
    TFont font;
    if (!ObtainFont(font, entry))
        return;
    *entry = font;
    RefreshFontList();
}

void TUserFontTagForm::Button2Click() {
    const int index = SelectedIndex();
    if (index < 0)
        return;
    FontList.Delete(index);
    // The entries are not rebuilt yet: the one before the deleted entry, or the
    // first one, is selected, and the rebuild keeps that where it still exists.
    SelectEntry(index - 1);
    // Deleting row 2 selects row 1. Deleting row 0 asks for row -1, which clears the selection, so
    // row 0 is chosen here; after the rebuild that row shows the font formerly at row 1. If the
    // deleted font was the only one, the rebuild leaves the list empty.
    if (SelectedIndex() < 0 && ListBox1->count() > 0)
        SelectEntry(0);
    RefreshFontList();
}

void TUserFontTagForm::Button3Click() {
    FontList.Clear();
    // Without the block, clearing a list with a current row would emit currentRowChanged and run
    // ListBox1Click as if the user had chosen something.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
}

void TUserFontTagForm::ListBox1Click() {
    const int index = SelectedIndex();
    if (const TFont* font = FontList.Get(index))
        Label2->SetFont(*font);
}

// FontList is emptied first, so a form used before does not carry over its old fonts. The refresh
// does keep the row selected in the earlier run if that row still exists.
bool EditUserFontTag(TUserFontTagForm& form, std::vector<TFont>& fonts) {
    form.FontList.Clear();
    for (const TFont& font : fonts)
        form.FontList.Add(std::make_unique<TFont>(font));
    form.RefreshFontList();
    if (form.exec() != QDialog::Accepted)
        return false;
    fonts.clear();
    for (int i = 0; i < form.FontList.Count(); ++i)
        fonts.push_back(*form.FontList.Get(i));
    return true;
}

} // namespace qor
