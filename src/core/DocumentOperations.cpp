// Whole-document operations: loading and saving story files, a new empty story
// and re-reading a hand-edited header.
#include "FileIO.h"
#include "core/QOREditorRTF.h"

namespace qor {

void TQOREditorRTF::LoadFromFile(const std::string& path) {
    // Read everything first: a file that cannot be read leaves the text alone.
    LoadFromText(ReadFileBytes(path));
}

void TQOREditorRTF::LoadFromText(const std::string& bytes) {
    RichEdit.SetText(bytes);
    // A header error stops here: the new text stays, unrewritten and uncoloured.
    // So does a text without a "<BODY>" line, which WriteHeader refuses rather than
    // delete it; the user can add the line and go on.
    ParseHeader();
    WriteHeader();
    // A story just opened has nothing to undo, not even the header rewrite.
    RichEdit.ClearUndo();
    Highlight();
}

void TQOREditorRTF::SaveToFile(const std::string& path) {
    RichEdit.SetPlainText(true);
    // Text() is every line followed by CR LF, the file's own layout. The write goes
    // through a temporary file, so a failed save never costs the old file.
    WriteFileAtomically(path, RichEdit.Text());
}

void TQOREditorRTF::NewDocument() {
    RichEdit.ClearLines();
    SetStartingHeader();
    WriteHeader();
    RichEdit.ClearUndo(); // Undo cannot bring the old story back into a new one.
    Highlight();
}

void TQOREditorRTF::Precache() {
    ParseHeader();
}

} // namespace qor
