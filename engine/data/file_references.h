// The templates and data assets that a data file refers to, and the check that following those
// references never leads back to where it started (a level whose pickup is the level itself would
// build itself until the stack runs out) nor goes deeper than a real game ever needs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/type_info.h"

namespace engine {

class AssetLibrary;

struct FileReference {
    enum class Kind { Template, Asset };
    Kind kind;
    std::string path;  // relative to the assets roots, as the file gives it
};

// Longer chains of templates and assets are refused; real data stays far below.
constexpr size_t kMaxFileReferenceDepth = 32;

// Every template and asset path in an object of a scene or template file: template uses, and
// settings of components (also in overrides and in records inside them) that hold templates or
// assets. Unknown types and keys are skipped: reading the file reports them.
std::vector<FileReference> ReferencesOfObject(const Json& object);
// The same for a data asset file ({"type": ..., settings}).
std::vector<FileReference> ReferencesOfAsset(const Json& asset);

// Follows the references from a template (its root object `root`, read from the resolved `file`,
// shown as `shown`); returns "" or one line naming the loop or the too long chain. Files that
// cannot be read are skipped here: loading them reports that.
std::string FindReferenceLoop(AssetLibrary& library, const std::filesystem::path& file,
                              const std::string& shown, const Json& root);

}  // namespace engine
