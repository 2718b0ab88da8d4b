#pragma once
// The ten forms of the program. They are created once, in this order, when the
// program starts, live until it ends, and are reached through these names.
#include <QWidget>

#include <memory>
#include <vector>

namespace qor {

class TMainForm;
class TSplashForm;
class TDataTagForm;
class TFontTagForm;
class TUserFontTagForm;
class TControlsTagForm;
class TConfigEditorForm;
class TSectionsForm;
class TImageForm;
class TSelectForm;

inline TMainForm* MainForm = nullptr;
inline TSplashForm* SplashForm = nullptr;
inline TDataTagForm* DataTagForm = nullptr;
inline TFontTagForm* FontTagForm = nullptr;
inline TUserFontTagForm* UserFontTagForm = nullptr;
inline TControlsTagForm* ControlsTagForm = nullptr;
inline TConfigEditorForm* ConfigEditorForm = nullptr;
inline TSectionsForm* SectionsForm = nullptr;
inline TImageForm* ImageForm = nullptr;
inline TSelectForm* SelectForm = nullptr;

// Owns the forms: creating it creates all ten in order (MainForm first) and sets
// the names above; destroying it destroys them in reverse order and clears them.
class TApplicationForms {
public:
    TApplicationForms();
    ~TApplicationForms();
    TApplicationForms(const TApplicationForms&) = delete;
    TApplicationForms& operator=(const TApplicationForms&) = delete;

    const std::vector<QWidget*>& InCreationOrder() const { return order_; }

private:
    std::vector<std::unique_ptr<QWidget>> owned_;
    std::vector<QWidget*> order_;
};

} // namespace qor
