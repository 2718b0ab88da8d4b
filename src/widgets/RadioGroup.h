#pragma once
#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

namespace qor {

// A captioned group of radio buttons of which at most one is chosen. Items fill
// the columns top to bottom. Click fires whenever the chosen item changes, by the
// user or by the program.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns,
                QWidget* parent = nullptr);

    int ItemCount() const { return int(buttons_.size()); }
    QRadioButton* Item(int index) const { return buttons_.at(std::size_t(index)); }
    // -1 when no item is chosen.
    int ItemIndex() const;
    // An index beyond the last item chooses the last one; below 0 chooses none.
    void SetItemIndex(int index);

signals:
    void Click();

private:
    QButtonGroup* group_ = nullptr;
    std::vector<QRadioButton*> buttons_;
};

} // namespace qor
