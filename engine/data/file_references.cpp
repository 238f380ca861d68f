/*
 * Collects the template and asset paths held in parsed JSON, then follows them from file to file
 * to find loops and overlong chains. The collecting half looks types up in the registry and
 * descends through lists, maps and records by the text of each field's kind. FindReferenceLoop
 * hands such a list to a LoopFinder, which reads each new file, goes into it depth first and
 * reports trouble by throwing DataError. The heights it works out reach the library only after the
 * whole walk succeeds.
 */
#include "engine/data/file_references.h"

#include <unordered_map>

#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"

namespace engine {

namespace {

// Kinds are matched as text, so these pieces must agree letter for letter with what
// FieldInfo::kind() gives for paths, lists and maps.
constexpr std::string_view kTemplateKind = "path of a template";
constexpr std::string_view kAssetPrefix = "path of a ";
constexpr std::string_view kAssetSuffix = " asset";
constexpr std::string_view kListPrefix = "list of ";
constexpr std::string_view kMapPrefix = "map of ";

// Declared ahead because it and ValueOf call each other: a record has fields, and a field's value
// can be a record.
void FieldsOf(const TypeInfo& type, const Json& values, std::vector<FileReference>& out);

// A setting's value by the kind its type describes: paths, lists and maps of them, and records.
void ValueOf(std::string_view kind, const Json& value, std::vector<FileReference>& out) {
    if (kind == kTemplateKind) {
        // An empty text names no file, so it adds no reference.
        if (value.is_string() && !value.get_ref<const std::string&>().empty())
            out.push_back({FileReference::Kind::Template, value.get<std::string>()});
    } else if (kind.starts_with(kListPrefix)) {
        // Each level strips one prefix: "list of map of path of a template" becomes "map of path
        // of a template" for the items, then "path of a template" for theirs.
        if (value.is_array())
            for (const Json& item : value) ValueOf(kind.substr(kListPrefix.size()), item, out);
    } else if (kind.starts_with(kMapPrefix)) {
        if (value.is_object())
            for (const Json& item : value) ValueOf(kind.substr(kMapPrefix.size()), item, out);
    } else if (kind.starts_with(kAssetPrefix) && kind.ends_with(kAssetSuffix)) {
        if (value.is_string() && !value.get_ref<const std::string&>().empty())
            out.push_back({FileReference::Kind::Asset, value.get<std::string>()});
    } else if (value.is_object()) {
        // A remaining kind is taken as a type name; one the registry does not know is skipped.
        if (const TypeInfo* record = TypeRegistry::Instance().Find(kind)) FieldsOf(*record, value, out);
    }
}

void FieldsOf(const TypeInfo& type, const Json& values, std::vector<FileReference>& out) {
    if (!values.is_object()) return;
    for (auto it = values.begin(); it != values.end(); ++it)
        if (const FieldInfo* field = type.FindField(it.key())) ValueOf(field->kind(), it.value(), out);
}

void ObjectOf(const Json& object, std::vector<FileReference>& out) {
    if (!object.is_object()) return;
    if (auto it = object.find("template"); it != object.end() && it->is_string())
        out.push_back({FileReference::Kind::Template, it->get<std::string>()});
    if (auto it = object.find("components"); it != object.end() && it->is_array()) {
        for (const Json& component : *it) {
            if (!component.is_object()) continue;
            auto type = component.find("type");
            if (type == component.end() || !type->is_string()) continue;
            if (const TypeInfo* info = TypeRegistry::Instance().Find(type->get<std::string>()))
                FieldsOf(*info, component, out);
        }
    }
    if (auto it = object.find("overrides"); it != object.end() && it->is_object()) {
        for (auto o = it->begin(); o != it->end(); ++o) {
            const std::string& key = o.key();
            // The type follows the last colon, as in the loader's ApplyOverrides:
            // "Gun/Barrel:Weapon" gives "Weapon", and a key without a colon is the type name
            // itself.
            auto colon = key.rfind(':');
            std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
            if (const TypeInfo* info = TypeRegistry::Instance().Find(typeName))
                FieldsOf(*info, o.value(), out);
        }
    }
    if (auto it = object.find("children"); it != object.end() && it->is_array())
        for (const Json& child : *it) ObjectOf(child, out);
}

// Depth-first walk over the files; a file on the current chain seen again is a loop.
class LoopFinder {
public:
    explicit LoopFinder(AssetLibrary& library) : library_(library) {}

