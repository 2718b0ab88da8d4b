// View > Story Map: the map dock and its menu item.
#include "panels/StoryMapView.h"
#include "shell/MainForm.h"
#include "storycontrol/QtRichEdit.h"

#include <QAction>

namespace qor {

void TMainForm::CreateStoryMap() {
    StoryMapView1 = new TStoryMapView(RTFEdit, this);
    addDockWidget(Qt::RightDockWidgetArea, StoryMapView1);
    StoryMapView1->hide();
    // A map needs room: a third of the window, unless the user made it wider.
    connect(StoryMapView1->toggleViewAction(), &QAction::triggered, this, [this](bool open) {
        if (open && StoryMapView1->width() < width() / 3)
            resizeDocks({StoryMapView1}, {width() / 3}, Qt::Horizontal);
    });
}

} // namespace qor
