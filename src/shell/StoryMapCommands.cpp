// View > Story Map: the map dock and its menu item.
#include "shell/MainForm.h"
#include "shell/QtRichEdit.h"
#include "shell/StoryMapView.h"

#include <QAction>

namespace qor {

void TMainForm::CreateStoryMap() {
    StoryMapView1 = new TStoryMapView(RTFEdit, this);
    addDockWidget(Qt::RightDockWidgetArea, StoryMapView1);
    StoryMapView1->hide();
    StoryMap1->setCheckable(true);
    // Closed by its own button, the dock unticks the item.
    connect(StoryMapView1, &TStoryMapView::openChanged, StoryMap1, &QAction::setChecked);
}

void TMainForm::StoryMap1Click() {
    const bool opening = StoryMap1->isChecked() && !StoryMapView1->isVisible();
    StoryMapView1->setVisible(StoryMap1->isChecked());
    // A map needs room: a third of the window, unless the user made it wider.
    if (opening && StoryMapView1->width() < width() / 3)
        resizeDocks({StoryMapView1}, {width() / 3}, Qt::Horizontal);
}

} // namespace qor
