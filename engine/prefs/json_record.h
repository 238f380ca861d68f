// The JSON record serialiser: plain records (ENGINE_RECORD) to JSON text and back.
//
// ToJsonText writes every field in declaration order, as one compact JSON object:
//   {"dataShareConsent":true,"countryCode":""}
// FromJsonTextOverwrite overwrites only the fields present in the text; the others keep their
// values, and names the record does not know are skipped. Text that is not a JSON object, or a
// field of the wrong kind, leaves the whole record unchanged and returns false with the reason.
// Records are values: fields that reference scene objects, assets or templates are written as
// null and cannot be read.
#pragma once

#include <string>
#include <string_view>

#include "engine/data/codec.h"

namespace engine {

std::string RecordToJsonText(const void* record, const TypeInfo& type);
// Reads into `record`, which the caller has set to the values to keep.
bool ReadRecordFromJsonText(std::string_view text, void* record, const TypeInfo& type, std::string& error);

template <RecordType T>
std::string ToJsonText(const T& record) {
    return RecordToJsonText(&record, T::StaticType());
}

template <RecordType T>
bool FromJsonTextOverwrite(std::string_view text, T& record, std::string* error = nullptr) {
    T updated = record;
    std::string why;
    if (!ReadRecordFromJsonText(text, &updated, T::StaticType(), why)) {
        if (error) *error = why;
        return false;
    }
    record = std::move(updated);
    return true;
}

}  // namespace engine
