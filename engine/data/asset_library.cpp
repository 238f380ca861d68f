/*
 * Turns relative data paths into files on disk, and those files into shared templates and assets.
 * Both loaders look in their cache, normalise the path and look again, then resolve, parse, check
 * and store. Reading an asset's settings can call back into the library through a read context, so
 * one load may nest others; the set of paths in progress stops a cycle. Roots and mounts must be
 * added before the first load.
 */
#include "engine/data/asset_library.h"

#include <algorithm>
#include <unordered_set>

#include "engine/data/asset.h"
#include "engine/data/codec.h"
#include "engine/data/data_error.h"
#include "engine/data/file_references.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Assets may refer to other assets and templates, never to scene objects.
class AssetReadContext : public ReadContext {
public:
    AssetReadContext(AssetLibrary& library, std::string file) : library_(library), file_(std::move(file)) {}
    void DeferReference(const Json&, const TypeInfo&, std::function<void(Object*)>) override {
        throw DataError("a data asset cannot refer to scene objects");
    }
    // Re-enters the library while the outer asset is still being read, which is how a cycle of
    // assets reaches the check on loading_.
    std::shared_ptr<Asset> LoadAsset(const Json& value, const TypeInfo&) override {
        if (!value.is_string()) ThrowWrongKind("an asset path", value);
        return library_.LoadAsset(value.get<std::string>());
    }
    std::shared_ptr<const Template> LoadTemplate(const Json& value) override {
        if (!value.is_string()) ThrowWrongKind("a template path", value);
        return library_.LoadTemplate(value.get<std::string>());
    }

private:
    AssetLibrary& library_;
    std::string file_;
};
}  // namespace

// Links in the folder are resolved because Resolve compares it with the canonical path of a found
// file; otherwise files below a linked root would look outside it.
void AssetLibrary::AddRoot(const fs::path& folder) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(folder, ec);
    roots_.push_back(ec ? folder : canonical);
    ForgetFiles();  // a reference may now resolve to another file
}

std::vector<std::string> AssetLibrary::LoadedTemplatePaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, tmpl] : templates_) paths.push_back(path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Resolve compares `name` with the first part of a path alone, so a name such as "a/b" would never
// match.
void AssetLibrary::AddMount(const std::string& name, const fs::path& folder) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(folder, ec);
    mounts_.emplace_back(name, ec ? folder : canonical);
    ForgetFiles();
}

fs::path AssetLibrary::Resolve(const std::string& relativePath) const {
    // A stored path has passed the checks below, so a hit can skip them; failures are not stored
    // and are looked for again.
    if (auto known = resolved_.find(relativePath); known != resolved_.end()) return known->second;
    if (relativePath.empty()) throw DataError("an empty path");
    if (relativePath.find('\0') != std::string::npos) throw DataError("a path with a NUL character");
    fs::path p(relativePath);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        throw DataError("the path '" + EscapeForMessage(relativePath, 120) +
                        "' is absolute; data paths are relative to the assets folder");
    // Folding first makes one look at the front enough: "a/../b" becomes "b", while "a/../../b"
    // becomes "../b" and is refused.
    fs::path normal = p.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..")
        throw DataError("the path '" + EscapeForMessage(relativePath, 120) + "' leaves the assets folder");
    std::vector<std::pair<fs::path, fs::path>> candidates;  // (root, file)
    // With a mount "ui", "ui/x.json" gives folder/x.json here and root/ui/x.json from the loop
    // below, so a file missing from the mount can still come from a root.
    for (const auto& [name, folder] : mounts_)
        if (!normal.empty() && *normal.begin() == name)
            candidates.emplace_back(folder, folder / normal.lexically_relative(name));
    for (const fs::path& root : roots_) candidates.emplace_back(root, root / normal);
    for (const auto& [root, candidate] : candidates) {
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        // A link inside the folder must not lead out of it either.
        fs::path real = fs::canonical(candidate, ec);
        if (ec) continue;
        // For root /data/assets, a file that is really /data/other/x gives "../other/x" and is
        // refused. That ends the search instead of trying the next candidate.
        auto rel = real.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..")
            throw DataError("the path '" + EscapeForMessage(relativePath, 120) +
                            "' leads out of the assets folder");
        resolved_.emplace(relativePath, real);
        return real;
    }
    std::string searched;
    for (const auto& r : roots_) searched += (searched.empty() ? "" : ", ") + r.string();
    throw DataError("no file '" + EscapeForMessage(relativePath, 120) + "' below " +
                    (searched.empty() ? "any assets folder" : searched));
}

