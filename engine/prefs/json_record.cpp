/*
 * Converts plain records to JSON text and back through their TypeInfo. Two private contexts stand
 * in for the scene and asset lookups that the field codec can ask for: writing turns such
 * references into null, and reading one throws. ReadRecordFromJsonText turns the exceptions it
 * catches into a false result with a message.
 */
#include "engine/prefs/json_record.h"

#include "engine/data/json_text.h"

namespace engine {

namespace {

// Each DataError thrown here ends the read and is caught in ReadRecordFromJsonText, where its text
// becomes the error.
class ValuesOnlyReadContext : public ReadContext {
public:
    void DeferReference(const Json&, const TypeInfo&, std::function<void(Object*)>) override {
        throw DataError("references cannot be read from a record's text");
    }
    std::shared_ptr<Asset> LoadAsset(const Json&, const TypeInfo&) override {
        throw DataError("assets cannot be read from a record's text");
    }
    std::shared_ptr<const Template> LoadTemplate(const Json&) override {
        throw DataError("templates cannot be read from a record's text");
    }
};

class ValuesOnlyWriteContext : public WriteContext {
public:
    Json Reference(const Object*) override { return nullptr; }
    Json AssetReference(const std::shared_ptr<Asset>&) override { return nullptr; }
    Json TemplateReference(const std::shared_ptr<const Template>&) override { return nullptr; }
};

}  // namespace

std::string RecordToJsonText(const void* record, const TypeInfo& type) {
    ValuesOnlyWriteContext ctx;
    // An indent of -1 keeps the text on one line; invalid UTF-8 is written as replacement
    // characters, where the default handler would throw.
    return WriteFieldsOf(record, type, ctx).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool ReadRecordFromJsonText(std::string_view text, void* record, const TypeInfo& type, std::string& error) {
    Json json;
    if (std::string problem; !TryParseJson(text, json, problem)) {
        error = "not valid JSON: " + problem;
        return false;
    }
    if (!json.is_object()) {
        error = "expected a JSON object, got " + JsonKindName(json);
        return false;
    }
    ValuesOnlyReadContext ctx;
    try {
        // A throw can come after some fields were already set in the record. FromJsonTextOverwrite
        // therefore passes a copy and assigns it back only on success.
        ReadFieldsInto(json, record, type, ctx, /*strict=*/false);
    } catch (const DataError& e) {
        error = e.what();
        return false;
    } catch (const Json::exception& e) {
        error = EscapeForMessage(e.what());
        return false;
    }
    return true;
}

}  // namespace engine
