#include "tagdialogs/ControlsTagForm.h"
#include "tagdialogs/TagDialogLook.h"

#include "core/QOREditorRTF.h"
#include "shell/EditorGlobals.h"
#include "shell/Forms.h"
#include "shell/MainForm.h"

#include <QCheckBox>
#include <QPixmap> // EditorGlobals.h owns a QPixmap
#include <QPushButton>

namespace qor {

TControlsTagForm::TControlsTagForm(QWidget* parent) : QDialog(parent) {
    ApplyTagDialogLook(this, QStringLiteral("Controls-Tag Editor"));
    setFixedSize(217, 105);

    CheckBox1 = new QCheckBox(QStringLiteral("Auto-Format Speeches"), this);
    CheckBox1->setGeometry(16, 16, 185, 17);
    CheckBox2 = new QCheckBox(QStringLiteral("Auto-Format Comments"), this);
    CheckBox2->setGeometry(16, 40, 185, 17);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(16, 72, 75, 25);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setGeometry(126, 72, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TMainForm::ControlsTag1Click() {
    // The dialog starts from the header as it stands in the text, edited by hand or not.
    EditorRTF->ReadHeaderForEditing();
    ControlsTagForm->CheckBox1->setChecked(EditorRTF->UseFormatSpeech);
    ControlsTagForm->CheckBox2->setChecked(EditorRTF->UseFormatComment);
    if (ControlsTagForm->exec() != QDialog::Accepted)
        return;
    EditorRTF->UseFormatSpeech = ControlsTagForm->CheckBox1->isChecked();
    EditorRTF->UseFormatComment = ControlsTagForm->CheckBox2->isChecked();
    EditorRTF->WriteHeader();
    EditorRTF->Highlight();
    FileModified = true;
}

} // namespace qor
