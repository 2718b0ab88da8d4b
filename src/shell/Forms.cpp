#include "shell/Forms.h"

#include "shell/MainForm.h"
#include "shell/SplashForm.h"
// Dialog forms (one include per form, in creation order).
// @form-includes
#include "builders/ImageForm.h"
#include "builders/SelectForm.h"
#include "tagdialogs/ConfigEditorForm.h"
#include "tagdialogs/ControlsTagForm.h"
#include "tagdialogs/DataTagForm.h"
#include "tagdialogs/FontTagForm.h"
#include "tagdialogs/SectionsForm.h"
#include "tagdialogs/UserFontTagForm.h"

namespace qor {

namespace {

// A dialog form gets the main window as its parent: it stays a window of its own
// (its Qt::Dialog flags are kept) but opens centred over the main window and stays
// above it. Destroying the form first takes it out of the main window's children.
template <typename TForm>
TForm* Create(std::vector<std::unique_ptr<QWidget>>& owned, std::vector<QWidget*>& order,
              TForm*& instance, QWidget* parent = nullptr) {
    auto form = std::make_unique<TForm>(parent);
    instance = form.get();
    order.push_back(form.get());
    owned.push_back(std::move(form));
    return instance;
}

} // namespace

TApplicationForms::TApplicationForms() {
    Create(owned_, order_, MainForm);
    Create(owned_, order_, SplashForm, MainForm);
    // Dialog forms, in creation order.
    // @form-creation
    Create(owned_, order_, DataTagForm, MainForm);
    Create(owned_, order_, FontTagForm, MainForm);
    Create(owned_, order_, UserFontTagForm, MainForm);
    Create(owned_, order_, ControlsTagForm, MainForm);
    Create(owned_, order_, ConfigEditorForm, MainForm);
    Create(owned_, order_, SectionsForm, MainForm);
    Create(owned_, order_, ImageForm, MainForm);
    Create(owned_, order_, SelectForm, MainForm);
    QObject::connect(SectionsForm, &TSectionsForm::MarkerChosen, MainForm,
                     &TMainForm::GoToSectionMarker);
}

TApplicationForms::~TApplicationForms() {
    // Dialogs first, the main window (which owns the story document) last.
    while (!owned_.empty())
        owned_.pop_back();
    MainForm = nullptr;
    SplashForm = nullptr;
    DataTagForm = nullptr;
    FontTagForm = nullptr;
    UserFontTagForm = nullptr;
    ControlsTagForm = nullptr;
    ConfigEditorForm = nullptr;
    SectionsForm = nullptr;
    ImageForm = nullptr;
    SelectForm = nullptr;
}

} // namespace qor
