/*
 * Turns references met while copying into small JSON markers and back into the same targets. The
 * writer keeps outside targets in lists and emits their positions; the reader gets a position
 * through MarkerIndex and asks that same writer for the entry, so the writer must outlive the
 * reader. Assets and templates are returned at once, while object references wait for ResolveAll.
 */
#include "engine/data/loader_contexts.h"

#include "engine/core/object.h"

namespace engine {

long MarkerIndex(const Json& value, const char* key) {
    if (!value.is_object() || value.size() != 1) return -1;
    auto it = value.find(key);
    // Negative and fractional numbers fail this test too, so {"$ext": -2} gives -1 like any other
    // mismatch.
    if (it == value.end() || !it->is_number_unsigned()) return -1;
    return static_cast<long>(it->get<unsigned long>());
}

Json CopyWriteContext::Reference(const Object* target) {
    if (!target) return nullptr;
    auto it = internal_.find(target);
    if (it != internal_.end()) return "#" + it->second;
    external_.push_back(Ref<Object>(const_cast<Object*>(target)));
    // The first outside object gives {"$ext": 0}, the next {"$ext": 1}; a target written twice
    // takes two entries.
    return Json{{"$ext", external_.size() - 1}};
}

Json CopyWriteContext::AssetReference(const std::shared_ptr<Asset>& asset) {
    if (!asset) return nullptr;
    assets_.push_back(asset);
    return Json{{"$asset", assets_.size() - 1}};
}

Json CopyWriteContext::TemplateReference(const std::shared_ptr<const Template>& tmpl) {
    if (!tmpl) return nullptr;
    templates_.push_back(tmpl);
    return Json{{"$template", templates_.size() - 1}};
}

void CopyReadContext::DeferReference(const Json& value, const TypeInfo&,
                                     std::function<void(Object*)> assign) {
    long index = MarkerIndex(value, "$ext");
    // A "#id" string gives -1 as well, so references inside the copied set are refused here.
    if (index < 0) throw DataError("a data asset cannot refer to scene objects");
    Object* target = source_.External(static_cast<size_t>(index));
    deferred_.push_back([assign, target] { assign(target); });
}

std::shared_ptr<Asset> CopyReadContext::LoadAsset(const Json& value, const TypeInfo&) {
    long index = MarkerIndex(value, "$asset");
    if (index < 0) throw DataError("expected a copied asset reference");
    return source_.ExternalAsset(static_cast<size_t>(index));
}

std::shared_ptr<const Template> CopyReadContext::LoadTemplate(const Json& value) {
    long index = MarkerIndex(value, "$template");
    if (index < 0) throw DataError("expected a copied template reference");
    return source_.ExternalTemplate(static_cast<size_t>(index));
}

void CopyReadContext::ResolveAll() {
    for (auto& d : deferred_) d();
    deferred_.clear();
}

}  // namespace engine
