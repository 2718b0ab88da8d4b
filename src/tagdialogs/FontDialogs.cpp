#include "tagdialogs/FontDialogs.h"

#include "widgets/FontConversion.h"
#include "widgets/Windows1252.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>

#include <array>

namespace qor {

namespace {

struct TNamedColor {
    const char* Name;
    TColor Value;
};

// The colours the font dialog offers, as the platform's font dialog names them.
constexpr std::array<TNamedColor, 16> NamedColors{{
    {"Black", 0x000000},
    {"Maroon", 0x000080},
    {"Green", 0x008000},
    {"Olive", 0x008080},
    {"Navy", 0x800000},
    {"Purple", 0x800080},
    {"Teal", 0x808000},
    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0x0000FF},
    {"Lime", 0x00FF00},
    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
}};

// A colour sample drawn for every usual device pixel ratio, so that it stays
// sharp on a high-resolution screen instead of being scaled up.
QIcon Swatch(TColor color) {
    QIcon icon;
    for (const int ratio : {1, 2, 3}) {
        QPixmap pixmap(16 * ratio, 12 * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(ToQColor(color));
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The group box that holds the strike-out and underline check boxes.
QGroupBox* EffectsBox(QFontDialog& dialog) {
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (auto* group = qobject_cast<QGroupBox*>(box->parentWidget()))
            return group;
    return nullptr;
}

} // namespace

TFontDialog::TFontDialog(QWidget* parent) : QFontDialog(parent) {
    setOption(QFontDialog::DontUseNativeDialog, true);
    ColorBox = new QComboBox(this);
    ColorBox->setObjectName("ColorBox");
    for (const TNamedColor& named : NamedColors)
        ColorBox->addItem(Swatch(named.Value), named.Name, QVariant::fromValue(named.Value));
    auto* caption = new QLabel(tr("&Color:"), this);
    caption->setBuddy(ColorBox);

    QGroupBox* effects = EffectsBox(*this);
    if (auto* box = effects ? qobject_cast<QBoxLayout*>(effects->layout()) : nullptr) {
        box->addWidget(caption);
        box->addWidget(ColorBox);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(caption, row, 0);
        grid->addWidget(ColorBox, row + 1, 0);
    }
}

TColor TFontDialog::SelectedColor() const {
    return ColorBox->currentData().value<TColor>();
}

void TFontDialog::SelectColor(TColor color) {
    int index = ColorBox->findData(QVariant::fromValue(color));
    if (index < 0) {
        // A colour outside the list shows as one extra entry, replaced each time.
        index = NamedColors.size();
        if (ColorBox->count() == index)
            ColorBox->addItem(QString());
        ColorBox->setItemText(index, tr("Custom"));
        ColorBox->setItemIcon(index, Swatch(color));
        ColorBox->setItemData(index, QVariant::fromValue(color));
    }
    ColorBox->setCurrentIndex(index);
}

bool TFontDialog::Execute() {
    // A font this system lacks opens as the family that stands in for it (the
    // dialog itself would drop its styles), and a family left as shown keeps the
    // font's own name: OK alone changes nothing.
    QFont preset = ToQFont(Font);
    preset.setFamily(QFontInfo(preset).family());
    setCurrentFont(preset);
    const QFont shown = currentFont();
    SelectColor(Font.Color);
    // Each opening starts in the family list, as a new dialog does. A size list
    // that still had the focus from the last use would take its first size on
    // showing when the font's size is not one it lists, and OK alone would change it.
    const auto lists = findChildren<QAbstractItemView*>(QString(), Qt::FindDirectChildrenOnly);
    if (!lists.isEmpty())
        lists.front()->setFocus();
    if (exec() != QDialog::Accepted)
        return false;

    const QFont chosen = selectedFont();
    TFont result = Font; // the character set is carried along
    if (chosen.family() != shown.family())
        result.Name = ToWindows1252(chosen.family());
    if (chosen.pointSize() != shown.pointSize())
        result.Size = chosen.pointSize() > 0 ? chosen.pointSize() : Font.Size;
    result.Set(fsBold, chosen.bold());
    result.Set(fsItalic, chosen.italic());
    result.Set(fsUnderline, chosen.underline());
    result.Set(fsStrikeOut, chosen.strikeOut());
    result.Color = SelectedColor();
    Font = result;
    return true;
}

TColorDialog::TColorDialog(QWidget* parent) : QColorDialog(parent) {
    setOption(QColorDialog::DontUseNativeDialog, true);
}

bool TColorDialog::Execute() {
    setCurrentColor(ToQColor(Color));
    if (exec() != QDialog::Accepted)
        return false;
    Color = FromQColor(selectedColor());
    return true;
}

} // namespace qor
