#pragma once
// How the story is shown, apart from its fonts and colours: line numbers beside
// the text, word wrap and the zoom. None of them touches the text, its line list,
// its offsets or what gets saved.
#include <QObject>

namespace qor {

class TQtRichEdit;
class TLineNumberGutter;

struct TViewSettings {
    bool LineNumbers = false;
    bool WordWrap = false;
    int Zoom = 100; // percent of the story's point sizes

    bool operator==(const TViewSettings& other) const {
        return LineNumbers == other.LineNumbers && WordWrap == other.WordWrap && Zoom == other.Zoom;
    }
    bool operator!=(const TViewSettings& other) const { return !(*this == other); }
};

// The zoom's bounds and steps, in percent.
inline constexpr int MinZoom = 50;
inline constexpr int MaxZoom = 400;
inline constexpr int ZoomStep = 10;

class TViewOptions : public QObject {
    Q_OBJECT
public:
    // Works on `edit`, adding its line-number gutter; Ctrl with the mouse wheel
    // over the text zooms.
    explicit TViewOptions(TQtRichEdit* edit);

    const TViewSettings& Settings() const { return settings_; }
    // Applies all three; a zoom outside the bounds is brought within them.
    void Apply(const TViewSettings& settings);

    void SetLineNumbers(bool on);
    void SetWordWrap(bool on);
    void SetZoom(int percent);
    void ZoomIn() { SetZoom(settings_.Zoom + ZoomStep); }
    void ZoomOut() { SetZoom(settings_.Zoom - ZoomStep); }
    void ResetZoom() { SetZoom(100); }

    TLineNumberGutter& Gutter() const { return *gutter_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TQtRichEdit* edit_;
    TLineNumberGutter* gutter_;
    TViewSettings settings_;
    int wheelDelta_ = 0; // eighths of a degree not yet turned into a step
};

} // namespace qor
