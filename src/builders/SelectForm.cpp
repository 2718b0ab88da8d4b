#include "builders/SelectForm.h"

#include "builders/BuilderLooks.h"
#include "dialogs/InputDialog.h"
#include "shell/ErrorDisplay.h"
#include "shell/FontConversion.h"
#include "shell/RadioGroup.h"
#include "shell/Windows1252.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>

namespace qor {

namespace {

constexpr int ListItemHeight = 16;

QListWidget* CreateListBox(QWidget* parent, int left, int top, int width, int height) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setGeometry(left, top, width, height);
    return list;
}

void AddListItem(QListWidget* list, const QString& text) {
    auto* item = new QListWidgetItem(text, list);
    item->setSizeHint(QSize(0, ListItemHeight));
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

int SelectedIndex(const QListWidget* list) {
    const int row = list->currentRow();
    return row >= 0 && list->item(row)->isSelected() ? row : -1;
}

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
    SetFixedDialogFrame(this, 729, 313);
    SetBackground(this, clBlack);
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));

    Label1 = CreateLabel(this, QStringLiteral("Result:"), 392, 8);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setGeometry(392, 24, 329, 249);
    Memo1->setFont(PixelFont(QStringLiteral("Courier New"), 16));
    SetEditColors(Memo1, clRed, clBlack);

    Label2 = CreateLabel(this, QStringLiteral("Title/Prompt:"), 8, 32);
    Edit1 = new QLineEdit(QStringLiteral("What will you do?"), this);
    Edit1->setGeometry(88, 24, 289, 21);
    Label3 = CreateLabel(this, QStringLiteral("Options:"), 8, 56);
    ListBox1 = CreateListBox(this, 8, 72, 129, 201);
    ListBox1->setFont(PixelFont(QStringLiteral("Courier New"), 13));
    SetEditColors(ListBox1, clYellow, clBlack);

    Button1 = CreateButton(this, QStringLiteral("Add Option"), 144, 72, 75, 25);
    Button2 = CreateButton(this, QStringLiteral("Update Option"), 144, 104, 75, 25);
    Button3 = CreateButton(this, QStringLiteral("Delete Option"), 144, 136, 75, 25);
    Label4 = CreateLabel(this, QStringLiteral("Assigned Key:"), 144, 168);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(false);
    ComboBox1->addItem(QStringLiteral("?"));
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        ComboBox1->addItem(QString(QChar(letter)));
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setGeometry(144, 184, 73, 21);
    Button4 = CreateButton(this, QStringLiteral("Clear All"), 144, 248, 75, 25);

    RadioGroup1 = new TRadioGroup(
        QStringLiteral("Option-Type"),
        {QStringLiteral("Link"), QStringLiteral("Script-Command"), QStringLiteral("Terminator")}, 1,
        this);
    RadioGroup1->setGeometry(232, 64, 145, 73);
    RadioGroup1->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 13));
    SetTextColor(RadioGroup1, clAqua);
    RadioGroup1->SetItemIndex(TSwitchConfig::Link);

    RadioGroup2 = new TRadioGroup(
        QStringLiteral("Commands"),
        {QStringLiteral("%%OPEN..."), QStringLiteral("%%CLOSE"), QStringLiteral("%%END")}, 1, this);
    RadioGroup2->setGeometry(232, 144, 145, 65);
    RadioGroup2->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 13));
    SetTextColor(RadioGroup2, clLime);
    RadioGroup2->SetItemIndex(TSwitchConfig::EndCommand);
    RadioGroup2->hide();

    GroupBox1 = new QGroupBox(QStringLiteral("Available Markers"), this);
    GroupBox1->setGeometry(232, 144, 145, 129);
    GroupBox1->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 13));
    SetTextColor(GroupBox1, clBlue);
    ListBox2 = CreateListBox(GroupBox1, 8, 24, 129, 97);
    SetEditColors(ListBox2, clBlue, clBlack);
    GroupBox1->hide();

    Button5 = CreateButton(this, QStringLiteral("Confirm Statement"), 8, 280, 353, 25);
    Button6 = CreateButton(this, QStringLiteral("Cancel"), 368, 280, 353, 25);

    OpenDialog1 = CreateStoryDialog(this);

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
    connect(Button5, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button6, &QPushButton::clicked, this, &QDialog::reject);

    // The statement shows the prompt from the start.
    BuildStatement();
}

TSelectForm::~TSelectForm() = default;

