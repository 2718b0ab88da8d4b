#pragma once
// The editor settings that decide how a story looks: the fonts the colouring uses
// and the background, read from the settings file as the editor reads them at start.
#include "core/Font.h"

#include <string>

namespace qor {

class TQOREditorRTF;
class TRichEditControl;

struct TStoryLooks {
    TFont PlainFont; // the control's base font
    TFont KeywordFont;
    TFont RemarkFont;
    TFont MarkerFont;
    TColor Background = clWhite;
};

// Reads the settings file `fileName`: a missing key takes the editor's load
// default. A missing file gives what the editor writes and then reads on its first
// start in a folder without one. A value that does not convert raises the
// conversion error the editor would stop at.
TStoryLooks ReadStoryLooks(const std::string& fileName);

// Puts the looks where the editor has them after start-up: the fonts into the
// document, the plain font and the background into its control.
void ApplyStoryLooks(const TStoryLooks& looks, TQOREditorRTF& document, TRichEditControl& edit);

} // namespace qor
