// Search menu: following a "§POS ... ?= Target" line to its "$$Target" marker,
// and going back to where the jump started.
#include "core/StoryGraph.h"
#include "core/StorySyntax.h"
#include "shell/EditorGlobals.h"
#include "shell/MainForm.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/Windows1252.h"

#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace qor {

namespace {

// In milliseconds: a message stays 15 seconds unless another replaces it.
constexpr int MessageTime = 15000;
constexpr std::size_t BackStackDepth = 100;

// The index of the first marker named `name` among `markers`, or -1.
int MarkerIndex(const std::vector<std::string>& markers, std::string_view name) {
    // Names are compared exactly, case included, and of two markers with the same name the first
    // wins.
    const auto found = std::find(markers.begin(), markers.end(), name);
    return found == markers.end() ? -1 : static_cast<int>(found - markers.begin());
}

} // namespace

// The caret may stand anywhere in the line, unlike FollowLinkAt, which wants the click on the
// target itself.
void TMainForm::FollowLink1Click() {
    const std::string line = RTFEdit->Line(RTFEdit->textCursor().blockNumber());
    if (const std::optional<TOptionTarget> target = OptionTargetOf(line))
        FollowTarget(*target);
    else
        statusBar()->showMessage(QStringLiteral("This line holds no \u00A7POS link."), MessageTime);
}

// The offset counts in the control's text, not in Qt's document, so it is converted before the
// block is looked up. A click that misses the target does nothing and shows no message.
void TMainForm::FollowLinkAt(std::size_t offset) {
    const int position = RTFEdit->ToDocumentPosition(offset);
    const QTextBlock block = RTFEdit->document()->findBlock(position);
    const std::string line = RTFEdit->Line(block.blockNumber());
    const std::optional<TOptionTarget> target = OptionTargetOf(line);
    // Both ends of the target count: with Start 10 and Length 4, columns 10 to 14 follow the link,
    // 9 and 15 do not.
    const std::size_t column = static_cast<std::size_t>(position - block.position());
    if (target && target->Length > 0 && column >= target->Start &&
        column <= target->Start + target->Length)
        FollowTarget(*target);
}

void TMainForm::FollowTarget(const TOptionTarget& target) {
    const QString written = FromWindows1252(target.WithKey);
    // A terminal target leads to no marker, so it is answered before any lookup.
    if (target.Terminal) {
        statusBar()->showMessage(
            QStringLiteral("\u201C%1\u201D names no marker to go to.").arg(written), MessageTime);
        return;
    }
    const std::vector<std::string>& markers = EditorRTF->GetMarkers();
    int index = MarkerIndex(markers, target.Name);
    // A name that itself ends like a key suffix is a marker's whole name.
    if (index < 0 && target.WithKey != target.Name)
        index = MarkerIndex(markers, target.WithKey);
    // The index is only a count of markers, so it is turned into an offset in the text as it
    // stands now. No marker and no matching line both end as npos.
    const std::size_t start =
        index < 0 ? std::string::npos : MarkerLineStart(RTFEdit->Text(), index);
    if (start == std::string::npos) {
        statusBar()->showMessage(
            QStringLiteral("There is no marker \u201C$$%1\u201D in this story.")
                .arg(FromWindows1252(target.Name)),
            MessageTime);
        return;
    }
    // The 101st jump in a row drops the oldest place, so the stack never grows past 100.
    if (backStack_.size() == BackStackDepth)
        backStack_.erase(backStack_.begin());
    // Pushed only once the marker is found, and before the caret moves: a failed jump leaves
    // nothing to go back to.
    backStack_.push_back(RTFEdit->textCursor().position());
    MoveCaretTo(RTFEdit->ToDocumentPosition(start));
}

void TMainForm::GoBack1Click() {
    if (backStack_.empty()) {
        statusBar()->showMessage(QStringLiteral("No followed link to go back from."), MessageTime);
        return;
    }
    // The place is taken off the stack and the present one is not stored, so repeated calls walk
    // back through the jumps, latest first.
    const int position = backStack_.back();
    backStack_.pop_back();
    MoveCaretTo(position);
}

void TMainForm::MoveCaretTo(int position) {
    // The text may have shrunk since the place was remembered.
    QTextCursor caret(RTFEdit->document());
    // characterCount includes the closing paragraph mark: a text of 5 characters counts 6, so a
    // remembered 40 becomes 5, and an empty document gives 0.
    caret.setPosition(std::clamp(position, 0, RTFEdit->document()->characterCount() - 1));
    RTFEdit->setTextCursor(caret);
    RTFEdit->ensureCursorVisible();
    RTFEdit->setFocus();
}

} // namespace qor
