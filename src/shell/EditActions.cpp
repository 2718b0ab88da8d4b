/*
 * Connects a set of QActions to the QPlainTextEdit, QTextEdit or QLineEdit that last took the
 * focus. FocusChanged moves target_ and the connections in watch_ to the new control, and Refresh
 * then derives what each action may do from a fresh TEditState and the clipboard. Signals of the
 * control and of the clipboard lead back to Refresh, so no enabled state is kept here. The three
 * Qt classes share no base offering the calls needed, so each is tried by its own cast.
 */
#include "shell/EditActions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qor {

namespace {

struct TEditState {
    bool canUndo = false;
    bool canRedo = false;
    bool hasSelection = false;
    bool editable = false;
};

// Null or a widget of another class fails all three casts and gives the state with every flag
// false.
TEditState StateOf(QWidget* w) {
    TEditState s;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        // A read-only control can still hold an undo history, so the history counts only while the
        // text may be edited.
        s.canUndo = plain->document()->isUndoAvailable() && !plain->isReadOnly();
        s.canRedo = plain->document()->isRedoAvailable() && !plain->isReadOnly();
        s.hasSelection = plain->textCursor().hasSelection();
        s.editable = !plain->isReadOnly();
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        s.canUndo = rich->document()->isUndoAvailable() && !rich->isReadOnly();
        s.canRedo = rich->document()->isRedoAvailable() && !rich->isReadOnly();
        s.hasSelection = rich->textCursor().hasSelection();
        s.editable = !rich->isReadOnly();
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        s.canUndo = line->isUndoAvailable() && !line->isReadOnly();
        s.canRedo = line->isRedoAvailable() && !line->isReadOnly();
        s.hasSelection = line->hasSelectedText();
        s.editable = !line->isReadOnly();
    }
    return s;
}

bool IsTextControl(QWidget* w) {
    return qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QLineEdit*>(w);
}

} // namespace

TEditActions::TEditActions(const TActions& actions, QObject* parent)
    : QObject(parent), actions_(actions) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusChanged(now); });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TEditActions::Refresh);
    connect(actions_.Undo, &QAction::triggered, this, [this] { Trigger("undo"); });
    connect(actions_.Copy, &QAction::triggered, this, [this] { Trigger("copy"); });
    connect(actions_.Cut, &QAction::triggered, this, [this] { Trigger("cut"); });
    connect(actions_.Paste, &QAction::triggered, this, [this] { Trigger("paste"); });
    connect(actions_.Redo, &QAction::triggered, this, [this] { Trigger("redo"); });
    connect(actions_.SelectAll, &QAction::triggered, this, [this] { Trigger("selectAll"); });
    // Handled apart from Trigger because the three classes have no common slot for deleting.
    // Without a selection QLineEdit::del would take the character after the cursor; Refresh
    // enables the action only when there is a selection.
    connect(actions_.Delete, &QAction::triggered, this, [this] {
        if (auto* line = qobject_cast<QLineEdit*>(target_.data()))
            line->del();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(target_.data()))
            plain->textCursor().removeSelectedText();
        else if (auto* rich = qobject_cast<QTextEdit*>(target_.data()))
            rich->textCursor().removeSelectedText();
    });
    // A control focused before the connections above were made sends no signal for it, so it is
    // picked up here, which also sets the first state of the actions.
    FocusChanged(QApplication::focusWidget());
}

void TEditActions::FocusChanged(QWidget* now) {
    // Menus and the menu bar take the focus only for a moment; keep the last control.
    if (now && !IsTextControl(now))
        return;
    // Without this the control being left would go on calling Refresh. Entries that were never
    // filled are empty connections, which disconnect passes over.
    for (auto& c : watch_)
        disconnect(c);
    target_ = now;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(now)) {
        watch_[0] = connect(plain, &QPlainTextEdit::undoAvailable, this, &TEditActions::Refresh);
        watch_[1] = connect(plain, &QPlainTextEdit::selectionChanged, this, &TEditActions::Refresh);
        watch_[3] = connect(plain, &QPlainTextEdit::redoAvailable, this, &TEditActions::Refresh);
    } else if (auto* rich = qobject_cast<QTextEdit*>(now)) {
        watch_[0] = connect(rich, &QTextEdit::undoAvailable, this, &TEditActions::Refresh);
        watch_[1] = connect(rich, &QTextEdit::selectionChanged, this, &TEditActions::Refresh);
        watch_[3] = connect(rich, &QTextEdit::redoAvailable, this, &TEditActions::Refresh);
    } else if (auto* line = qobject_cast<QLineEdit*>(now)) {
        // QLineEdit has no undoAvailable or redoAvailable signal; textChanged covers both, and
        // watch_[3] gets no new connection.
        watch_[0] = connect(line, &QLineEdit::textChanged, this, &TEditActions::Refresh);
        watch_[1] = connect(line, &QLineEdit::selectionChanged, this, &TEditActions::Refresh);
    }
    // Runs the same path as losing the focus, so the actions are disabled as soon as the control
    // is gone.
    if (now)
        watch_[2] = connect(now, &QObject::destroyed, this, [this] { FocusChanged(nullptr); });
    Refresh();
}

void TEditActions::Refresh() {
    QWidget* w = target_.data();
    // True for a usable target, even while a menu holds the real focus. A hidden or disabled
    // control counts as none.
    const bool focused = w && w->isVisible() && w->isEnabled();
    const TEditState s = focused ? StateOf(w) : TEditState{};
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    actions_.Undo->setEnabled(s.canUndo);
    actions_.Redo->setEnabled(s.canRedo);
    actions_.Copy->setEnabled(s.hasSelection);
    actions_.Cut->setEnabled(s.hasSelection && s.editable);
    actions_.Paste->setEnabled(focused && s.editable && mime && mime->hasText());
    actions_.Delete->setEnabled(s.hasSelection && s.editable);
    actions_.SelectAll->setEnabled(focused);
}

// The slot is looked up by name at run time, so the string must match a Qt slot of the control
// exactly; the compiler does not check it.
void TEditActions::Trigger(const char* slot) {
    if (target_)
        QMetaObject::invokeMethod(target_.data(), slot);
    Refresh();
}

} // namespace qor
