#pragma once
// The open story as a file: the path it is saved to, whether that name was chosen
// (by Open or Save to) rather than left over, whether the text differs from the
// file, and the copy of unsaved work kept against a crash. The main window owns
// one; the file commands, the close and the start-up step read and change it. The
// fields keep the names the editor's commands have always used.
#include "shell/CrashRecovery.h"

#include <memory>
#include <string>

namespace qor {

struct TStorySession {
    std::string CurrentFileName;
    bool FileNamed = false; // a name was chosen with Open or Save to
    bool FileModified = false;
    std::unique_ptr<TCrashRecovery> Recovery; // set up by the main window
};

} // namespace qor
