// Where data files come from: the folders they may be read from and the caches of parsed
// templates and loaded assets.
//
// Paths inside data files are relative and resolve only below one of the roots: an absolute
// path, or a ".." or link that climbs out, is refused.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/type_info.h"
#include "engine/data/json_text.h"
#include "engine/data/template.h"

namespace engine {

class Asset;

class AssetLibrary {
public:
    // Folders searched in the order added.
    void AddRoot(const std::filesystem::path& folder);
    // A folder that stands for the folder `name` of the assets: "name/x.json" is looked for as
    // folder/x.json first, before the roots. Paths below it are refused as below a root.
    void AddMount(const std::string& name, const std::filesystem::path& folder);
    void ClearRoots() {
        roots_.clear();
        mounts_.clear();
        ForgetFiles();
    }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // The file for a relative data path; throws DataError when it is unsafe or missing. A path
    // found once is not looked for on disk again until the roots or the caches change.
    std::filesystem::path Resolve(const std::string& relativePath) const;

    // Parsed once per path; throws DataError for a missing or malformed file.
    TemplateRef LoadTemplate(const std::string& relativePath);
    std::shared_ptr<Asset> LoadAsset(const std::string& relativePath);
    // The relative paths of the templates read so far (sorted).
    std::vector<std::string> LoadedTemplatePaths() const;
    // Forgets every cached template and asset (the next load reads the files again).
    void ClearCaches();

    // Files whose references were followed to the end without a loop, with the number of files
    // on their longest chain: a later check of a file that refers to one stops there instead of
    // reading it and everything below it again. Forgotten when the roots or the caches change.
    const size_t* CheckedHeight(const std::string& file) const {
        auto it = checkedHeights_.find(file);
        return it == checkedHeights_.end() ? nullptr : &it->second;
    }
    void RememberChecked(const std::string& file, size_t height) { checkedHeights_[file] = height; }

    // A file (by its resolved path) that the reference check has already read and parsed: the
    // load of that template or asset takes it instead of reading the file a second time.
    void KeepParsed(const std::string& file, Json parsed) {
        parsed_.insert_or_assign(file, std::move(parsed));
    }

private:
    // The text of `file`, parsed: the copy the reference check kept, or the file read now.
    Json TakeParsed(const std::filesystem::path& file, const std::string& shown);
    void ForgetFiles() {
        checkedHeights_.clear();
        resolved_.clear();
        parsed_.clear();
    }

    std::vector<std::filesystem::path> roots_;
    std::vector<std::pair<std::string, std::filesystem::path>> mounts_;
    std::unordered_map<std::string, TemplateRef> templates_;
    std::unordered_map<std::string, std::shared_ptr<Asset>> assets_;
    std::unordered_set<std::string> loading_;  // assets being read, to refuse cycles
    std::unordered_map<std::string, size_t> checkedHeights_;
    mutable std::unordered_map<std::string, std::filesystem::path> resolved_;
    std::unordered_map<std::string, Json> parsed_;
};

// Reads a whole file; throws DataError when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);

}  // namespace engine
