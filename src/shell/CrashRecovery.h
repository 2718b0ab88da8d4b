#pragma once
// Keeps a copy of an unsaved story beside the settings file so that work survives
// a crash. While the story is modified, a timer (never the keystroke path) writes
// the text to "QOREditor.recovery" in the working directory; a save, New or a
// clean close removes it. At the next start the user may restore it.
#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

namespace qor {

inline const std::string RecoveryFileName = "QOREditor.recovery";

class TCrashRecovery : public QObject {
    Q_OBJECT
public:
    // `text` gives the story's bytes when a copy is due; `modified` whether one is.
    TCrashRecovery(std::function<std::string()> text, std::function<bool()> modified,
                   int intervalMs = 30000, QObject* parent = nullptr);

    // Writes the copy now if the story is modified. A failed write is ignored: the
    // next tick tries again, and nothing the user does is held up by it.
    void WriteIfModified();
    // The story was saved, renewed or closed cleanly: the copy is no longer needed.
    void Discard();
    bool Exists() const;
    // The copy's bytes (EFileError when it cannot be read).
    std::string Read() const;

private:
    std::function<std::string()> text_;
    std::function<bool()> modified_;
    QTimer timer_;
};

} // namespace qor
