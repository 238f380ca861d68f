// What a field reader or writer may ask of the file being read or the objects being copied.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/type_info.h"

namespace engine {

class Object;
class Asset;
class Template;

class ReadContext {
public:
    virtual ~ReadContext() = default;

    // Resolves a reference value ("#id", "#id/Child/Path", a copy's internal marker) once every object
    // of the file exists, and hands the target (or null for an explicit null) to `assign`. `value`
    // is a part of the data being read, which stays alive until the references are resolved.
    virtual void DeferReference(const Json& value, const TypeInfo& wanted,
                                std::function<void(Object*)> assign) = 0;
    // Loads (or finds in the cache) the data asset at a path below the assets root.
    virtual std::shared_ptr<Asset> LoadAsset(const Json& value, const TypeInfo& wanted) = 0;
    // Loads (or finds in the cache) the template at a path below the assets root.
    virtual std::shared_ptr<const Template> LoadTemplate(const Json& value) = 0;
};

class WriteContext {
public:
    virtual ~WriteContext() = default;

    virtual Json Reference(const Object* target) = 0;
    virtual Json AssetReference(const std::shared_ptr<Asset>& asset) = 0;
    virtual Json TemplateReference(const std::shared_ptr<const Template>& tmpl) = 0;
};

}  // namespace engine
