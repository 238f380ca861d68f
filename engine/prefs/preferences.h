// The persistent key-value store: texts and numbers under string keys, kept in one JSON file,
// "preferences.json", in the data folder (see data_folder.h, or --data-dir).
//
// Changes are held in memory and written at the start of the next frame, when the application
// is paused and when the store is destroyed, or at once with Save(). Every write replaces the
// file atomically, so an interrupted or failed write leaves the previous file as it was.
// A file that cannot be read is moved aside ("preferences.json.bad", or ".bad.2" and so on when
// that exists) with a warning, and the store starts empty.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/subsystem.h"

namespace engine {

class Preferences : public Subsystem {
public:
    static constexpr const char* kFileName = "preferences.json";

    // A store kept in `folder` (created on the first write). An empty folder keeps it in memory.
    explicit Preferences(std::filesystem::path folder);
    ~Preferences() override;

    bool HasKey(std::string_view key) const;
    // The stored text, or `fallback` when the key is missing or holds a number.
    std::string GetString(std::string_view key, std::string fallback = "") const;
    // The stored number, or `fallback` when the key is missing or holds a text.
    double GetNumber(std::string_view key, double fallback = 0) const;
    // The stored number rounded toward zero and clamped to int, or `fallback`.
    int GetInt(std::string_view key, int fallback = 0) const;
    void SetString(std::string_view key, std::string value);
    // Refuses (with a warning) a number that is not finite, which the file could not hold.
    void SetNumber(std::string_view key, double value);
    void SetInt(std::string_view key, int value) { SetNumber(key, value); }
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::vector<std::string> Keys() const;

    // Writes pending changes now. False (with a logged error) when the file could not be written;
    // the changes stay pending and the previous file stays as it was.
    bool Save();
    bool HasUnsavedChanges() const { return dirty_; }
    // The file, or empty for a store kept in memory.
    const std::filesystem::path& filePath() const { return file_; }
    // Where an unreadable file was moved when this store was opened, or empty.
    const std::filesystem::path& keptBadFile() const { return keptBadFile_; }

    void ReadInput() override;
    void OnApplicationPause(bool paused) override;

private:
    using Value = std::variant<std::string, double>;

    void Load();
    void KeepBadFile(const std::string& problem);
    void MarkChanged();

    std::filesystem::path file_;
    std::filesystem::path keptBadFile_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // After a failed write the next automatic attempt waits for another change, so a full disk
    // does not log an error every frame.
    bool autoSaveHeld_ = false;
};

}  // namespace engine
