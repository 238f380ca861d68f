/*
 * Copies an asset by writing its fields to JSON and reading that JSON into a newly created object
 * of the same registered type.
 */
#include "engine/data/asset.h"

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/data/loader_contexts.h"

namespace engine {

ENGINE_DEFINE_TYPE(Asset, "Asset") {}

std::shared_ptr<Asset> CloneAsset(const Asset& original) {
    auto copy = std::dynamic_pointer_cast<Asset>(original.GetType().Create());
    if (!copy) return nullptr;
    CopyWriteContext writer;
    Json fields = WriteFieldsOf(&original, original.GetType(), writer);
    CopyReadContext reader(writer);
    try {
        ReadFieldsInto(fields, copy.get(), original.GetType(), reader);
        // Reference fields are handed to the reader as callbacks, so they are settled here, after
        // the fields are read.
        reader.ResolveAll();
    } catch (const DataError& e) {
        log::Error("could not copy the asset '" + original.path() + "': " + e.what());
        return nullptr;
    }
    return copy;
}

}  // namespace engine
