/*
 * Drives a QCompleter popup over the editor: typed text leads to Offer, which reads the caret's
 * line, rebuilds the name list and shows or hides the popup, and a chosen name leads to
 * InsertRest. The two share the completion prefix: Offer sets it to the text between the target's
 * start and the caret, and InsertRest leaves out that many characters.
 */
#include "panels/LinkCompleter.h"

#include "core/StoryGraph.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/Windows1252.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextCursor>

#include <optional>

namespace qor {

TLinkCompleter::TLinkCompleter(TQtRichEdit* edit, TMarkerSource markers)
    : QObject(edit), edit_(edit), markers_(std::move(markers)), completer_(new QCompleter(this)),
      names_(new QStringListModel(this)) {
    completer_->setModel(names_);
    completer_->setCaseSensitivity(Qt::CaseSensitive); // marker names match exactly
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->setWidget(edit_);
    edit_->SetCompleter(completer_);
    connect(edit_, &TQtRichEdit::textTyped, this, &TLinkCompleter::Offer);
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
            &TLinkCompleter::InsertRest);
}

void TLinkCompleter::Offer() {
    QAbstractItemView* const popup = completer_->popup();
    const QTextCursor caret = edit_->textCursor();
    const std::string line = edit_->Line(caret.blockNumber());
    const std::optional<TOptionTarget> target = OptionTargetOf(line);
    const int column = caret.positionInBlock();
    // With the caret left of the target, the length taken below would be negative.
    if (caret.hasSelection() || !target || column < static_cast<int>(target->Start)) {
        popup->hide();
        return;
    }
    QStringList names;
    for (const std::string& name : markers_()) {
        const QString shown = FromWindows1252(name);
        if (!names.contains(shown))
            names << shown;
    }
    names_->setStringList(names);
    // Caret columns serve as byte offsets because Windows-1252 has one character per byte: with
    // Start 12 and column 14, the prefix is the two bytes from 12 on.
    const QString typed =
        FromWindows1252(std::string_view(line).substr(target->Start, column - target->Start));
    completer_->setCompletionPrefix(typed);
    const int count = completer_->completionCount();
    // A lone match equal to the typed text has nothing left to insert.
    if (count == 0 || (count == 1 && completer_->currentCompletion() == typed)) {
        popup->hide();
        return;
    }
    popup->setCurrentIndex(completer_->completionModel()->index(0, 0));
    QRect rect = edit_->cursorRect();
    rect.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width());
    completer_->complete(rect);
}

// With "Ca" typed, "Cave" inserts "ve"; matching is case-sensitive, so the typed part already
// equals the name's beginning.
void TLinkCompleter::InsertRest(const QString& name) {
    QTextCursor caret = edit_->textCursor();
    caret.insertText(name.mid(completer_->completionPrefix().size()));
    edit_->setTextCursor(caret);
}

} // namespace qor
