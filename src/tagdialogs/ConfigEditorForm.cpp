#include "tagdialogs/ConfigEditorForm.h"
#include "tagdialogs/TagDialogLook.h"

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

TConfigEditorForm::TConfigEditorForm(QWidget* parent) : QDialog(parent) {
    ApplyTagDialogLook(this, QStringLiteral("Configure Editor"));
    setFixedSize(313, 337);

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
    // A new story has no file yet: the next Save asks for a name instead of
    // overwriting the story that was open.
    CurrentFileName.clear();
    FileNamed = false;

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
