#pragma once
// The sections view: a modeless window listing the story's "$$" markers as they
// were last given to it. Choosing an entry (double click or Enter) reports its
// index; the editor puts its caret at the start of that marker's line.
#include <QDialog>

#include <cstddef>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace qor {

class TSectionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSectionsForm(QWidget* parent = nullptr);

    // ListBox1 := the marker names (Windows-1252); the window shows if hidden and
    // comes to the front, active, if it was already open.
    void ShowMarkers(const std::vector<std::string>& markers);

    void Button1Click();
    // Reports the current entry of ListBox1 as chosen.
    void ListBox1DblClick();

    QListWidget* ListBox1 = nullptr; // its own copy of the marker names
    QPushButton* Button1 = nullptr;  // "Close": hides the window

signals:
    // The entry at `index` (from 0) was chosen.
    void MarkerChosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace qor
