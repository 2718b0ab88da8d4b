#pragma once
// The sections view: a modeless window listing the story's "$$" markers as they
// stood when ViewSections1Click last ran. Choosing an entry (double click or
// Enter) puts the editor's caret at the start of that marker's line.
#include <QDialog>

#include <cstddef>
#include <string>

class QListWidget;
class QPushButton;

namespace qor {

// Offset, in the control's text with CR LF after every line, of the start of the
// index-th line (from 0) that contains "$$"; npos when there are fewer such lines.
// The marker list holds one entry per such line, so entry i belongs to line i here.
std::size_t MarkerLineStart(const std::string& text, int index);

class TSectionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSectionsForm(QWidget* parent = nullptr);

    void Button1Click();
    // Jumps to the marker of the current entry of ListBox1.
    void ListBox1DblClick();

    QListWidget* ListBox1 = nullptr; // its own copy of the marker names
    QPushButton* Button1 = nullptr;  // "Close": hides the window

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace qor
