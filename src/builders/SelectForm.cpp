/*
 * Runs the dialog that composes a §SELECT statement from a prompt, a list of options and the
 * markers handed in. OptionList holds the options and ListBox1 mirrors it row for row, so a
 * selected row is also an option's index. Handlers that change the data end in BuildStatement,
 * which composes everything anew and shows the result in Memo1. The type, target and key controls
 * are only a draft until Update Option copies them into the selected option; a file picked for
 * %%OPEN is stored at once.
 */
#include "builders/SelectForm.h"

#include "builders/BuilderLooks.h"
#include "widgets/ErrorDisplay.h"
#include "widgets/FontConversion.h"
#include "widgets/InputDialog.h"
#include "widgets/PlainToolTip.h"
#include "widgets/RadioGroup.h"
#include "widgets/Windows1252.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

// Rows as high as the original's 16 pixels at its font, and never lower than a line.
int ItemHeight(const QListWidget* list) {
    return std::max(FromOriginal(list, 16), list->fontMetrics().height() + 2);
}

// A list box that asks for the original's proportions (its minimum size) rather
// than the size Qt gives every scrolled view.
class TListBox : public QListWidget {
public:
    using QListWidget::QListWidget;
    // Reading the minimum here means the setMinimumSize calls in LayOut also fix the preferred
    // size.
    QSize sizeHint() const override { return minimumSize(); }
};

