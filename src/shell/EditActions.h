#pragma once
// The five standard edit commands (undo, copy, cut, paste, delete) acting on
// whichever text control has the focus, enabled only while they can act there.
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace qor {

class TEditActions : public QObject {
    Q_OBJECT
public:
    TEditActions(QAction* undo, QAction* copy, QAction* cut, QAction* paste, QAction* del,
                 QObject* parent);

    // Recomputes the enabled state from the focused control and the clipboard.
    void Refresh();

private:
    void FocusChanged(QWidget* now);
    void Trigger(const char* slot);

    QAction* undo_;
    QAction* copy_;
    QAction* cut_;
    QAction* paste_;
    QAction* delete_;
    QPointer<QWidget> target_; // the focused text control, if any
    QMetaObject::Connection watch_[3];
};

} // namespace qor
