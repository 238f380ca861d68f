/*
 * Keeps texts and numbers in a sorted map and mirrors that map to one JSON file. The constructor
 * loads the file, or moves a bad one aside; from then on reads are answered from memory. Setters
 * and deletes change the map and call MarkChanged, and the dirty flag it sets makes ReadInput, a
 * pause or the destructor call Save. Save writes the whole map each time and clears the flag only
 * on success.
 */
#include "engine/prefs/preferences.h"

#include <climits>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/data/json_text.h"
#include "engine/prefs/atomic_file.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Texts that are not valid UTF-8 are written with replacement characters instead of failing.
std::string DumpText(const Json& json) {
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
}  // namespace

Preferences::Preferences(fs::path folder) {
    // An empty file_ marks a store that lives only in memory; Load and Save both test for it.
    if (!folder.empty()) file_ = folder / kFileName;
    Load();
}

Preferences::~Preferences() {
    if (dirty_) Save();
}

// --- Reading and writing values -------------------------------------------------------------

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string Preferences::GetString(std::string_view key, std::string fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return fallback;
    return std::get<std::string>(it->second);
}

double Preferences::GetNumber(std::string_view key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<double>(it->second)) return fallback;
    return std::get<double>(it->second);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<double>(it->second)) return fallback;
    // Converting a double outside int's range is undefined, so the limits are checked before the
    // cast. For example -2.7 gives -2, and 1e12 gives INT_MAX.
    double v = std::trunc(std::get<double>(it->second));
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

void Preferences::SetString(std::string_view key, std::string value) {
    auto it = values_.find(key);
    // Storing an equal value leaves the store clean and causes no write. The variant compares the
    // kind as well, so the text "1" over the number 1 is a change.
    if (it != values_.end() && it->second == Value(value)) return;
    values_.insert_or_assign(std::string(key), std::move(value));
    MarkChanged();
}

void Preferences::SetNumber(std::string_view key, double value) {
    if (!std::isfinite(value)) {
        log::Warning("preferences: refused to store " + std::to_string(value) + " under \"" +
                     EscapeForMessage(key) + "\" (not a finite number)");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == Value(value)) return;
    values_.insert_or_assign(std::string(key), value);
    MarkChanged();
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting a missing key changes nothing, so no write is scheduled.
    if (it == values_.end()) return;
    values_.erase(it);
    MarkChanged();
}

void Preferences::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    MarkChanged();
}

std::vector<std::string> Preferences::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

void Preferences::MarkChanged() {
    dirty_ = true;
    // New data earns a fresh automatic attempt even if the last write failed.
    autoSaveHeld_ = false;
}

// --- The file ---------------------------------------------------------------------------------

void Preferences::Load() {
    if (file_.empty()) return;
    std::error_code ec;
    // Done before the existence test, because a first write that was interrupted can leave a
    // temporary file without any target.
    RemoveStaleTempFiles(file_);
    if (!fs::exists(file_, ec)) return;
    std::string text;
    if (std::string problem = ReadRegularFile(file_, text); !problem.empty()) {
        KeepBadFile("it cannot be read (" + problem + ")");
        return;
    }
    Json json;
    if (std::string error; !TryParseJson(text, json, error)) {
        KeepBadFile("it is not valid JSON (" + error + ")");
        return;
    }
    if (!json.is_object()) {
        KeepBadFile("it is not a JSON object");
        return;
    }
    // Values are gathered apart and moved into values_ only when the whole file is good, so one
    // bad member means an empty store and not a half-loaded one. Loading does not set dirty_, so
    // opening a store does not cause a write.
    std::map<std::string, Value, std::less<>> read;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it->is_string())
            read[it.key()] = it->get<std::string>();
        else if (it->is_number())
            read[it.key()] = it->get<double>();
        else {
            KeepBadFile("the value of \"" + EscapeForMessage(it.key()) + "\" is neither a text nor a number");
            return;
        }
    }
    values_ = std::move(read);
}

void Preferences::KeepBadFile(const std::string& problem) {
    std::error_code ec;
    fs::path kept = file_.string() + ".bad";
    // Looks for an unused name so that earlier kept files survive: with ".bad" and ".bad.2"
    // present, the result is ".bad.3".
    for (int n = 2; fs::exists(kept, ec) && n < 1000; ++n)
        kept = file_.string() + ".bad." + std::to_string(n);
    fs::rename(file_, kept, ec);
    if (ec) {
        log::Warning("preferences: " + file_.string() + " was not loaded because " + problem +
                     "; it could not be moved aside (" + ec.message() + "); starting with empty preferences");
        return;
    }
    keptBadFile_ = kept;
    log::Warning("preferences: " + file_.string() + " was not loaded because " + problem + "; kept it as " +
                 kept.string() + " and started with empty preferences");
}

bool Preferences::Save() {
    // With no file there is nothing to write, so the changes count as saved.
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    Json json = Json::object();
    // Map keys are unique, so each member really is new to the object, and the file lists them in
    // sorted order.
    for (const auto& [key, value] : values_) {
        if (const auto* text = std::get_if<std::string>(&value))
            AppendNewMember(json, key, *text);
        else
            AppendNewMember(json, key, std::get<double>(value));
    }
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    std::string error =
        ec ? "cannot create the folder: " + ec.message() : WriteFileAtomically(file_, DumpText(json));
    if (!error.empty()) {
        log::Error("preferences: could not save " + file_.string() + " (" + error +
                   "); the previous file is kept");
        // Stops only the per-frame retry in ReadInput. dirty_ stays set, so an explicit Save, a
        // pause or the destructor still tries again.
        autoSaveHeld_ = true;
        return false;
    }
    dirty_ = false;
    return true;
}

// Several changes made between two calls are covered by a single write here.
void Preferences::ReadInput() {
    if (dirty_ && !autoSaveHeld_) Save();
}

void Preferences::OnApplicationPause(bool paused) {
    // Ignores autoSaveHeld_, since a paused application may not get another chance to write.
    if (paused && dirty_) Save();
}

}  // namespace engine
