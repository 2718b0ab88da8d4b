#include "tagdialogs/SectionsForm.h"
#include "tagdialogs/DialogKeyboard.h"
#include "tagdialogs/TagDialogLook.h"

#include "widgets/TitleWidth.h"
#include "widgets/Windows1252.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

TSectionsForm::TSectionsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Registered Sections"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // A window beside the editor: left open, it must not keep the program running
    // once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    ListBox1 = new QListWidget(this);
    // Room for about fifteen markers of thirty-odd characters; longer ones scroll.
    ListBox1->setMinimumSize(CharacterWidths(ListBox1, 30), LineHeights(ListBox1, 15));
    ListBox1->installEventFilter(this);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TSectionsForm::ListBox1DblClick);

    Button1 = new QPushButton(QStringLiteral("Close"), this);
    connect(Button1, &QPushButton::clicked, this, &TSectionsForm::Button1Click);

    // The list above a Close button as wide as the list.
    auto* form = new QVBoxLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border
    KeepTitleWidth(*this);
    form->addWidget(ListBox1);
    form->addWidget(Button1);
    form->activate(); // fixed from the start, not only once shown
    SetUpDialogKeys(*this, *ListBox1);
}

void TSectionsForm::Button1Click() {
    hide();
}

void TSectionsForm::ListBox1DblClick() {
    const int row = ListBox1->currentRow();
    if (row >= 0)
        emit MarkerChosen(row);
}

bool TSectionsForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter on an entry jumps like a double click; it must not reach the dialog,
    // which would press its default button and close the window.
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ListBox1DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSectionsForm::ShowMarkers(const std::vector<std::string>& markers) {
    ListBox1->clear();
    for (const std::string& marker : markers)
        ListBox1->addItem(DecodeWindows1252(marker));
    if (!isVisible())
        show();
    // Already open, it may lie behind the editor: bring it to the front.
    raise();
    activateWindow();
}

} // namespace qor
