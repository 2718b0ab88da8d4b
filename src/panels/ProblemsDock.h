#pragma once
// The "Problems" panel: the findings of the story check (TProblemChecker) as a
// list of line and message, kept up to date while the user types. A click or
// Enter on a finding puts the caret on its place in the story. A finding a reader
// can reach (unreachable sections have none) offers "Play to here" in its context
// menu, which asks for its shortest path to be played in the preview.
//
// The panel owns its checker; while the panel is hidden the checker rests and
// nothing is underlined.
#include "panels/ProblemChecker.h"

#include <QDockWidget>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace qor {

class TQtRichEdit;

class TProblemsDock : public QDockWidget {
    Q_OBJECT
public:
    enum TColumn { LineColumn, MessageColumn };

    explicit TProblemsDock(TQtRichEdit& edit, QWidget* parent = nullptr);

    TProblemChecker& Checker() { return *checker_; }
    QTreeWidget* ProblemList = nullptr;

    // Puts the caret on the place of the index-th listed finding and gives the
    // story the focus.
    void GoToProblem(int index);
    // The shortest path to the index-th listed finding; none for a finding off
    // the story's flow or one no reader reaches.
    const std::vector<int>* PathOf(int index) const;
    // Asks for the index-th finding's path to be played (when it has one).
    void PlayToProblem(int index);

signals:
    void playPathRequested(const std::vector<int>& path);

private:
    void ShowProblems();

    TQtRichEdit& edit_;
    TProblemChecker* checker_; // a child of this panel
    std::vector<TProblem> shown_;
};

} // namespace qor
