#include "tagdialogs/DataTagForm.h"
#include "tagdialogs/DialogKeyboard.h"
#include "tagdialogs/HeaderFieldChecks.h"
#include "tagdialogs/TagDialogLook.h"
#include "widgets/DialogPolicy.h"

#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/QOREditorRTF.h"
#include "widgets/TitleWidth.h"
#include "widgets/Windows1252.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace qor {

namespace {

constexpr int MaxEditLength = 30;

// The three file modes; only the list shows them, nothing reads them.
const char* const FileModeNames[] = {
    "QOR_Basic:0000x0000",
    "QOR_Secured:0001x00FF",
    "QOR_Admin:00FFxFFFF",
};

QLineEdit* CreateEdit(QWidget* parent, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setMaxLength(MaxEditLength);
    UseControlColours(edit); // a frame that shows on the black background
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    edit->setPalette(colours);
    return edit;
}

// The version typed in the dialog split into the whole part and the first
// decimal, read from the number's own decimal text so that 2,3 gives 2 and 3
// whatever binary rounding does. A negative version gives 0 and 0.
struct TWholeAndTenths {
    long long Whole = 0;
    int Tenths = 0;
};

TWholeAndTenths SplitVersion(double value) {
    const std::string text = FloatToCommaStr(value);
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t digits = negative ? 1 : 0;
    const std::size_t comma = text.find(',');
    const std::string whole =
        text.substr(digits, comma == std::string::npos ? comma : comma - digits);
    TWholeAndTenths parts;
    // Anything longer than three digits lies beyond the spinner anyway.
    parts.Whole = whole.size() > 3 ? 1000 : std::stoll(whole);
    if (comma != std::string::npos && comma + 1 < text.size())
        parts.Tenths = text[comma + 1] - '0';
    if (negative) {
        parts.Whole = -parts.Whole;
        parts.Tenths = -parts.Tenths;
    }
    return parts;
}

} // namespace

TDataTagForm::TDataTagForm(QWidget* parent) : QDialog(parent) {
    setObjectName("DataTagForm");
    ApplyTagDialogLook(this, QStringLiteral("Data-Tag Editor"));
    UseFormFont(this);

    Label1 = new QLabel("Name of Author:", this);
    Edit1 = CreateEdit(this, "Author");
    Label2 = new QLabel("Version of this File:", this);
    Edit2 = CreateEdit(this, "1,0");
    // Narrow: room for a version such as "100,25" and a little more.
    Edit2->setFixedWidth(CharacterWidths(Edit2, 9));
    UpDown1 = new TUpDown(this);
    UpDown1->setObjectName("UpDown1");
    UpDown1->SetRange(0, 100);
    UpDown1->SetPosition(0);
    UpDown2 = new TUpDown(this);
    UpDown2->setObjectName("UpDown2");
    UpDown2->SetRange(0, 10);
    UpDown2->SetPosition(1);
    Label3 = new QLabel("QOR-File Mode:", this);
    ListBox1 = new QListWidget(this);
    for (const char* mode : FileModeNames)
        ListBox1->addItem(mode);
    ListBox1->setCurrentRow(0);
    ListBox1->setEnabled(false);
    UseControlColours(ListBox1);
    QPalette listColours = ListBox1->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        listColours.setColor(group, QPalette::Base, QColor(192, 192, 192));
        listColours.setColor(group, QPalette::Text, Qt::black);
    }
    ListBox1->setPalette(listColours);
    // All three modes, and no scroll bar, which a disabled list could not use.
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setFixedHeight(ListBox1->sizeHintForRow(0) * ListBox1->count() +
                             2 * ListBox1->frameWidth());
    ListBox1->setMinimumWidth(ListBox1->sizeHintForColumn(0) + 2 * ListBox1->frameWidth());
    Button1 = CreateTagDialogButton(this, "OK");
    Button2 = CreateTagDialogButton(this, "Cancel");

    auto* versionRow = new QHBoxLayout;
    versionRow->setSpacing(2);
    versionRow->addWidget(Edit2);
    versionRow->addWidget(UpDown1);
    versionRow->addWidget(UpDown2);
    versionRow->addStretch();
    auto* buttonRow = CreateButtonRow({Button1, Button2}, TButtonRowAlignment::Centre);
    auto* form = new QVBoxLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border
    KeepTitleWidth(*this);
    form->addWidget(Label1);
    form->addWidget(Edit1);
    form->addWidget(Label2);
    form->addLayout(versionRow);
    form->addWidget(Label3);
    form->addWidget(ListBox1);
    form->addLayout(buttonRow);

    connect(UpDown1, &TUpDown::Click, this, &TDataTagForm::UpDown1Click);
    connect(UpDown2, &TUpDown::Click, this, &TDataTagForm::UpDown2Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    SetUpDialogKeys(*this, *Edit1);
}

