#include "engine/data/asset_library.h"

#include <algorithm>

#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/data/asset.h"
#include "engine/data/codec.h"
#include "engine/data/data_error.h"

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

void AssetLibrary::AddRoot(const fs::path& folder) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(folder, ec);
    roots_.push_back(ec ? folder : canonical);
}

std::vector<std::string> AssetLibrary::LoadedTemplatePaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, tmpl] : templates_) paths.push_back(path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

void AssetLibrary::AddMount(const std::string& name, const fs::path& folder) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(folder, ec);
    mounts_.emplace_back(name, ec ? folder : canonical);
}

fs::path AssetLibrary::Resolve(const std::string& relativePath) const {
    if (relativePath.empty()) throw DataError("an empty path");
    if (relativePath.find('\0') != std::string::npos) throw DataError("a path with a NUL character");
    fs::path p(relativePath);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        throw DataError("the path '" + relativePath +
                        "' is absolute; data paths are relative to the assets folder");
    fs::path normal = p.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..")
        throw DataError("the path '" + relativePath + "' leaves the assets folder");
    std::vector<std::pair<fs::path, fs::path>> candidates;  // (root, file)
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
        auto rel = real.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..")
            throw DataError("the path '" + relativePath + "' leads out of the assets folder");
        return real;
    }
    std::string searched;
    for (const auto& r : roots_) searched += (searched.empty() ? "" : ", ") + r.string();
    throw DataError("no file '" + relativePath + "' below " +
                    (searched.empty() ? "any assets folder" : searched));
}

std::string ReadFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path.string() + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {
// Deeper nesting is refused before parsing: copying, printing and walking parsed values recurse.
constexpr size_t kMaxJsonNesting = 512;

// The byte offset at which `text` first nests deeper than the limit, or npos.
size_t FindTooDeepNesting(std::string_view text) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

void LineAndColumn(std::string_view text, size_t end, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    end = std::min(end, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}
}  // namespace

Json ParseJson(std::string_view text, const std::string& fileName) {
    if (size_t at = FindTooDeepNesting(text); at != std::string_view::npos) {
        size_t line, column;
        LineAndColumn(text, at, line, column);
        throw DataError(fileName + ": values nested more than " + std::to_string(kMaxJsonNesting) +
                        " deep at line " + std::to_string(line) + ", column " + std::to_string(column));
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        size_t line, column;
        LineAndColumn(text, static_cast<size_t>(e.byte > 0 ? e.byte - 1 : 0), line, column);
        std::string reason = e.what();
        auto pos = reason.find(": ", reason.find("column"));
        if (pos != std::string::npos) reason = reason.substr(pos + 2);
        // The parser quotes what it last read, which can be a whole unterminated text.
        if (reason.size() > 160) reason = reason.substr(0, 157) + "...";
        throw DataError(fileName + ": invalid JSON at line " + std::to_string(line) + ", column " +
                        std::to_string(column) + ": " + reason);
    }
}

TemplateRef AssetLibrary::LoadTemplate(const std::string& path) {
    const std::string relativePath = fs::path(path).lexically_normal().generic_string();
    auto cached = templates_.find(relativePath);
    if (cached != templates_.end()) return cached->second;
    fs::path file = Resolve(relativePath);
    Json parsed = ParseJson(ReadFileText(file), relativePath);
    if (!parsed.is_object() || !parsed.contains("root") || !parsed["root"].is_object())
        throw DataError(relativePath + ": a template file needs a \"root\" object");
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        if (it.key() != "root")
            throw DataError(relativePath + ": unknown key '" + it.key() + "' in a template file");
    auto tmpl = std::make_shared<const Template>(relativePath, std::move(parsed["root"]));
    templates_[relativePath] = tmpl;
    return tmpl;
}

std::shared_ptr<Asset> AssetLibrary::LoadAsset(const std::string& path) {
    const std::string relativePath = fs::path(path).lexically_normal().generic_string();
    auto cached = assets_.find(relativePath);
    if (cached != assets_.end()) return cached->second;
    auto& loading = loading_;
    if (loading.count(relativePath)) throw DataError(relativePath + ": the asset refers to itself");
    fs::path file = Resolve(relativePath);
    Json parsed = ParseJson(ReadFileText(file), relativePath);
    if (!parsed.is_object() || !parsed.contains("type") || !parsed["type"].is_string())
        throw DataError(relativePath + ": an asset file needs a \"type\" name");
    std::string typeName = parsed["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type || !type->Is(Asset::StaticType()) || type->IsAbstract())
        throw DataError(relativePath + ": unknown asset type '" + typeName + "'");
    auto asset = std::static_pointer_cast<Asset>(type->Create());
    asset->path_ = relativePath;
    parsed.erase("type");
    loading.insert(relativePath);
    try {
        AssetReadContext ctx(*this, relativePath);
        ReadFieldsInto(parsed, asset.get(), *type, ctx);
    } catch (const DataError& e) {
        loading.erase(relativePath);
        std::string what = e.what();
        throw DataError(what.rfind(relativePath, 0) == 0 ? what : relativePath + ": " + what);
    }
    loading.erase(relativePath);
    assets_[relativePath] = asset;
    return asset;
}

void AssetLibrary::ClearCaches() {
    templates_.clear();
    assets_.clear();
}

}  // namespace engine
