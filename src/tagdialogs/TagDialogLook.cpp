#include "tagdialogs/TagDialogLook.h"

#include <QDialog>
#include <QPalette>

namespace qor {

void ApplyTagDialogLook(QDialog* dialog, const QString& title) {
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    QPalette colours = dialog->palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    dialog->setPalette(colours);
    dialog->setAutoFillBackground(true);
}

} // namespace qor
