#include "tagdialogs/ConfigEditorForm.h"

#include "core/NumberText.h"
#include "core/QOREditorRTF.h"
#include "shell/EditorGlobals.h"
#include "shell/FontConversion.h"
#include "shell/Forms.h"
#include "shell/MainForm.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap> // EditorGlobals.h owns a QPixmap
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace qor {

namespace {

// The version item for a format version: 1.0 is the first; versions from 5 up
// choose the last, versions below 1 (and NaN) none.
int VersionItemIndex(float version) {
    if (!(version >= 1.0f))
        return -1;
    if (version >= 5.0f)
        return 3;
    return int(std::trunc(version)) - 1;
}

} // namespace

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns,
                         QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
    const int rows = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        group_->addButton(button, i);
        layout->addWidget(button, i % rows, i / rows);
        buttons_.push_back(button);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit Click();
    });
}

int TRadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    if (buttons_.empty())
        return;
    if (index >= ItemCount())
        index = ItemCount() - 1;
    if (index >= 0) {
        buttons_[std::size_t(index)]->setChecked(true);
        return;
    }
    // An exclusive group never lets its last ticked button go.
    group_->setExclusive(false);
    for (QRadioButton* button : buttons_)
        button->setChecked(false);
    group_->setExclusive(true);
}

TConfigEditorForm::TConfigEditorForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Configure Editor"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(313, 337);
    // Black form, white captions; buttons keep their own colours.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    Label1 = new QLabel(QStringLiteral("Background Color:"), this);
    Label1->setGeometry(16, 16, 100, 17);
    bgColorLabel = new QLabel(QStringLiteral("clWhite"), this);
    bgColorLabel->setGeometry(120, 16, 80, 17);
    bgColorLabel->setAutoFillBackground(true);
    bgColorLabel->setCursor(Qt::PointingHandCursor);
    bgColorLabel->installEventFilter(this);
    QPalette labelPal = bgColorLabel->palette();
    labelPal.setColor(QPalette::Window, Qt::white);
    bgColorLabel->setPalette(labelPal);

    PlainTextCheckBox =
        new QCheckBox(QStringLiteral("Show plain text (=ignore all formats)"), this);
    PlainTextCheckBox->setGeometry(16, 42, 281, 17);
    connect(PlainTextCheckBox, &QCheckBox::toggled, this,
            &TConfigEditorForm::PlainTextCheckBoxClick);

    UpdateModeRadioGroup =
        new TRadioGroup(QStringLiteral("Update Mode"),
                        {QStringLiteral("Update on Key-Up"), QStringLiteral("Update on Change"),
                         QStringLiteral("Update on Enter-Key"), QStringLiteral("Manual Update")},
                        1, this);
    UpdateModeRadioGroup->setGeometry(16, 66, 281, 105);
    UpdateModeRadioGroup->SetItemIndex(0);

    InsertModeRadioGroup = new TRadioGroup(
        QStringLiteral("Insert Mode"),
        {QStringLiteral("Insert at Cursor"), QStringLiteral("Insert at Text-End")}, 1, this);
    InsertModeRadioGroup->setGeometry(16, 178, 281, 61);
    InsertModeRadioGroup->SetItemIndex(0);

    VersionRadioGroup = new TRadioGroup(QStringLiteral("Using QOR Version"),
                                        {QStringLiteral("1.0"), QStringLiteral("2.0"),
                                         QStringLiteral("3.0"), QStringLiteral("4.0")},
                                        2, this);
    VersionRadioGroup->setGeometry(16, 246, 281, 53);
    VersionRadioGroup->SetItemIndex(3);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(16, 306, 75, 25);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setGeometry(222, 306, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);
}

TColor TConfigEditorForm::ChosenColor() const {
    return FromQColor(bgColorLabel->palette().color(QPalette::Window));
}

void TConfigEditorForm::ShowColor(TColor color) {
    QPalette pal = bgColorLabel->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    bgColorLabel->setPalette(pal);
    bgColorLabel->setText(QString::fromStdString(ColorToHex(color, true)));
}

void TConfigEditorForm::bgColorLabelClick() {
    ColorDialog1->setCurrentColor(ToQColor(lastDialogColor_));
    if (ColorDialog1->exec() != QDialog::Accepted)
        return;
    lastDialogColor_ = FromQColor(ColorDialog1->selectedColor());
    ShowColor(lastDialogColor_);
}

void TConfigEditorForm::PlainTextCheckBoxClick() {
    UpdateModeRadioGroup->setEnabled(!PlainTextCheckBox->isChecked());
}

bool TConfigEditorForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bgColorLabel && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            bgColorLabel->rect().contains(mouse->position().toPoint())) {
            bgColorLabelClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMainForm::ConfigureEditor1Click() {
    if (FileModified &&
        QMessageBox::warning(this, QStringLiteral("Configure Warning"),
                             QStringLiteral("Reconfiguring the Editor will delete all your "
                                            "modifications to the current file! Open Dialog "
                                            "anyway?"),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;

    TRichEditControl& edit = EditorRTF->RichEdit; // RTFEdit
    TConfigEditorForm& form = *ConfigEditorForm;
    form.ShowColor(edit.BackgroundColor());
    form.PlainTextCheckBox->setChecked(PlainTextMode);
    form.UpdateModeRadioGroup->SetItemIndex(UpdateMode);
    form.InsertModeRadioGroup->SetItemIndex(InsertMode);
    form.VersionRadioGroup->SetItemIndex(VersionItemIndex(EditorRTF->Version));
    if (form.exec() != QDialog::Accepted)
        return;

    edit.SetBackgroundColor(form.ChosenColor());
    PlainTextMode = form.PlainTextCheckBox->isChecked();
    UpdateMode = std::uint8_t(form.UpdateModeRadioGroup->ItemIndex());
    InsertMode = std::uint8_t(form.InsertModeRadioGroup->ItemIndex());
    edit.SetPlainText(PlainTextMode);
    UpdateView1->setEnabled(UpdateMode == 3);
    EditorRTF->NewDocument();
    EditorRTF->Version = float(form.VersionRadioGroup->ItemIndex() + 1);
    EditorRTF->WriteHeader();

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
}

} // namespace qor
