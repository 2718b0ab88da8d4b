/*
 * Builds a dialog with two check boxes and passes a pair of switches through it, in before it is
 * shown and out after OK.
 */
#include "tagdialogs/ControlsTagForm.h"
#include "tagdialogs/DialogKeyboard.h"
#include "tagdialogs/TagDialogLook.h"
#include "widgets/DialogPolicy.h"
#include "widgets/TitleWidth.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

TControlsTagForm::TControlsTagForm(QWidget* parent) : QDialog(parent) {
    ApplyTagDialogLook(this, QStringLiteral("Controls-Tag Editor"));

    CheckBox1 = new QCheckBox(QStringLiteral("Auto-Format Speeches"), this);
    CheckBox2 = new QCheckBox(QStringLiteral("Auto-Format Comments"), this);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* button : {Button1, Button2})
        UseControlColours(button);
    // accept and reject end the exec() in EditControlsTag, and their result decides whether the
    // ticks are copied back.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // OK at the left edge, Cancel at the right, below the two boxes.
    auto* buttonRow = CreateButtonRow({Button1, Button2}, TButtonRowAlignment::Spread);
    auto* form = new QVBoxLayout(this);
    // The layout holds the dialog at its size hint, so the user cannot resize it.
    form->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border
    KeepTitleWidth(*this);
    form->addWidget(CheckBox1);
    form->addWidget(CheckBox2);
    // Half a text line, taken from the font rather than a pixel count, so the gap grows with the
    // text.
    form->addSpacing(LineHeights(this, 1) / 2);
    form->addLayout(buttonRow);
    form->activate(); // fixed from the start, not only once shown
    SetUpDialogKeys(*this, *CheckBox1);
}

bool EditControlsTag(TControlsTagForm& form, TControlSwitches& switches) {
    // Both boxes are set on each call, which overwrites ticks left over from a cancelled run.
    form.CheckBox1->setChecked(switches.FormatSpeech);
    form.CheckBox2->setChecked(switches.FormatComment);
    if (form.exec() != QDialog::Accepted)
        return false;
    // Reached only after OK; until here the switches have not been written.
    switches.FormatSpeech = form.CheckBox1->isChecked();
    switches.FormatComment = form.CheckBox2->isChecked();
    return true;
}

} // namespace qor
