#pragma once
// The "Problems" panel: the findings of the story check (TProblemChecker) as a
// list of line and message, kept up to date while the user types. A click or
// Enter on a finding puts the caret on its place in the story.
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

private:
    void ShowProblems();

    TQtRichEdit& edit_;
    TProblemChecker* checker_; // a child of this panel
    std::vector<TProblem> shown_;
};

} // namespace qor
