#pragma once
// The standard edit commands (undo, copy, cut, paste, delete, redo, select all)
// acting on whichever text control has the focus, enabled only while they can act
// there.
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace qor {

class TEditActions : public QObject {
    Q_OBJECT
public:
    struct TActions {
        QAction* Undo;
        QAction* Copy;
        QAction* Cut;
        QAction* Paste;
        QAction* Delete;
        QAction* Redo;
        QAction* SelectAll;
    };
    TEditActions(const TActions& actions, QObject* parent);

    // Recomputes the enabled state from the focused control and the clipboard.
    void Refresh();

private:
    void FocusChanged(QWidget* now);
    void Trigger(const char* slot);

    TActions actions_;
    QPointer<QWidget> target_; // the focused text control, if any
    QMetaObject::Connection watch_[4];
};

} // namespace qor