void TSelectForm::RefreshOptionList() {
    ListBox1->clear();
    for (int i = 0; i < OptionList.Count(); ++i)
        AddListItem(ListBox1, DecodeWindows1252(OptionList.Get(i)->Description));
    SelectIndex(ListBox1, -1);
}

void TSelectForm::BuildStatement() {
    composition_ = ComposeSelect(EncodeWindows1252(Edit1->text()), OptionList, AvailableMarkers());
    ShowComposition();
}

std::string TSelectForm::FormatOption(const TSwitchConfig& option) const {
    return FormatSelectOption(option, AvailableMarkers());
}

void TSelectForm::ShowOption() {
    const TSwitchConfig* option = SelectedOption();
    if (!option)
        return;
    RadioGroup1->SetItemIndex(option->OptionType);
    ApplyOptionTypeRule();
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
    OptionList.Add(std::move(option));
    RefreshOptionList();
    SelectIndex(ListBox1, ListBox1->count() - 1);
    ShowOption();
    BuildStatement();
}

void TSelectForm::Button2Click() {
    TSwitchConfig* option = SelectedOption();
    if (!option)
        return;
    option->OptionType = RadioGroup1->ItemIndex();
    if (option->OptionType == TSwitchConfig::Link)
        option->TargetIndex = SelectedIndex(ListBox2);
    else if (option->OptionType == TSwitchConfig::ScriptCommand)
        option->TargetIndex = RadioGroup2->ItemIndex();
    option->KeyIndex = ComboBox1->currentIndex();
    BuildStatement();
}

void TSelectForm::Button3Click() {
    const int selected = SelectedIndex(ListBox1);
    if (selected >= 0)
        OptionList.Delete(selected);
    RefreshOptionList();
    BuildStatement();
}

void TSelectForm::Button4Click() {
    OptionList.Clear();
    RefreshOptionList();
    BuildStatement();
}

void TSelectForm::RadioGroup1Click() {
    ApplyOptionTypeRule();
}

void TSelectForm::RadioGroup2Click() {
    if (RadioGroup2->ItemIndex() != TSwitchConfig::OpenCommand)
        return;
    if (OpenDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList files = OpenDialog1->selectedFiles();
    TSwitchConfig* option = SelectedOption();
    if (files.isEmpty() || !option)
        return;
    option->FileName = EncodeWindows1252(QFileInfo(files.first()).absoluteFilePath());
    BuildStatement();
}

void TSelectForm::Edit1Change() {
    BuildStatement();
}

void TSelectForm::SetAvailableMarkers(const std::vector<std::string>& markers) {
    ListBox2->clear();
    for (const std::string& marker : markers)
        AddListItem(ListBox2, DecodeWindows1252(marker));
    BuildStatement();
}

std::vector<std::string> TSelectForm::AvailableMarkers() const {
    std::vector<std::string> markers;
    markers.reserve(static_cast<std::size_t>(ListBox2->count()));
    for (int i = 0; i < ListBox2->count(); ++i)
        markers.push_back(EncodeWindows1252(ListBox2->item(i)->text()));
    return markers;
}

std::string TSelectForm::StatementText() const {
    return JoinWithLineBreaks(composition_.Lines);
}

void TSelectForm::ApplyOptionTypeRule() {
    const int type = RadioGroup1->ItemIndex();
    RadioGroup2->setVisible(type == TSwitchConfig::ScriptCommand);
    GroupBox1->setVisible(type == TSwitchConfig::Link);
}

void TSelectForm::ShowComposition() {
    QStringList statement;
    for (const std::string& line : composition_.Lines)
        statement.append(DecodeWindows1252(line));
    Memo1->setPlainText(statement.join(QChar('\n')));
    if (!composition_.Complete()) {
        QStringList faults = {QString(), QStringLiteral("Not ready to insert:")};
        for (const std::string& problem : composition_.Problems)
            faults.append(DecodeWindows1252(problem));
        QTextCharFormat faultLook;
        faultLook.setForeground(ToQColor(clWhite));
        QTextCursor cursor(Memo1->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(faults.join(QChar('\n')).prepend(QChar('\n')), faultLook);
    }
    Button5->setEnabled(composition_.Complete());
}

TSwitchConfig* TSelectForm::SelectedOption() const {
    return OptionList.Get(SelectedIndex(ListBox1));
}

std::optional<std::string> ComposeSelect(TSelectForm& form,
                                         const std::vector<std::string>& markers) {
    form.SetAvailableMarkers(markers);
    if (form.exec() != QDialog::Accepted || !form.StatementComplete())
        return std::nullopt;
    return form.StatementText();
}

} // namespace qor
