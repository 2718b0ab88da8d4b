#include "tagdialogs/ControlsTagForm.h"
#include "tagdialogs/TagDialogLook.h"

#include <QCheckBox>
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

bool EditControlsTag(TControlsTagForm& form, TControlSwitches& switches) {
    form.CheckBox1->setChecked(switches.FormatSpeech);
    form.CheckBox2->setChecked(switches.FormatComment);
    if (form.exec() != QDialog::Accepted)
        return false;
    switches.FormatSpeech = form.CheckBox1->isChecked();
    switches.FormatComment = form.CheckBox2->isChecked();
    return true;
}

} // namespace qor