std::string ReadFileText(const fs::path& path) {
    std::string text;
    if (std::string problem = ReadRegularFile(path, text); !problem.empty())
        throw DataError(EscapeForMessage(path.string()) + ": cannot be read (" + problem + ")");
    return text;
}

// The kept copy is moved out and dropped, so it serves one load; `shown` only names the file in
// parse errors.
Json AssetLibrary::TakeParsed(const fs::path& file, const std::string& shown) {
    if (auto kept = parsed_.find(file.string()); kept != parsed_.end()) {
        Json parsed = std::move(kept->second);
        parsed_.erase(kept);
        return parsed;
    }
    return ParseJson(ReadFileText(file), shown);
}

TemplateRef AssetLibrary::LoadTemplate(const std::string& path) {
    // A path found as it is given is already normal (the cache holds normal paths only).
    if (auto given = templates_.find(path); given != templates_.end()) return given->second;
    const std::string relativePath = fs::path(path).lexically_normal().generic_string();
    auto cached = templates_.find(relativePath);
    if (cached != templates_.end()) return cached->second;
    fs::path file = Resolve(relativePath);
    Json parsed = TakeParsed(file, relativePath);
    if (!parsed.is_object() || !parsed.contains("root") || !parsed["root"].is_object())
        throw DataError(relativePath + ": a template file needs a \"root\" object");
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        if (it.key() != "root")
            throw DataError(relativePath + ": unknown key '" + EscapeForMessage(it.key(), 120) +
                            "' in a template file");
    // Must run while `parsed` still holds the root, which is moved away below, and before caching,
    // so a template that fails the check is not stored.
    if (std::string loop = FindReferenceLoop(*this, file, relativePath, parsed["root"]); !loop.empty())
        throw DataError(relativePath + ": " + loop);
    auto tmpl = std::make_shared<const Template>(relativePath, std::move(parsed["root"]));
    templates_[relativePath] = tmpl;
    return tmpl;
}

std::shared_ptr<Asset> AssetLibrary::LoadAsset(const std::string& path) {
    if (auto given = assets_.find(path); given != assets_.end()) return given->second;
    const std::string relativePath = fs::path(path).lexically_normal().generic_string();
    auto cached = assets_.find(relativePath);
    if (cached != assets_.end()) return cached->second;
    auto& loading = loading_;
    // If a.json refers to b.json and b.json to a.json, the second request for a.json finds it here
    // and throws instead of recursing without end.
    if (loading.count(relativePath)) throw DataError(relativePath + ": the asset refers to itself");
    fs::path file = Resolve(relativePath);
    Json parsed = TakeParsed(file, relativePath);
    if (!parsed.is_object() || !parsed.contains("type") || !parsed["type"].is_string())
        throw DataError(relativePath + ": an asset file needs a \"type\" name");
    std::string typeName = parsed["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type || !type->Is(Asset::StaticType()) || type->IsAbstract())
        throw DataError(relativePath + ": unknown asset type '" + EscapeForMessage(typeName, 120) + "'");
    auto asset = std::static_pointer_cast<Asset>(type->Create());
    asset->path_ = relativePath;
    parsed.erase("type");
    loading.insert(relativePath);
    try {
        AssetReadContext ctx(*this, relativePath);
        ReadFieldsInto(parsed, asset.get(), *type, ctx);
    } catch (const std::exception& e) {
        // Without this, a failed asset would be reported as referring to itself on the next try.
        loading.erase(relativePath);
        std::string what = e.what();
        // A message starting "b.json: " becomes "a.json: b.json: ...", while one that already
        // starts with this asset's path is left alone.
        throw DataError(what.rfind(relativePath, 0) == 0 ? what : relativePath + ": " + what);
    }
    loading.erase(relativePath);
    // Stored only once fully read, so a failed load leaves nothing in the cache.
    assets_[relativePath] = asset;
    return asset;
}

// Assets already handed out stay alive through their holders' pointers; loading the same path
// afterwards makes a separate object.
void AssetLibrary::ClearCaches() {
    templates_.clear();
    assets_.clear();
    ForgetFiles();
}

}  // namespace engine
