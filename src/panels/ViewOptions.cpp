#include "panels/ViewOptions.h"

#include "panels/LineNumberGutter.h"
#include "storycontrol/QtRichEdit.h"

#include <QWheelEvent>

#include <algorithm>

namespace qor {

namespace {

// One notch of a common mouse wheel, in eighths of a degree.
constexpr int WheelNotch = 120;

} // namespace

TViewOptions::TViewOptions(TQtRichEdit* edit)
    : QObject(edit), edit_(edit), gutter_(new TLineNumberGutter(edit)) {
    // The view itself would zoom only its own font on Ctrl+wheel, not the story's.
    edit_->viewport()->installEventFilter(this);
}

void TViewOptions::Apply(const TViewSettings& settings) {
    SetLineNumbers(settings.LineNumbers);
    SetWordWrap(settings.WordWrap);
    SetZoom(settings.Zoom);
}

void TViewOptions::SetLineNumbers(bool on) {
    settings_.LineNumbers = on;
    gutter_->SetShown(on);
}

void TViewOptions::SetWordWrap(bool on) {
    settings_.WordWrap = on;
    // Wrapped rows are drawn only: a line of the story stays one block.
    edit_->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    edit_->setWordWrapMode(on ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
}

void TViewOptions::SetZoom(int percent) {
    settings_.Zoom = std::clamp(percent, MinZoom, MaxZoom);
    edit_->SetZoom(settings_.Zoom);
}

bool TViewOptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier)) {
        wheelDelta_ = 0;
        return false;
    }
    // Fine-grained wheels and touchpads send parts of a notch: a step per whole one.
    wheelDelta_ += wheel->angleDelta().y();
    const int steps = wheelDelta_ / WheelNotch;
    wheelDelta_ -= steps * WheelNotch;
    if (steps != 0)
        SetZoom(settings_.Zoom + steps * ZoomStep);
    wheel->accept();
    return true;
}

} // namespace qor