QListWidget* CreateListBox(QWidget* parent) {
    auto* list = new TListBox(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void AddListItem(QListWidget* list, const QString& text) {
    // Naming the list as parent appends the item and makes the list its owner, so no further add
    // or delete is needed.
    auto* item = new QListWidgetItem(text, list);
    // The zero width keeps a long text from widening the list's contents; only the height counts.
    item->setSizeHint(QSize(0, ItemHeight(list)));
    item->setToolTip(PlainToolTip(text)); // a name wider than the list shows elided
}

QFileDialog* CreateStoryDialog(QWidget* parent) {
    auto* dialog = new QFileDialog(parent, QStringLiteral("Open"), QDir::currentPath(),
                                   QStringLiteral("QOR-Files (*.qor)"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    return dialog;
}

} // namespace

// A row can be current without being selected, so both are checked: with row 2 current but
// deselected the result is -1. In an empty list the current row is -1, and item() is not reached.
int SelectedIndex(const QListWidget* list) {
    const int row = list->currentRow();
    return row >= 0 && list->item(row)->isSelected() ? row : -1;
}

// An index outside the list, such as -1 or the count itself, means no selection. The current row
// is reset along with the highlight, so SelectedIndex has nothing left to report.
void SelectIndex(QListWidget* list, int index) {
    if (index >= 0 && index < list->count()) {
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        list->clearSelection();
        list->setCurrentRow(-1);
    }
}

TSelectForm::TSelectForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Insert \u00A7SELECT Statement"));
    SetBackground(this, clBlack);
    setFont(DialogFont(QStringLiteral("MS Sans Serif"), 11));

    // Created in the order of the original's controls, which is the Tab order.
    Label1 = CreateLabel(this, QStringLiteral("Result:"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    // Long lines wrap on screen, so each option's target and key stay in view; the
    // statement's own lines are not changed by it.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setFont(DialogFont(QStringLiteral("Courier New"), 16));
    SetEditColors(Memo1, clRed, clBlack);

    Label2 = CreateLabel(this, QStringLiteral("Title/Prompt:"));
    Edit1 = new QLineEdit(QStringLiteral("What will you do?"), this);
    KeepFrameVisible(Edit1);
    Label3 = CreateLabel(this, QStringLiteral("Options:"));
    ListBox1 = CreateListBox(this);
    ListBox1->setFont(DialogFont(QStringLiteral("Courier New"), 13));
    SetEditColors(ListBox1, clYellow, clBlack);

    Button1 = CreateButton(this, QStringLiteral("Add Option"));
    Button2 = CreateButton(this, QStringLiteral("Update Option"));
    Button3 = CreateButton(this, QStringLiteral("Delete Option"));
    Label4 = CreateLabel(this, QStringLiteral("Assigned Key:"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(false);
    // The position in this box is what an option keeps as KeyIndex: 0 is "?", 1 is A, 26 is Z, and
    // -1 leaves the box blank. Inserting an entry would shift the keys of existing options.
    ComboBox1->addItem(QStringLiteral("?"));
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        ComboBox1->addItem(QString(QChar(letter)));
    ComboBox1->setCurrentIndex(-1);
    KeepFrameVisible(ComboBox1);
    Button4 = CreateButton(this, QStringLiteral("Clear All"));

    // The captions must stay in the order of the TSwitchConfig type values, because the item index
    // is stored as OptionType and compared with them.
    RadioGroup1 = new TRadioGroup(
        QStringLiteral("Option-Type"),
        {QStringLiteral("Link"), QStringLiteral("Script-Command"), QStringLiteral("Terminator")}, 1,
        this);
    RadioGroup1->setFont(DialogFont(QStringLiteral("MS Sans Serif"), 13));
    SetTextColor(RadioGroup1, clAqua);
    RadioGroup1->SetItemIndex(TSwitchConfig::Link);

    // The same holds here: the item index becomes the TargetIndex of a script command and is
    // compared with OpenCommand.
    RadioGroup2 = new TRadioGroup(
        QStringLiteral("Commands"),
        {QStringLiteral("%%OPEN..."), QStringLiteral("%%CLOSE"), QStringLiteral("%%END")}, 1, this);
    RadioGroup2->setFont(DialogFont(QStringLiteral("MS Sans Serif"), 13));
    SetTextColor(RadioGroup2, clLime);
    RadioGroup2->SetItemIndex(TSwitchConfig::EndCommand);
    // Both target boxes start hidden; ApplyOptionTypeRule shows the one that fits when a type is
    // clicked or an option is shown.
    RadioGroup2->hide();

    GroupBox1 = new QGroupBox(QStringLiteral("Available Markers"), this);
    GroupBox1->setFont(DialogFont(QStringLiteral("MS Sans Serif"), 13));
    SetTextColor(GroupBox1, clBlue);
    ListBox2 = CreateListBox(GroupBox1);
    SetEditColors(ListBox2, clBlue, clBlack);
    GroupBox1->hide();

    Button5 = CreateButton(this, QStringLiteral("Confirm Statement"));
    Button6 = CreateButton(this, QStringLiteral("Cancel"));

    // LayOut uses the controls through their pointers, so all of them must have been created by
    // now.
    LayOut();

    OpenDialog1 = CreateStoryDialog(this);

    // Makes a slot that runs one of the form's methods through RunCommand. The method pointer is
    // captured by value because the slot outlives this local variable. The connections come after
    // the presets above, so setting those runs no handler.
    const auto handler = [this](void (TSelectForm::*method)()) {
        return [this, method] { RunCommand([this, method] { (this->*method)(); }); };
    };
    connect(Button1, &QPushButton::clicked, this, handler(&TSelectForm::Button1Click));
    connect(Button2, &QPushButton::clicked, this, handler(&TSelectForm::Button2Click));
    connect(Button3, &QPushButton::clicked, this, handler(&TSelectForm::Button3Click));
    connect(Button4, &QPushButton::clicked, this, handler(&TSelectForm::Button4Click));
    connect(RadioGroup1, &TRadioGroup::Click, this, handler(&TSelectForm::RadioGroup1Click));
    connect(RadioGroup2, &TRadioGroup::Click, this, handler(&TSelectForm::RadioGroup2Click));
    connect(Edit1, &QLineEdit::textChanged, this, handler(&TSelectForm::Edit1Change));
    // The closing buttons need no handler: their result code is what ComposeSelect gets back from
    // exec.
    connect(Button5, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button6, &QPushButton::clicked, this, &QDialog::reject);

    // The statement shows the prompt from the start.
    BuildStatement();
}

TSelectForm::~TSelectForm() = default;

void TSelectForm::LayOut() {
    // The original's arrangement: the prompt, the options with their buttons and
    // the option's type and target side by side, the statement at the right, the
    // two closing buttons below everything.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(FromOriginal(this, 7));
    grid->setVerticalSpacing(FromOriginal(this, 3));

    grid->addWidget(Label1, 0, 3);
    Memo1->setMinimumSize(FromOriginal(this, QSize(329, 249)));
    // The statement takes column 3 over rows 1 to 3, as high as the prompt, the caption and the
    // option list together.
    grid->addWidget(Memo1, 1, 3, 3, 1);

    auto* prompt = new QHBoxLayout;
    prompt->setSpacing(FromOriginal(this, 7));
    prompt->addWidget(Label2);
    prompt->addWidget(Edit1, 1);
    // The prompt spans columns 0 to 2 and so ends where the statement begins.
    grid->addLayout(prompt, 1, 0, 1, 3);

    grid->addWidget(Label3, 2, 0, Qt::AlignLeft | Qt::AlignBottom);
    ListBox1->setMinimumSize(FromOriginal(this, QSize(129, 201)));
    grid->addWidget(ListBox1, 3, 0);

    auto* optionButtons = new QVBoxLayout;
    optionButtons->setSpacing(FromOriginal(this, 7));
    for (QPushButton* button : {Button1, Button2, Button3}) {
        button->setMinimumSize(FromOriginal(this, QSize(75, 25)));
        optionButtons->addWidget(button);
    }
    auto* key = new QVBoxLayout;
    key->setSpacing(FromOriginal(this, 3));
    key->addWidget(Label4);
    key->addWidget(ComboBox1);
    optionButtons->addLayout(key);
    optionButtons->addStretch(1);
    Button4->setMinimumSize(FromOriginal(this, QSize(75, 25)));
    optionButtons->addWidget(Button4);
    grid->addLayout(optionButtons, 3, 1);

    // The commands and the markers share one place; it keeps its size while the
    // option type shows either or neither.
    auto* target = new QGridLayout;
    target->setContentsMargins(0, 0, 0, 0);
    // The casts give the braced list a single element type; with two different pointer types it
    // would not compile.
    for (QWidget* box : {static_cast<QWidget*>(RadioGroup2), static_cast<QWidget*>(GroupBox1)}) {
        QSizePolicy policy = box->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        box->setSizePolicy(policy);
    }
    // Both boxes go into cell 0,0 without covering each other, since ApplyOptionTypeRule shows at
    // most one at a time.
    target->addWidget(RadioGroup2, 0, 0, Qt::AlignTop);
    target->addWidget(GroupBox1, 0, 0);
    auto* markers = new QVBoxLayout(GroupBox1);
    ListBox2->setMinimumSize(FromOriginal(this, QSize(129, 97)));
    markers->addWidget(ListBox2);

    auto* types = new QVBoxLayout;
    types->setSpacing(FromOriginal(this, 7));
    types->addWidget(RadioGroup1);
    types->addLayout(target, 1);
    RadioGroup1->setMinimumWidth(FromOriginal(this, 145));
    grid->addLayout(types, 2, 2, 2, 1);
    // Spare height goes to row 3, which holds the option list, and not to the captions above it.
    grid->setRowStretch(3, 1);

    auto* closing = new QHBoxLayout;
    closing->setSpacing(FromOriginal(this, 7));
    for (QPushButton* button : {Button5, Button6}) {
        button->setMinimumHeight(FromOriginal(this, 25));
        closing->addWidget(button, 1);
    }

    auto* layout = new QVBoxLayout(this);
    const int margin = FromOriginal(this, 8);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(FromOriginal(this, 7));
    // The grid and the closing row had no parent until now; adding them hands them to the dialog's
    // own layout.
    layout->addLayout(grid);
    layout->addLayout(closing);
    SetFixedDialogFrame(this, layout);
}

void TSelectForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs on each showing, so a form that is used again starts in the prompt and not on the
    // button that closed it.
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Rebuilds every row in OptionList's order, which keeps row and option index equal. It leaves
// nothing selected, so a caller that wants a selection must set it afterwards, as Button1Click
// does.
void TSelectForm::RefreshOptionList() {
    ListBox1->clear();
    for (int i = 0; i < OptionList.Count(); ++i)
        AddListItem(ListBox1, DecodeWindows1252(OptionList.Get(i)->Description));
    SelectIndex(ListBox1, -1);
}

// Replaces the whole composition, so no problem or warning of an earlier state lingers. It reads
// the prompt, the options and the marker list, and has to run after a change to any of them.
void TSelectForm::BuildStatement() {
    composition_ = ComposeSelect(EncodeWindows1252(Edit1->text()), OptionList, AvailableMarkers());
    ShowComposition();
}

std::string TSelectForm::FormatOption(const TSwitchConfig& option) const {
    return FormatSelectOption(option, AvailableMarkers());
}

// Copies the selected option into the controls, the reverse of Button2Click. Without a selection
// the controls keep what they show.
void TSelectForm::ShowOption() {
    const TSwitchConfig* option = SelectedOption();
    if (!option)
        return;
    RadioGroup1->SetItemIndex(option->OptionType);
    ApplyOptionTypeRule();
    // Both targets are cleared first, so the target of the option shown before does not remain. A
    // link with TargetIndex 2 then selects the third marker and leaves the commands unset; a
    // terminator leaves both unset.
    SelectIndex(ListBox2, -1);
    RadioGroup2->SetItemIndex(-1);
    if (option->OptionType == TSwitchConfig::Link)
        SelectIndex(ListBox2, option->TargetIndex);
    else if (option->OptionType == TSwitchConfig::ScriptCommand)
        RadioGroup2->SetItemIndex(option->TargetIndex);
    ComboBox1->setCurrentIndex(option->KeyIndex);
}

void TSelectForm::Button1Click() {
    QString description = QStringLiteral("New Option");
    if (!AdvInputQuery(QStringLiteral("New Option"),
                       QStringLiteral("Enter a description of the option"), description))
        return;
    auto option = std::make_unique<TSwitchConfig>();
    option->Description = EncodeWindows1252(description);
    // The list takes ownership here, so option is empty from this line on.
    OptionList.Add(std::move(option));
    RefreshOptionList();
    // The refresh dropped the selection. The new option is the last row, for example row 3 when
    // there were three before, and selecting it lets Update Option act on it straight away.
    SelectIndex(ListBox1, ListBox1->count() - 1);
    ShowOption();
    BuildStatement();
}

void TSelectForm::Button2Click() {
    TSwitchConfig* option = SelectedOption();
    if (!option)
        return;
    option->OptionType = RadioGroup1->ItemIndex();
    // TargetIndex counts markers for a link and commands for a script command, so it is read from
    // the control that matches the type. It becomes -1 when nothing is chosen there; a terminator
    // leaves the old value alone.
    if (option->OptionType == TSwitchConfig::Link)
        option->TargetIndex = SelectedIndex(ListBox2);
    else if (option->OptionType == TSwitchConfig::ScriptCommand)
        option->TargetIndex = RadioGroup2->ItemIndex();
    option->KeyIndex = ComboBox1->currentIndex();
    // The option list is not refreshed: descriptions have not changed, and the selection stays for
    // further updates.
    BuildStatement();
}

void TSelectForm::Button3Click() {
    const int selected = SelectedIndex(ListBox1);
    if (selected >= 0)
        OptionList.Delete(selected);
    // Runs even when nothing was deleted. The selection is gone afterwards, so a second click does
    // not delete the option that moved up into the same row.
    RefreshOptionList();
    BuildStatement();
}

// Removes the options only; the prompt and the markers stay.
void TSelectForm::Button4Click() {
    OptionList.Clear();
    RefreshOptionList();
    BuildStatement();
}

void TSelectForm::RadioGroup1Click() {
    ApplyOptionTypeRule();
}

// Only %%OPEN needs more than the click, namely a story file. The dialog opens whether or not an
// option is selected, but the chosen file is dropped when there is none to hold it.
void TSelectForm::RadioGroup2Click() {
    if (RadioGroup2->ItemIndex() != TSwitchConfig::OpenCommand)
        return;
    if (OpenDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList files = OpenDialog1->selectedFiles();
    TSwitchConfig* option = SelectedOption();
    if (files.isEmpty() || !option)
        return;
    // Only the file name is written here; that the option is an %%OPEN command gets into it
    // through Button2Click.
    option->FileName = EncodeWindows1252(QFileInfo(files.first()).absoluteFilePath());
    BuildStatement();
}

void TSelectForm::Edit1Change() {
    BuildStatement();
}

// Options refer to markers by row, so TargetIndex 2 means the third marker of the list set last.
// The options themselves are not touched, and the statement is composed again because its targets
// may now read differently.
void TSelectForm::SetAvailableMarkers(const std::vector<std::string>& markers) {
    ListBox2->clear();
    for (const std::string& marker : markers)
        AddListItem(ListBox2, DecodeWindows1252(marker));
    BuildStatement();
}

// The rows of ListBox2 are the form's store of the marker names. They are read back in row order,
// which is the order TargetIndex counts in.
std::vector<std::string> TSelectForm::AvailableMarkers() const {
    std::vector<std::string> markers;
    markers.reserve(static_cast<std::size_t>(ListBox2->count()));
    for (int i = 0; i < ListBox2->count(); ++i)
        markers.push_back(EncodeWindows1252(ListBox2->item(i)->text()));
    return markers;
}

// Joins the composed lines and not the text of Memo1, which may also hold the notes and their
// headings.
std::string TSelectForm::StatementText() const {
    return JoinWithLineBreaks(composition_.Lines);
}

// Any type other than these two, a terminator or no type at all, hides both boxes.
void TSelectForm::ApplyOptionTypeRule() {
    const int type = RadioGroup1->ItemIndex();
    RadioGroup2->setVisible(type == TSwitchConfig::ScriptCommand);
    GroupBox1->setVisible(type == TSwitchConfig::Link);
}

void TSelectForm::ShowComposition() {
    QStringList statement;
    for (const std::string& line : composition_.Lines)
        statement.append(DecodeWindows1252(line));
    // This replaces the whole text, notes of the previous composition included, so the notes below
    // can simply be appended.
    Memo1->setPlainText(statement.join(QChar('\n')));
    // Below the statement: what keeps it out (white), then what the format allows
    // but may be an oversight (yellow).
    const auto appendNotes = [this](const QString& heading, const std::vector<std::string>& notes,
                                    const QColor& colour) {
        if (notes.empty())
            return;
        // The first empty entry ends the last statement line and the second makes a blank line
        // before the heading.
        QStringList lines = {QString(), QString(), heading};
        for (const std::string& note : notes)
            lines.append(DecodeWindows1252(note));
        QTextCharFormat look;
        look.setForeground(colour);
        QTextCursor cursor(Memo1->document());
        // A new cursor stands at the start of the document. It writes through the document, which
        // the memo's read-only setting does not prevent.
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(lines.join(QChar('\n')), look);
    };
    appendNotes(QStringLiteral("Not ready to insert:"), composition_.Problems, ToQColor(clWhite));
    appendNotes(QStringLiteral("Warnings:"), composition_.Warnings, QColor(Qt::yellow));
    Button5->setEnabled(composition_.Complete());
}

// Callers take null to mean that no option is selected, so Get has to answer an index of -1 with
// null. The option still belongs to OptionList, and the pointer must not be kept beyond a delete
// or clear.
TSwitchConfig* TSelectForm::SelectedOption() const {
    return OptionList.Get(SelectedIndex(ListBox1));
}

std::optional<std::string> ComposeSelect(TSelectForm& form,
                                         const std::vector<std::string>& markers) {
    // The markers go in before the dialog opens, so the first statement shown already uses them.
    // The prompt and the options stay from the form's last use.
    form.SetAvailableMarkers(markers);
    // Accepting alone is not enough: an incomplete statement gives no value, however the dialog
    // came to be accepted.
    if (form.exec() != QDialog::Accepted || !form.StatementComplete())
        return std::nullopt;
    return form.StatementText();
}

} // namespace qor
