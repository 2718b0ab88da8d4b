#pragma once
// The spelling's place in the main window: View > Spelling lists "Off" and every
// installed Hunspell dictionary, the choice is kept in the settings file's
// [Spelling] section (Dictionary=en_US), and a right click on an underlined word
// offers the dictionary's suggestions, "Add to dictionary" and "Ignore" above the
// control's usual entries.
#include "spelling/SpellingSettings.h"

#include <QObject>

#include <string>

class QActionGroup;
class QMenu;
class QPoint;
class QWidget;

namespace qor {

class TQtRichEdit;
class TSpellChecker;

class TSpellingMenu : public QObject {
    Q_OBJECT
public:
    // Adds the submenu to `viewMenu` and takes up the choice of the settings file
    // in the working folder.
    TSpellingMenu(QMenu* viewMenu, TQtRichEdit& edit, QObject* parent);

    QMenu* Menu() const { return menu_; }
    TSpellChecker& Checker() const { return *checker_; }

    // Checks with the dictionary of that name (SpellingOff: no checking) and
    // writes the choice to the settings file.
    void Choose(const std::string& dictionary);

private:
    // Checks with the dictionary of that name; false when it cannot be opened.
    bool Use(const std::string& dictionary);
    void ShowChoice(const std::string& dictionary);
    void AddWordEntries(QMenu* menu, const QPoint& position);

    TQtRichEdit& edit_;
    TSpellChecker* checker_;
    QMenu* menu_;
    QActionGroup* choices_;
};

} // namespace qor
