/*
 * Fills a popup list from the markers it is given and turns a pick into an index for the caller.
 * ShowSections rebuilds the rows and stores each marker's index and bare name in its item, so
 * filtering and choosing do not depend on the row's displayed text. The filter keeps the focus;
 * eventFilter takes the moving, choosing and closing keys from it and passes other events on. A
 * click and Enter both end in ChooseCurrent.
 */
#include "panels/SectionQuickList.h"

#include "widgets/TitleWidth.h"
#include "widgets/Windows1252.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace qor {

namespace {

constexpr int MarkerIndexRole = Qt::UserRole;
constexpr int NameRole = Qt::UserRole + 1;

} // namespace

TSectionQuickList::TSectionQuickList(QWidget* parent) : QDialog(parent, Qt::Popup) {
    setObjectName(QStringLiteral("SectionQuickList"));
    setWindowTitle(QStringLiteral("Go to Section"));
    Filter = new QLineEdit(this);
    Filter->setPlaceholderText(QStringLiteral("Section name"));
    Filter->setClearButtonEnabled(true);
    Sections = new QListWidget(this);
    Sections->setUniformItemSizes(true);
    Sections->setFocusPolicy(Qt::NoFocus); // the keys stay with the filter
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(Filter);
    layout->addWidget(Sections);
    KeepTitleWidth(*this);

    Filter->installEventFilter(this);
    connect(Filter, &QLineEdit::textChanged, this, &TSectionQuickList::ApplyFilter);
    connect(Sections, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        Sections->setCurrentItem(item);
        ChooseCurrent();
    });
}

void TSectionQuickList::ShowSections(const std::vector<TMarkerPlace>& places) {
    Sections->clear();
    for (std::size_t i = 0; i < places.size(); ++i) {
        const QString name = DecodeWindows1252(places[i].Name);
        auto* item = new QListWidgetItem(
            QStringLiteral("%1   (line %2)").arg(name, QString::number(places[i].Line)), Sections);
        item->setData(MarkerIndexRole, static_cast<int>(i));
        item->setData(NameRole, name);
        item->setToolTip(QStringLiteral("Line %1").arg(places[i].Line));
    }
    Filter->clear();
    // Clearing an already empty filter emits no textChanged, so the filter is applied by hand; the
    // empty text matches every name and makes the first row current.
    ApplyFilter(QString());

    if (QWidget* const owner = parentWidget()) {
        // Half the owner's width, at least 320 but no wider than the owner: 1000 gives 500, 500
        // gives 320 and 300 gives 300.
        const int width = std::min(std::max(320, owner->width() / 2), owner->width());
        resize(width, std::min(320, std::max(160, owner->height() / 2)));
        move(owner->mapToGlobal(QPoint((owner->width() - width) / 2, 40)));
    }
    show();
    raise();
    activateWindow();
    Filter->setFocus();
}

void TSectionQuickList::ApplyFilter(const QString& text) {
    const QString wanted = text.trimmed();
    QListWidgetItem* first = nullptr;
    for (int row = 0; row < Sections->count(); ++row) {
        QListWidgetItem* const item = Sections->item(row);
        const bool match = item->data(NameRole).toString().contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!match);
        if (match && !first)
            first = item;
    }
    // Without a match this is null, which leaves no current row, so Enter then does nothing.
    Sections->setCurrentItem(first);
    if (first)
        Sections->scrollToItem(first);
}

void TSectionQuickList::MoveCurrent(int step) {
    int row = Sections->currentRow();
    // Hidden rows are stepped over and the ends do not wrap: without a visible row further on,
    // `row` stays where it was, or at -1 when nothing is current.
    for (int next = row + step; next >= 0 && next < Sections->count(); next += step)
        if (!Sections->item(next)->isHidden()) {
            row = next;
            break;
        }
    if (row >= 0) {
        Sections->setCurrentRow(row);
        Sections->scrollToItem(Sections->item(row));
    }
}

void TSectionQuickList::ChooseCurrent() {
    QListWidgetItem* const item = Sections->currentItem();
    if (!item || item->isHidden())
        return;
    const int index = item->data(MarkerIndexRole).toInt();
    // The popup closes before the signal goes out, so the receivers run with it already gone.
    accept();
    emit sectionChosen(index);
}

bool TSectionQuickList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Filter && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
            MoveCurrent(-1);
            return true;
        case Qt::Key_Down:
            MoveCurrent(1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ChooseCurrent();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qor
