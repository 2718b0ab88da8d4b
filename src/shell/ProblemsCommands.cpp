// The Problems panel (View menu) and the quick list of sections (Search menu).
#include "core/QOREditorRTF.h"
#include "shell/EditorGlobals.h"
#include "shell/MainForm.h"
#include "shell/ProblemsDock.h"
#include "shell/QtRichEdit.h"
#include "shell/SectionQuickList.h"

#include <QAction>

namespace qor {

void TMainForm::CreateProblemsAndSections() {
    ProblemsDock = new TProblemsDock(*RTFEdit, this);
    // The welcome text is no story: it shows no header errors.
    ProblemsDock->Checker().WaitForStory();
    ProblemsDock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea |
                                  Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, ProblemsDock);
    // A few lines of findings under the story, which keeps most of the window.
    resizeDocks({ProblemsDock}, {fontMetrics().height() * 6}, Qt::Vertical);
    Problems1->setCheckable(true);
    Problems1->setChecked(true);
    // Its own close button hides the panel too.
    connect(ProblemsDock->toggleViewAction(), &QAction::toggled, Problems1, &QAction::setChecked);

    SectionQuickList = new TSectionQuickList(this);
    connect(SectionQuickList, &TSectionQuickList::sectionChosen, this,
            [this](int index) { RunFormCommand([this, index] { GoToSectionMarker(index); }); });
}

void TMainForm::Problems1Click() {
    ProblemsDock->setVisible(Problems1->isChecked());
}

void TMainForm::GoToSection1Click() {
    SectionQuickList->ShowSections(MarkerPlaces(RTFEdit->Text(), EditorRTF->GetMarkers()));
}

} // namespace qor
