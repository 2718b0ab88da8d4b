/*
 * Lays radio buttons out in a grid and gives each its item index as id in an exclusive button
 * group, so the choice is read and set through those ids. The group's toggles become the Click
 * signal.
 */
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace qor {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns,
                         QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
    // Rounded up: 5 items in 2 columns make 3 rows, so item 3 lands at row 0, column 1. `columns`
    // must not be 0.
    const int rows = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        group_->addButton(button, i);
        layout->addWidget(button, i % rows, i / rows);
        buttons_.push_back(button);
    }
    // A new choice toggles two buttons, the old one off and the new one on; only the second emits,
    // and clearing the choice emits nothing.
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

} // namespace qor
