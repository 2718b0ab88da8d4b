/*
 * Builds the menu bar from a constant table and fills in the form's menu and action pointers. The
 * rows hold pointers to members, not objects, so the table can exist before a form does;
 * BuildMainMenu applies them to the form it is given. A row's item is either a new action or a
 * dock's own, and a row with a command has its trigger routed through RunFormCommand. The docks
 * must exist before the call, and the menu and item members can be used only after it. A second
 * call would append a second set of menus.
 */
#include "shell/MainMenu.h"

#include "panels/ProblemsDock.h"
#include "panels/StoryMapView.h"
#include "panels/StoryPreview.h"
#include "shell/MainForm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <initializer_list>

namespace qor {

namespace {

using TCommand = void (TMainForm::*)();

// One menu entry; an entry without an action member is a separator. An entry with
// `Own` is another object's action put in the menu, such as a dock's own
// show-and-hide action, which then needs no command and no second state.
struct TMenuEntry {
    // Rows are filled by position, so a skipped field needs a nullptr in its place: Redo passes
    // two, for command and status tip, to reach its second shortcut. Fields left off the end stay
    // null, which the loop in BuildMainMenu takes as absent.
    QAction* TMainForm::*Action = nullptr;
    // A single & marks the next letter as the mnemonic and && shows a real ampersand: "Update &&
    // &View Sections" appears as Update & View Sections, with V as its key.
    const char* Caption = nullptr;
    const char* Shortcut = nullptr;
    TCommand Command = nullptr; // none: the edit actions drive the item
    const char* StatusTip = nullptr;
    const char* SecondShortcut = nullptr;
    QAction* (*Own)(TMainForm&) = nullptr;
};

// Runs while the menu is being built and follows the dock pointer unchecked, so ProblemsDock must
// be set by then. Qt keeps this action's check mark in step with the dock's visibility.
QAction* ProblemsDockAction(TMainForm& form) {
    return form.ProblemsDock->toggleViewAction();
}

QAction* StoryMapDockAction(TMainForm& form) {
    return form.StoryMapView1->toggleViewAction();
}

// CreatePreview listens to the trigger of this same action to widen the dock, so opening the
// preview from the menu gets that width too.
QAction* PreviewDockAction(TMainForm& form) {
    return form.PreviewDock->toggleViewAction();
}

// Entries only refers to its rows; their array lasts as long as MainMenu because the nested braces
// there initialise it directly.
struct TMenuTable {
    QMenu* TMainForm::*Menu;
    const char* Caption;
    std::initializer_list<TMenuEntry> Entries;
};

constexpr TMenuEntry Separator{};

// clang-format off
const TMenuTable MainMenu[] = {
    {&TMainForm::File1, "&File", {
        {&TMainForm::New1, "&New", "Ctrl+N", &TMainForm::New1Click},
        Separator,
        {&TMainForm::Open1, "&Open", "Ctrl+O", &TMainForm::Open1Click},
        {&TMainForm::Save1, "&Save", "Ctrl+S", &TMainForm::Save1Click},
        {&TMainForm::Saveto1, "Save &to...", "Ctrl+Alt+S", &TMainForm::Saveto1Click},
        Separator,
        {&TMainForm::Quit1, "&Quit", "Ctrl+Alt+X", &TMainForm::Quit1Click},
    }},
    {&TMainForm::Edit1, "&Edit", {
        {&TMainForm::Undo1, "&Undo", "Alt+Backspace"},
        Separator,
        {&TMainForm::Copy1, "&Copy", "Ctrl+C", nullptr, "Copy"},
        {&TMainForm::Cut1, "C&ut", "Ctrl+X", nullptr, "Cut"},
        {&TMainForm::Paste1, "&Paste", "Ctrl+V", nullptr, "Paste"},
        {&TMainForm::Delete1, "&Delete", "Del"},
        Separator,
        {&TMainForm::RePrecache1, "&Re-Precache", "Ctrl+Alt+P", &TMainForm::RePrecache1Click},
        {&TMainForm::UpdateView1, "Update &View", "F1", &TMainForm::UpdateView1Click},
        Separator,
        {&TMainForm::Redo1, "R&edo", "Ctrl+Y", nullptr, nullptr, "Ctrl+Shift+Z"},
        {&TMainForm::SelectAll1, "Select &All", "Ctrl+A"},
    }},
    {&TMainForm::Config1, "&Config", {
        {&TMainForm::DataTag1, "&Data-Tag", "F2", &TMainForm::DataTag1Click},
        {&TMainForm::FontTag1, "&Font-Tag", "F3", &TMainForm::FontTag1Click},
        {&TMainForm::TitleTag1, "&Title-Tag", "F4", &TMainForm::TitleTag1Click},
        {&TMainForm::UserFontTag1, "&UserFont-Tag", "F5", &TMainForm::UserFontTag1Click},
        {&TMainForm::ControlsTag1, "&Controls-Tag", "F6", &TMainForm::ControlsTag1Click},
        Separator,
        {&TMainForm::ConfigureEditor1, "Configure &Editor", "Ctrl+Alt+E",
         &TMainForm::ConfigureEditor1Click},
    }},
    {&TMainForm::QOR1, "&QOR", {
        {&TMainForm::ViewSections1, "Update && &View Sections", "Shift+F1",
         &TMainForm::ViewSections1Click},
        Separator,
        {&TMainForm::InsertSELECT1, "Insert \u00A7&SELECT", "F7", &TMainForm::InsertSELECT1Click},
        {&TMainForm::InsertIMAGE1, "Insert \u00A7&IMAGE", "F8", &TMainForm::InsertIMAGE1Click},
        {&TMainForm::InsertMarker1, "Insert $$-&Marker", "F9", &TMainForm::InsertMarker1Click},
    }},
    {&TMainForm::Search1, "&Search", {
        {&TMainForm::GoToLine1, "&Go to Line...", "Ctrl+G", &TMainForm::GoToLine1Click},
        {&TMainForm::FollowLink1, "Follow &Link", "Ctrl+Return", &TMainForm::FollowLink1Click,
         nullptr, "Ctrl+Enter"},
        {&TMainForm::GoBack1, "Go &Back", "Alt+Left", &TMainForm::GoBack1Click},
        Separator,
        {&TMainForm::Find1, "&Find...", "Ctrl+F", &TMainForm::Find1Click},
        {&TMainForm::Replace1, "&Replace...", "Ctrl+H", &TMainForm::Replace1Click},
        {&TMainForm::FindNext1, "Find &Next", "Alt+Down", &TMainForm::FindNext1Click},
        {&TMainForm::FindPrevious1, "Find &Previous", "Alt+Up", &TMainForm::FindPrevious1Click},
        Separator,
        {&TMainForm::GoToSection1, "Go to &Section...", "Ctrl+Shift+O",
         &TMainForm::GoToSection1Click},
        Separator,
        {&TMainForm::PlayFromHere1, "Play from &Here", "Ctrl+Shift+Return",
         &TMainForm::PlayFromHere1Click, nullptr, "Ctrl+Shift+Enter"},
    }},
    {&TMainForm::View1, "&View", {
        {&TMainForm::LineNumbers1, "Line &Numbers", nullptr, &TMainForm::LineNumbers1Click},
        {&TMainForm::WordWrap1, "&Word Wrap", nullptr, &TMainForm::WordWrap1Click},
        Separator,
        {&TMainForm::ZoomIn1, "Zoom &In", "Ctrl++", &TMainForm::ZoomIn1Click, nullptr, "Ctrl+="},
        {&TMainForm::ZoomOut1, "Zoom &Out", "Ctrl+-", &TMainForm::ZoomOut1Click},
        {&TMainForm::ResetZoom1, "&Reset Zoom", "Ctrl+0", &TMainForm::ResetZoom1Click},
        Separator,
        {&TMainForm::Problems1, "&Problems", "Ctrl+Shift+M", nullptr, nullptr, nullptr, ProblemsDockAction},
        {&TMainForm::StoryMap1, "Story &Map", nullptr, nullptr, nullptr, nullptr, StoryMapDockAction},
        {&TMainForm::Preview1, "Pre&view", "Ctrl+Shift+P", nullptr, nullptr, nullptr, PreviewDockAction},
    }},
    {&TMainForm::Info1, "&Info", {
        {&TMainForm::Programinfo1, "&Programinfo", "F10", &TMainForm::Programinfo1Click},
        {&TMainForm::Legalnotice1, "&Legalnotice", "F11", &TMainForm::Legalnotice1Click},
        Separator,
        {&TMainForm::AboutQOR1, "About &QOR", "F12", &TMainForm::AboutQOR1Click},
        Separator,
        {&TMainForm::Manual1, "&Manual", nullptr, &TMainForm::Manual1Click},
    }},
};
// clang-format on

} // namespace

void BuildMainMenu(TMainForm& form) {
    for (const TMenuTable& table : MainMenu) {
        // Captions are read as UTF-8 because some hold the section sign, two bytes in UTF-8 (C2
        // A7), which Latin-1 would turn into two characters. Shortcuts and status tips are plain
        // ASCII.
        QMenu* const menu = form.menuBar()->addMenu(QString::fromUtf8(table.Caption));
        form.*table.Menu = menu;
        for (const TMenuEntry& entry : table.Entries) {
            if (!entry.Action) {
                menu->addSeparator();
                continue;
            }
            // A new action belongs to the form, while a dock's action stays with its dock; adding
            // either to the menu does not change its owner. The caption set next replaces the dock
            // title that Qt gives a toggle action.
            QAction* const action = entry.Own ? entry.Own(form) : new QAction(&form);
            action->setText(QString::fromUtf8(entry.Caption));
            menu->addAction(action);
            // The first sequence is the one shown beside the item, so Redo displays Ctrl+Y and
            // also answers to Ctrl+Shift+Z. With neither given, as for Word Wrap, the list is
            // empty and the action has no shortcut.
            QList<QKeySequence> shortcuts;
            if (entry.Shortcut)
                shortcuts << QKeySequence(QString::fromLatin1(entry.Shortcut));
            if (entry.SecondShortcut)
                shortcuts << QKeySequence(QString::fromLatin1(entry.SecondShortcut));
            action->setShortcuts(shortcuts);
            if (entry.StatusTip)
                action->setStatusTip(QString::fromLatin1(entry.StatusTip));
            form.*entry.Action = action;
            // The pointer is captured by value, since both it and the loop's entry are gone when
            // the item is triggered. Passing the form as context ends the connection with the
            // form.
            if (const TCommand command = entry.Command)
                QObject::connect(action, &QAction::triggered, &form, [&form, command] {
                    form.RunFormCommand([&form, command] { (form.*command)(); });
                });
        }
    }
    // Has to follow the loop, which sets UpdateView1. While the action is disabled its F1 shortcut
    // does nothing either.
    form.UpdateView1->setEnabled(false); // only in manual update mode
}

} // namespace qor