    // The number of files on the longest chain from `key` down, or throws DataError.
    size_t Visit(const std::string& key, const std::string& shown,
                 const std::vector<FileReference>& references) {
        chain_.push_back(shown);
        onChain_[key] = true;
        size_t height = 0;
        for (const FileReference& reference : references) {
            std::string next;
            Json parsed;
            try {
                next = library_.Resolve(reference.path).string();
            } catch (const DataError&) {
                // A path that does not resolve adds nothing to the height.
                continue;
            }
            // Tested before any stored height, so a file still on the chain counts as a loop even
            // if the library holds a height for it.
            if (auto it = onChain_.find(next); it != onChain_.end() && it->second)
                throw DataError("templates and assets refer to each other in a loop: " + Chain() + " -> " +
                                EscapeForMessage(reference.path, 120));
            size_t below;
            if (auto done = heights_.find(next); done != heights_.end()) {
                below = done->second;
            } else if (const size_t* checked = library_.CheckedHeight(next)) {
                below = *checked;
            } else {
                // The chain already includes the current file, so with 32 files on it the next
                // would be the 33rd.
                if (chain_.size() >= kMaxFileReferenceDepth)
                    throw DataError("templates refer to each other more than " +
                                    std::to_string(kMaxFileReferenceDepth) + " deep: " + Chain() + " -> ...");
                try {
                    parsed = ParseJson(ReadFileText(next), reference.path);
                } catch (const DataError&) {
                    continue;
                }
                // The paths are copied out as strings, so they stay valid when the parsed value is
                // moved into the library below.
                std::vector<FileReference> more;
                if (reference.kind == FileReference::Kind::Template)
                    more = parsed.is_object() && parsed.contains("root") ? ReferencesOfObject(parsed["root"])
                                                                         : std::vector<FileReference>{};
                else
                    more = ReferencesOfAsset(parsed);
                library_.KeepParsed(next, std::move(parsed));
                // The recursive call stands outside both try blocks; inside one, a loop found
                // deeper down would be swallowed as an unreadable file.
                below = Visit(next, reference.path, more);
            }
            height = std::max(height, below);
            // A stored height is used without walking that file again, so the total is checked
            // here: 30 files on the chain and a height of 3 below make 33, which is refused.
            if (chain_.size() + height > kMaxFileReferenceDepth)
                throw DataError("templates refer to each other more than " +
                                std::to_string(kMaxFileReferenceDepth) + " deep: " + Chain() + " -> " +
                                EscapeForMessage(reference.path, 120) + " -> ...");
        }
        // Leaving the chain lets two files share a third without a false loop. A file without
        // references gets height 1, and one that refers to it gets 2.
        chain_.pop_back();
        onChain_[key] = false;
        heights_[key] = height + 1;
        return height + 1;
    }

    // Hands the heights of the files checked to the library, once the whole walk found no loop.
    void RememberHeights() const {
        for (const auto& [file, height] : heights_) library_.RememberChecked(file, height);
    }

private:
    std::string Chain() const {
        std::string out;
        constexpr size_t kShown = 6;
        for (size_t i = 0; i < chain_.size(); ++i) {
            // With 20 files, numbers 0 to 5 and 14 to 19 are shown, with one "..." between them.
            if (chain_.size() > 2 * kShown && i >= kShown && i < chain_.size() - kShown) {
                if (i == kShown) out += " -> ...";
                continue;
            }
            out += (out.empty() ? "" : " -> ") + EscapeForMessage(chain_[i], 120);
        }
        return out;
    }

    AssetLibrary& library_;
    std::vector<std::string> chain_;
    // Keyed by resolved path, while chain_ keeps the paths as the files give them, for messages.
    std::unordered_map<std::string, bool> onChain_;
    std::unordered_map<std::string, size_t> heights_;
};

}  // namespace

std::vector<FileReference> ReferencesOfObject(const Json& object) {
    std::vector<FileReference> out;
    ObjectOf(object, out);
    return out;
}

std::vector<FileReference> ReferencesOfAsset(const Json& asset) {
    std::vector<FileReference> out;
    if (!asset.is_object()) return out;
    auto type = asset.find("type");
    if (type == asset.end() || !type->is_string()) return out;
    if (const TypeInfo* info = TypeRegistry::Instance().Find(type->get<std::string>()))
        FieldsOf(*info, asset, out);
    return out;
}

std::string FindReferenceLoop(AssetLibrary& library, const std::filesystem::path& file,
                              const std::string& shown, const Json& root) {
    try {
        LoopFinder finder(library);
        // Files are compared by the text of their paths, so `file` should be spelled as the
        // library resolves it; otherwise a loop through it shows up only one round later.
        finder.Visit(file.string(), shown, ReferencesOfObject(root));
        finder.RememberHeights();
    } catch (const DataError& e) {
        return e.what();
    }
    return {};
}

}  // namespace engine
