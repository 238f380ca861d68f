// Contexts for copying: a writer that turns references into markers and a reader for assets.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/data/data_error.h"
#include "engine/data/read_context.h"

namespace engine {

// Writes references to objects of the copied set as "#id" and everything else as markers that a
// reader of the same copy resolves to the very same outside object, asset or template.
class CopyWriteContext : public WriteContext {
public:
    // Gives an object of the copied set a local id.
    void AddInternal(const Object* object, std::string id) { internal_[object] = std::move(id); }

    Json Reference(const Object* target) override;
    Json AssetReference(const std::shared_ptr<Asset>& asset) override;
    Json TemplateReference(const std::shared_ptr<const Template>& tmpl) override;

    Object* External(size_t index) const {
        return index < external_.size() ? external_[index].get() : nullptr;
    }
    std::shared_ptr<Asset> ExternalAsset(size_t index) const {
        return index < assets_.size() ? assets_[index] : nullptr;
    }
    std::shared_ptr<const Template> ExternalTemplate(size_t index) const {
        return index < templates_.size() ? templates_[index] : nullptr;
    }

private:
    std::unordered_map<const Object*, std::string> internal_;
    std::vector<Ref<Object>> external_;
    std::vector<std::shared_ptr<Asset>> assets_;
    std::vector<std::shared_ptr<const Template>> templates_;
};

// Reads what a CopyWriteContext wrote, for data assets (which hold no scene references).
class CopyReadContext : public ReadContext {
public:
    explicit CopyReadContext(const CopyWriteContext& source) : source_(source) {}

    void DeferReference(const Json& value, const TypeInfo& wanted,
                        std::function<void(Object*)> assign) override;
    std::shared_ptr<Asset> LoadAsset(const Json& value, const TypeInfo& wanted) override;
    std::shared_ptr<const Template> LoadTemplate(const Json& value) override;
    void ResolveAll();

private:
    const CopyWriteContext& source_;
    std::vector<std::function<void()>> deferred_;
};

// Reads the index out of a {"$ext": n}-style marker; -1 when `value` is not that marker.
long MarkerIndex(const Json& value, const char* key);

}  // namespace engine
