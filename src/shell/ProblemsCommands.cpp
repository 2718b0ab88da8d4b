// The Problems panel (View menu) and the quick list of sections it opens from
// Search > Go to Section.
#include "core/QOREditorRTF.h"
#include "panels/ProblemsDock.h"
#include "panels/SectionQuickList.h"
#include "shell/EditorGlobals.h"
#include "shell/MainForm.h"
#include "storycontrol/QtRichEdit.h"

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

    SectionQuickList = new TSectionQuickList(this);
    connect(SectionQuickList, &TSectionQuickList::sectionChosen, this,
            [this](int index) { RunFormCommand([this, index] { GoToSectionMarker(index); }); });
}

} // namespace qor
