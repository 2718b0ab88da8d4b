#pragma once
// Offers the story's marker names while the target of a "§POS ... ?= Target" line
// is typed: a list of the names that start with what stands between " ?= " and the
// caret. Choosing one inserts the rest of its name; nothing else changes the text.
#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QCompleter;
class QStringListModel;

namespace qor {

class TQtRichEdit;

class TLinkCompleter : public QObject {
    Q_OBJECT
public:
    using TMarkerSource = std::function<std::vector<std::string>()>;

    TLinkCompleter(TQtRichEdit* edit, TMarkerSource markers);

    QCompleter* Completer() const { return completer_; }

private:
    // After each typed key: shows, narrows or hides the list.
    void Offer();
    void InsertRest(const QString& name);

    TQtRichEdit* edit_;
    TMarkerSource markers_;
    QCompleter* completer_;
    QStringListModel* names_;
};

} // namespace qor
