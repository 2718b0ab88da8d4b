/*
 * Shows the checker's findings as rows and leads from a row to its place in the text or to a path
 * for the preview. The checker's signal runs ShowProblems, which copies the findings into shown_
 * and rebuilds the rows in the same order. A row's index is therefore also the index into shown_,
 * and GoToProblem, PlayToProblem and PathOf rely on that. Hiding the panel makes the checker
 * inactive; it then reports no findings, which empties the list through the same signal.
 */
#include "panels/ProblemsDock.h"

#include "storycontrol/QtRichEdit.h"
#include "widgets/PlainToolTip.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTextBlock>
#include <QTreeWidget>

namespace qor {

namespace {

// Giving both end iterators makes lists of different lengths unequal instead of reading past the
// shorter one.
bool SameProblems(const std::vector<TProblem>& a, const std::vector<TProblem>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TProblem& x, const TProblem& y) {
                          return x.Line == y.Line && x.Column == y.Column && x.Length == y.Length &&
                                 x.Kind == y.Kind && x.Message == y.Message && x.Path == y.Path;
                      });
}

} // namespace

TProblemsDock::TProblemsDock(TQtRichEdit& edit, QWidget* parent)
    : QDockWidget(QStringLiteral("Problems"), parent), edit_(edit),
      checker_(new TProblemChecker(edit, this)) {
    // QMainWindow saves and restores a dock's place under its object name, so changing the name
    // loses saved layouts.
    setObjectName(QStringLiteral("ProblemsDock"));
    ProblemList = new QTreeWidget(this);
    ProblemList->setObjectName(QStringLiteral("ProblemList"));
    ProblemList->setHeaderLabels({QStringLiteral("Line"), QStringLiteral("Problem")});
    ProblemList->setRootIsDecorated(false);
    ProblemList->setUniformRowHeights(true);
    ProblemList->setAllColumnsShowFocus(true);
    ProblemList->header()->setSectionResizeMode(LineColumn, QHeaderView::ResizeToContents);
    ProblemList->header()->setStretchLastSection(true);
    // The panel may shrink to a line or two: it must not hold a small window taller.
    ProblemList->setMinimumHeight(fontMetrics().height() * 2);
    setWidget(ProblemList);

    connect(checker_, &TProblemChecker::checked, this, &TProblemsDock::ShowProblems);
    // Serves both a mouse click and activation, for example with the Enter key.
    const auto choose = [this](QTreeWidgetItem* item) {
        GoToProblem(ProblemList->indexOfTopLevelItem(item));
    };
    connect(ProblemList, &QTreeWidget::itemClicked, this, choose);
    connect(ProblemList, &QTreeWidget::itemActivated, this, choose);
    // Hiding the panel (from the View menu or its own close button) rests the
    // checker; tabbing it behind another panel does not.
    connect(toggleViewAction(), &QAction::toggled, checker_, &TProblemChecker::SetActive);

    // A finding a reader can reach offers to play the way there in the preview.
    ProblemList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ProblemList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int index = ProblemList->indexOfTopLevelItem(ProblemList->itemAt(at));
        // A click below the last row finds no item and gives index -1, for which PathOf returns
        // null, so no menu opens.
        if (!PathOf(index))
            return;
        QMenu menu(this);
        connect(menu.addAction(QStringLiteral("Play to here")), &QAction::triggered, this,
                [this, index] { PlayToProblem(index); });
        menu.exec(ProblemList->viewport()->mapToGlobal(at));
    });
}

// Null for an index out of range as well as for a finding without a path. The pointer leads into
// shown_ and holds only until ShowProblems replaces that list.
const std::vector<int>* TProblemsDock::PathOf(int index) const {
    if (index < 0 || index >= static_cast<int>(shown_.size()))
        return nullptr;
    const std::optional<std::vector<int>>& path = shown_[static_cast<std::size_t>(index)].Path;
    return path ? &*path : nullptr;
}

void TProblemsDock::PlayToProblem(int index) {
    if (const std::vector<int>* path = PathOf(index))
        emit playPathRequested(*path);
}

void TProblemsDock::ShowProblems() {
    const std::vector<TProblem>& problems = checker_->Problems();
    // An unchanged list keeps its selection and scroll position.
    if (SameProblems(problems, shown_))
        return;
    // A copy, because the checker replaces its own list with each check while the rows still need
    // the findings they were made from.
    shown_ = problems;
    const QIcon errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(shown_.size()));
    for (const TProblem& problem : shown_) {
        auto* item = new QTreeWidgetItem({QString::number(problem.Line), problem.Message});
        const bool error = problem.Kind == TFindingKind::Error;
        item->setIcon(MessageColumn, error ? errorIcon : warningIcon);
        // The message quotes story text: shown as written, never as markup.
        item->setToolTip(MessageColumn, PlainToolTip((error ? QStringLiteral("Error: ")
                                                            : QStringLiteral("Warning: ")) +
                                                     problem.Message));
        item->setTextAlignment(LineColumn, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    // The tree owns its items: clear deletes the old rows, and the new ones are handed over in one
    // call.
    ProblemList->clear();
    ProblemList->addTopLevelItems(items);
}

void TProblemsDock::GoToProblem(int index) {
    if (index < 0 || index >= static_cast<int>(shown_.size()))
        return;
    const TMarkRange place = checker_->Place(shown_[static_cast<std::size_t>(index)]);
    QTextCursor cursor(edit_.document());
    // Sets only a position, so the caret moves there and nothing is selected.
    cursor.setPosition(place.Position);
    edit_.setTextCursor(cursor);
    edit_.ensureCursorVisible();
    // Moves the keyboard from the list to the text, so that the user can type at the finding at
    // once.
    edit_.setFocus();
}

} // namespace qor
