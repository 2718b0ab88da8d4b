#pragma once
// A quick way to a section: a small popup over the main window with a line edit
// and the story's "$$" markers with their line numbers. Typing keeps the markers
// whose name holds the typed text (any case); Up and Down move through them,
// Enter chooses one and Escape closes the popup.
#include "core/StorySyntax.h"

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace qor {

class TSectionQuickList : public QDialog {
    Q_OBJECT
public:
    explicit TSectionQuickList(QWidget* parent = nullptr);

    // Lists the markers (MarkerLines of the story's text, names in Windows-1252),
    // clears the filter and shows the popup at the top of its parent, ready for
    // typing.
    void ShowSections(const std::vector<TMarkerPlace>& places);

    QLineEdit* Filter = nullptr;
    QListWidget* Sections = nullptr;

signals:
    // The marker at `index` of the marker list (from 0) was chosen.
    void sectionChosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyFilter(const QString& text);
    // Moves the current entry to the next visible one up (-1) or down (1).
    void MoveCurrent(int step);
    void ChooseCurrent();
};

} // namespace qor
