#include "shell/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace qor {

std::string AbsoluteStoryPath(const std::string& path) {
    if (path.empty())
        return path;
    const QString name = QFile::decodeName(path.c_str());
    return QFile::encodeName(QDir::cleanPath(QFileInfo(name).absoluteFilePath())).toStdString();
}

TRecentFiles::TRecentFiles(QMenu* fileMenu, TOpen open)
    : QObject(fileMenu), menu_(nullptr), none_(nullptr), open_(std::move(open)) {
    fileMenu->addSeparator();
    menu_ = fileMenu->addMenu(QStringLiteral("&Recent"));
    // One entry per place in the list, made once and reused: an entry is never
    // deleted, not even while its own command runs.
    for (std::size_t i = 0; i < RecentFilesLimit; ++i) {
        QAction* entry = menu_->addAction(QString());
        connect(entry, &QAction::triggered, this, [this, i] {
            if (i >= paths_.size())
                return;
            const std::string path = paths_[i]; // the command may change the list
            open_(path);
        });
        entries_.push_back(entry);
    }
    none_ = menu_->addAction(QStringLiteral("(none)"));
    none_->setEnabled(false);
    // Brought up to date when it opens, so that files deleted meanwhile show greyed.
    connect(menu_, &QMenu::aboutToShow, this, &TRecentFiles::Rebuild);
    Rebuild();
}

void TRecentFiles::SetPaths(const std::vector<std::string>& paths) {
    paths_.clear();
    for (const std::string& path : paths)
        if (!path.empty() && paths_.size() < RecentFilesLimit &&
            std::find(paths_.begin(), paths_.end(), path) == paths_.end())
            paths_.push_back(path);
    Rebuild();
}

void TRecentFiles::Add(const std::string& path) {
    const std::string absolute = AbsoluteStoryPath(path);
    if (absolute.empty())
        return;
    paths_.erase(std::remove(paths_.begin(), paths_.end(), absolute), paths_.end());
    paths_.insert(paths_.begin(), absolute);
    if (paths_.size() > RecentFilesLimit)
        paths_.resize(RecentFilesLimit);
    Rebuild();
}

void TRecentFiles::Remove(const std::string& path) {
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
    Rebuild();
}

void TRecentFiles::Rebuild() {
    none_->setVisible(paths_.empty());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        QAction* entry = entries_[i];
        entry->setVisible(i < paths_.size());
        if (i >= paths_.size())
            continue;
        const QString name = QFile::decodeName(paths_[i].c_str());
        // "&1 /path/story.qor": the number is the access key; an "&" of the path shows.
        entry->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QString(name).replace(u'&', QStringLiteral("&&"))));
        entry->setData(name);
        entry->setEnabled(QFileInfo(name).isFile());
    }
}

} // namespace qor
