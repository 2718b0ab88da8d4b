#pragma once
// A fresh folder under the system's temporary directory, made the working
// directory for the lifetime of the object (the editor keeps its settings file
// there), and removed afterwards.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace qor::test {

class TempWorkingFolder {
public:
    TempWorkingFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~TempWorkingFolder() { QDir::setCurrent(previous_); }
    TempWorkingFolder(const TempWorkingFolder&) = delete;
    TempWorkingFolder& operator=(const TempWorkingFolder&) = delete;

    QString Path(const QString& name) const { return dir_.filePath(name); }
    std::string PathBytes(const QString& name) const {
        return QFile::encodeName(Path(name)).toStdString();
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};

inline std::string ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

inline void WriteBytes(const QString& path, const std::string& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

} // namespace qor::test