std::string TDataTagForm::VersionText(float value) {
    return FloatToCommaStr(RoundToDigits(2, value));
}

void TDataTagForm::accept() {
    const std::pair<QLineEdit*, QString> problems[] = {
        {Edit1, HeaderLineProblem(QStringLiteral("The author"), Edit1->text())},
        {Edit2, VersionProblem(QStringLiteral("The file version"), Edit2->text())},
    };
    for (const auto& [edit, problem] : problems) {
        if (!problem.isEmpty()) {
            // The problem quotes what was typed: shown as written, never as markup.
            QMessageBox box(QMessageBox::Warning, windowTitle(), problem, QMessageBox::Ok, this);
            box.setTextFormat(Qt::PlainText);
            box.exec();
            edit->setFocus();
            return;
        }
    }
    QDialog::accept();
}

void TDataTagForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TDataTagForm::FormShow() {
    double value = 1;
    try {
        value = StrToFloatComma(ToWindows1252(Edit2->text()));
    } catch (const EConvertError&) {
        value = 1; // the spinners start from 1,0; the text stays as typed
    }
    const TWholeAndTenths parts = SplitVersion(value);
    UpDown1->SetPosition(int(std::clamp<long long>(parts.Whole, UpDown1->Min(), UpDown1->Max())));
    UpDown2->SetPosition(parts.Tenths);
}

void TDataTagForm::ShowSpinnerVersion() {
    const float value = float(UpDown1->Position()) + float(UpDown2->Position()) / 10.0f;
    Edit2->setText(QString::fromStdString(VersionText(value)));
}

void TDataTagForm::UpDown1Click(TUDBtnType) {
    if (UpDown1->Position() == UpDown1->PreviousPosition())
        return; // a press at either end of the range does nothing
    ShowSpinnerVersion();
}

void TDataTagForm::UpDown2Click(TUDBtnType button) {
    // Carry and borrow between the tenths and the whole part; the whole part
    // stays within its range.
    if (UpDown2->Position() == UpDown2->Max()) {
        UpDown2->SetPosition(0);
        UpDown1->SetPosition(UpDown1->Position() + 1);
    } else if (button == TUDBtnType::btPrev && UpDown2->PreviousPosition() == UpDown2->Min()) {
        UpDown2->SetPosition(9);
        UpDown1->SetPosition(UpDown1->Position() - 1);
    }
    ShowSpinnerVersion();
}

bool EditDataTag(TDataTagForm& form, TDataTagValues& values) {
    form.Edit1->setText(FromWindows1252(values.Author));
    form.Edit2->setText(QString::fromStdString(TDataTagForm::VersionText(values.FileVersion)));
    form.ListBox1->setCurrentRow(0);
    if (form.exec() != QDialog::Accepted)
        return false;

    // OK has checked both values, so they convert.
    values.Author = ToWindows1252(form.Edit1->text()).substr(0, MaxAuthorLength);
    values.FileVersion = static_cast<float>(StrToFloatComma(ToWindows1252(form.Edit2->text())));
    return true;
}

} // namespace qor
