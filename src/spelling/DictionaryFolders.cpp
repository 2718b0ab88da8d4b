/*
 * Finds dictionaries as pairs of files sharing a base path, one ending in .aff and one in .dic.
 * Listing the folders and looking up a single name or path both go through FilesOf, so a lone file
 * of a pair is never reported. File system errors count as "not there" in these checks and are not
 * thrown.
 */
#include "spelling/DictionaryFolders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qor {

namespace fs = std::filesystem;

namespace {

std::optional<TDictionaryFiles> FilesOf(const fs::path& base) {
    fs::path aff = base;
    // Appended, not set with replace_extension, so a dot within the name survives: "en.x" gives
    // "en.x.aff".
    aff += ".aff";
    fs::path dic = base;
    dic += ".dic";
    std::error_code error;
    if (!fs::is_regular_file(aff, error) || !fs::is_regular_file(dic, error))
        return std::nullopt;
    return TDictionaryFiles{base.filename().string(), aff.string(), dic.string()};
}

} // namespace

const std::vector<std::string>& SystemDictionaryFolders() {
    static const std::vector<std::string> folders = {"/usr/share/hunspell"};
    return folders;
}

std::vector<TDictionaryFiles> FindDictionaries(const std::vector<std::string>& folders) {
    std::vector<TDictionaryFiles> found;
    for (const std::string& folder : folders) {
        std::error_code error;
        // With the error code, a missing or unreadable folder just ends its own loop, and the
        // search goes on with the next folder.
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const fs::path& path = it->path();
            if (path.extension() != ".aff")
                continue;
            std::optional<TDictionaryFiles> files = FilesOf(fs::path(path).replace_extension());
            // Folders are read in order, so a name already found came from an earlier folder or
            // this one and is kept. Without a matching .dic, files is empty and nothing is added.
            const bool known = std::any_of(found.begin(), found.end(), [&](const auto& other) {
                return files && other.Name == files->Name;
            });
            if (files && !known)
                found.push_back(std::move(*files));
        }
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.Name < b.Name; });
    return found;
}

std::optional<TDictionaryFiles> FindDictionary(const std::string& nameOrPath,
                                               const std::vector<std::string>& folders) {
    if (nameOrPath.empty())
        return std::nullopt;
    if (nameOrPath.find('/') != std::string::npos) {
        fs::path base(nameOrPath);
        // Only these two extensions are dropped; another ending is taken as part of the name.
        if (base.extension() == ".aff" || base.extension() == ".dic")
            base.replace_extension();
        return FilesOf(base);
    }
    for (const std::string& folder : folders)
        if (std::optional<TDictionaryFiles> files = FilesOf(fs::path(folder) / nameOrPath))
            return files;
    return std::nullopt;
}

} // namespace qor
