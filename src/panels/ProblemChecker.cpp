#include "panels/ProblemChecker.h"

#include "storycontrol/QtRichEdit.h"
#include "widgets/Windows1252.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace qor {

std::vector<TProblem> CheckStoryProblems(const std::string& bytes, const std::string& storyFolder) {
    std::vector<TProblem> problems;
    if (const std::optional<std::string> warning = Utf8FileWarning(bytes))
        problems.push_back(
            {1, 0, 0, TFindingKind::Warning, QString::fromStdString(*warning), std::nullopt});
    for (const TStoryFinding& finding : CheckStory(bytes, storyFolder))
        problems.push_back({finding.Line, finding.Column, finding.Length, finding.Kind,
                            DecodeWindows1252(finding.Message), finding.Path});
    return problems;
}

TProblemChecker::TProblemChecker(TQtRichEdit& edit, QObject* parent)
    : QObject(parent), edit_(edit) {
    worker_.setMaxThreadCount(1);
    // Every change of the characters, a whole-text replacement included; colouring
    // and marks are layout formats and raise nothing here.
    connect(edit.document(), &QTextDocument::contentsChanged, this, &TProblemChecker::TextChanged);
    // The text it holds now, as soon as the event loop runs, unless an edit came first.
    QTimer::singleShot(0, this, [this] {
        if (!pause_.IsActive())
            CheckNow();
    });
}

TProblemChecker::~TProblemChecker() {
    worker_.waitForDone();
}

void TProblemChecker::SetActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    if (active) {
        CheckNow();
        return;
    }
    pause_.Stop();
    problems_.clear();
    ShowUnderlines();
    emit checked();
}

void TProblemChecker::SetStoryFolder(const std::string& folder) {
    if (folder == storyFolder_)
        return;
    storyFolder_ = folder;
    CheckNow();
}

void TProblemChecker::TextChanged() {
    waitingForStory_ = false;
    ++revision_;
    if (active_)
        pause_.Note();
}

void TProblemChecker::CheckNow() {
    pause_.Stop();
    // A check still running decides when it ends whether the text needs another.
    if (!active_ || running_ || waitingForStory_)
        return;
    running_ = true;
    auto text = std::make_shared<const std::string>(edit_.Text());
    const std::uint64_t revision = revision_;
    worker_.start([this, revision, text, folder = storyFolder_] {
        std::vector<TProblem> problems = CheckStoryProblems(*text, folder);
        QMetaObject::invokeMethod(
            this,
            [this, revision, text, folder, problems = std::move(problems)]() mutable {
                CheckFinished(revision, *text, folder, std::move(problems));
            },
            Qt::QueuedConnection);
    });
}

void TProblemChecker::CheckFinished(std::uint64_t revision, const std::string& text,
                                    const std::string& folder, std::vector<TProblem> problems) {
    running_ = false;
    if (!active_)
        return;
    // A change notice need not change the text (an undone edit comes back to it).
    // A check made with another story folder sought the files in the wrong place.
    const bool current = (revision == revision_ || text == edit_.Text()) && folder == storyFolder_;
    if (!current) {
        if (!pause_.IsActive())
            CheckNow();
        return;
    }
    problems_ = std::move(problems);
    ShowUnderlines();
    emit checked();
}

TMarkRange TProblemChecker::Place(const TProblem& problem) const {
    const QTextBlock block = edit_.document()->findBlockByNumber(problem.Line - 1);
    if (!block.isValid())
        return {};
    const int lineLength = block.length() - 1;
    if (problem.Column <= 0)
        return {block.position(), lineLength};
    // Windows-1252 has one Qt character per byte, so columns carry over.
    const int start = std::min(problem.Column - 1, lineLength);
    return {block.position() + start, std::clamp(problem.Length, 0, lineLength - start)};
}

void TProblemChecker::ShowUnderlines() {
    std::vector<TMarkRange> marks;
    marks.reserve(problems_.size());
    for (const TProblem& problem : problems_) {
        const TMarkRange place = Place(problem);
        if (place.Length > 0)
            marks.push_back(place);
    }
    std::sort(marks.begin(), marks.end(),
              [](const TMarkRange& a, const TMarkRange& b) { return a.Position < b.Position; });
    edit_.StoryDocument().SetMarks(TMarkLayer::Problem, marks);
}

} // namespace qor
