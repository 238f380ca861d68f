/*
 * Turns JSON scenes, templates and live objects into hierarchies of game objects. A build has two
 * phases: objects and components are created first while references are queued, then the queue is
 * resolved through the ids of the file each reference stands in. An error stops the build at once,
 * gains the file, object path, component and field it arose at, and makes every object created so
 * far be discarded, so a caller gets either complete roots or one error line. Copying writes the
 * original as JSON and reads it back through the same code, with markers for things outside it.
 */
#include "engine/data/loader.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/data/asset.h"
#include "engine/data/asset_library.h"
#include "engine/data/codec.h"
#include "engine/data/file_references.h"
#include "engine/data/loader_contexts.h"

namespace engine {

namespace {

// Deeper hierarchies are refused as data errors; real scenes stay far below.
constexpr int kMaxDepth = 100;

// An error that already names its file, object and field.
class LocatedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The keys of an object, found in one pass over them: looking each up by name would scan the
// object's keys once per name.
struct ObjectKeys {
    // Null means that the key is absent. Otherwise the pointer leads into the object given to
    // KeysOf, which must stay alive and unchanged while the result is used.
    const Json* id = nullptr;
    const Json* name = nullptr;
    const Json* layer = nullptr;
    const Json* active = nullptr;
    const Json* transform = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    const Json* templatePath = nullptr;
    const Json* overrides = nullptr;
    // The first key that an object, or a use of a template, may not have.
    const std::string* notForObject = nullptr;
    const std::string* notForTemplateUse = nullptr;
};

// Needs a JSON object, as iterator keys exist for nothing else; BuildObject checks that first.
// Sorts each key by whether a plain object and a template use may have it, but reports nothing,
// since which of the two applies is known only after the pass.
ObjectKeys KeysOf(const Json& j) {
    ObjectKeys keys;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const std::string_view k = key;
        const Json* value = &it.value();
        // Both start true, so the shared keys need no flags of their own. "components" clears the
        // second, "template" and "overrides" the first, and an unknown key both.
        bool forObject = true, forTemplateUse = true;
        if (k == "id")
            keys.id = value;
        else if (k == "name")
            keys.name = value;
        else if (k == "layer")
            keys.layer = value;
        else if (k == "active")
            keys.active = value;
        else if (k == "transform")
            keys.transform = value;
        else if (k == "children")
            keys.children = value;
        else if (k == "components")
            keys.components = value, forTemplateUse = false;
        else if (k == "template")
            keys.templatePath = value, forObject = false;
        else if (k == "overrides")
            keys.overrides = value, forObject = false;
        else
            forObject = forTemplateUse = false;
        // Only the first offending key is kept, so the message names the one nearest the top of
        // the object. With "template" present this field is set too, but BuildObject then looks at
        // the other one.
        if (!forObject && !keys.notForObject) keys.notForObject = &key;
        if (!forTemplateUse && !keys.notForTemplateUse) keys.notForTemplateUse = &key;
    }
    return keys;
}
// The keys of a component (or of an override) that are not settings of its type.
bool IsComponentKey(std::string_view key) {
    // ReadComponents handles these three itself, so they must be skipped when the rest are looked
    // up as fields.
    return key == "type" || key == "id" || key == "enabled";
}
// Narrower than for a component: "type" and "id" in an override are looked up as fields, and
// refused when the type has none of that name.
bool IsOverrideKey(std::string_view key) {
    return key == "enabled";
}

// An error line with what the file put in it escaped, so that it stays one line.
std::string OneLine(const std::string& line) {
    // The limit is far above that of Quote, as a line may hold a whole path and several quoted
    // texts.
    return EscapeForMessage(line, 4000);
}

// A text from the file, as it is shown between quotes in an error line.
std::string Quote(const std::string& text) {
    return EscapeForMessage(text, 120);
}

}  // namespace

// Builds objects from JSON: one scope of local ids per file (a scene, or each use of a template).
class SceneBuilder::Impl : public ReadContext {
    struct Scope;

public:
    Impl(World& world, Scene& scene, const CopyWriteContext* copySource)
        : world_(world), scene_(scene), copySource_(copySource) {}

    // `file` outlives the build (a template's path, or the caller's name for the file).
    void PushFile(const std::string& file) {
        // Each call makes a new scope, even for a template already in use, so two uses of one
        // template can hold the same ids without clashing.
        scopes_.push_back(std::make_unique<Scope>());
        scopes_.back()->file = &file;
        scopeStack_.push_back(scopes_.back().get());
    }
    // Takes the scope off the stack but keeps it in scopes_, because queued references still look
    // up their ids there in ResolveAll.
    void PopFile() { scopeStack_.pop_back(); }

    GameObject* BuildObject(const Json& j, Transform* parent, int depth);
    // Entry for a build whose outermost file is a template. Its path goes into includes_ first, so
    // that a nested use of the same template is seen as a loop.
    GameObject* BuildTemplateRoot(const Template& tmpl, Transform* parent) {
        includes_.push_back(&tmpl.path());
        GameObject* root = BuildObject(tmpl.root(), parent, 0);
        includes_.pop_back();
        return root;
    }
    void ResolveAll();
    void Discard() { SceneBuilder::DiscardStaged(world_, created_); }

    // ReadContext
    void DeferReference(const Json& value, const TypeInfo& wanted,
                        std::function<void(Object*)> assign) override {
        // The form is checked now, so that a list names the item; the target once all exist.
        bool marker = copySource_ && MarkerIndex(value, "$ext") >= 0;
        if (!marker && !value.is_string()) ThrowWrongKind("a reference \"#id\"", value);
        if (!marker &&
            (value.get_ref<const std::string&>().size() < 2 || value.get_ref<const std::string&>()[0] != '#'))
            throw DataError("expected a reference \"#id\" or \"#id/Child/Path\", got " + ShortDump(value));
        // `value` is part of the data being built, which outlives the build.
        deferred_.push_back({&value, &wanted, std::move(assign), Here(), readingComponent_});
    }
    // During a copy the asset is taken from the writer by its index instead of being looked up by
    // path. A value without a marker falls through to the path lookup, also while copying.
    std::shared_ptr<Asset> LoadAsset(const Json& value, const TypeInfo&) override {
        if (copySource_) {
            long index = MarkerIndex(value, "$asset");
            if (index >= 0) return copySource_->ExternalAsset(static_cast<size_t>(index));
        }
        if (!value.is_string()) ThrowWrongKind("an asset path", value);
        return world_.assets().LoadAsset(value.get_ref<const std::string&>());
    }
    std::shared_ptr<const Template> LoadTemplate(const Json& value) override {
        if (copySource_) {
            long index = MarkerIndex(value, "$template");
            if (index >= 0) return copySource_->ExternalTemplate(static_cast<size_t>(index));
        }
        if (!value.is_string()) ThrowWrongKind("a template path", value);
        return world_.assets().LoadTemplate(value.get_ref<const std::string&>());
    }

    // Where the builder is: enough to write the location line of an error later. Every reference
    // keeps one, and most never need the text, so it is written only when asked for.
    struct Site {
        Scope* scope;
        // An index rather than a pointer, because pathNodes_ may move its elements as it grows.
        int node;  // innermost object of the path, or -1
        const std::string* component;
        const FieldInfo* field;
    };
    // Cheap enough to take for each reference: it copies three pointers and an index and builds no
    // text.
    Site Here() const {
        return {scopeStack_.empty() ? nullptr : scopeStack_.back(), pathAt_, component_, readingField_};
    }
    std::string Where() const { return Where(Here()); }
    // Walks from the innermost object up through the parents, then reverses the names. It relies
    // on path nodes, scopes and type names outliving the build step that made them, since
    // ResolveAll asks for sites long after reading has moved on.
    std::string Where(const Site& site) const {
        // Very deep paths keep their first and last names, so the line stays readable.
        constexpr size_t kShown = 4;
        std::vector<const std::string*> names;
        for (int node = site.node; node >= 0; node = pathNodes_[static_cast<size_t>(node)].parent)
            names.push_back(pathNodes_[static_cast<size_t>(node)].name);
        std::reverse(names.begin(), names.end());
        std::string path;
        for (size_t i = 0; i < names.size(); ++i) {
            // With 10 names, indexes 4 and 5 are left out and the path reads a/b/c/d/.../g/h/i/j.
            // Up to 8 names are shown in full.
            if (names.size() > 2 * kShown && i >= kShown && i < names.size() - kShown) {
                if (i == kShown) path += "/...";
                continue;
            }
            if (!path.empty()) path += '/';
            path += Quote(*names[i]);
        }
        std::string out = site.scope ? *site.scope->file : std::string("<data>");
        if (!path.empty()) out.append(": object '").append(path).append("'");
        if (site.component) out.append(", component '").append(Quote(*site.component)).append("'");
        if (site.field) out.append(", field '").append(site.field->name).append("'");
        return out;
    }
    // Uses the builder's current position, so it fits errors found while reading. Errors about
    // queued references must pass their stored site to Where instead.
    [[noreturn]] void Fail(const std::string& message) const { throw LocatedError(Where() + ": " + message); }

private:
    // Together with equal_to<> this lets ResolveAll look up an id by string_view, without making a
    // string for each reference.
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct Scope {
        const std::string* file;
        // Objects and components share this one map, so an id must be unique among both within a
        // file.
        std::unordered_map<std::string, Object*, StringHash, std::equal_to<>> ids;
    };
    struct Deferred {
        // Points into the JSON being built from, which therefore must stay alive until ResolveAll
        // is done; used_ sees to that for nested templates.
        const Json* value;
        const TypeInfo* wanted;
        std::function<void(Object*)> assign;
        Site site;
        // The setting whose value holds the reference (with site.field); an override of it drops
        // the reference.
        const Component* component;
    };
    // The objects of the path being built, innermost last; each names its parent.
    struct PathNode {
        // Index into pathNodes_, or -1 for the outermost object of a file.
        int parent;
        const std::string* name;
    };

    void RegisterId(const Json& j, Object* object) {
        auto it = j.find("id");
        if (it != j.end()) RegisterId(&*it, object);
    }
    // Null means no "id" was given, which is allowed; such an object simply cannot be named by a
    // reference.
    void RegisterId(const Json* it, Object* object) {
        if (!it) return;
        if (!it->is_string() || it->get_ref<const std::string&>().empty())
            Fail("'id' must be a non-empty text");
        const std::string& id = it->get_ref<const std::string&>();
        // emplace leaves an existing entry alone and returns false, which is how a duplicate
        // shows. The scope on top of the stack decides where the id is known, so callers must have
        // the right file pushed.
        if (!scopeStack_.back()->ids.emplace(id, object).second)
            Fail("the id '" + Quote(id) + "' is used twice");
    }
    void ReadObjectSettings(const ObjectKeys& j, GameObject* go);
    void ReadComponents(const Json& list, GameObject* go);
    void ApplyOverrides(const Json& overrides, GameObject* root);
    void ReadFieldsSkipping(const Json& j, Component* c, bool (*skip)(std::string_view),
                            bool overriding = false);
    Object* Adapt(Object* found, const TypeInfo& wanted, const std::string& shown, const Site& site);

    World& world_;
    Scene& scene_;
    const CopyWriteContext* copySource_;
    // Owns every scope until the builder is gone. Held through unique_ptr so that the addresses
    // kept in scopeStack_ and in sites stay valid when the vector grows.
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<Scope*> scopeStack_;
    // Paths of the templates being built at this moment, outermost first; a template whose path is
    // already here includes itself.
    std::vector<const std::string*> includes_;
    // Templates used by the build: the data that deferred references point into stays alive.
    std::vector<TemplateRef> used_;
    // Only appended to during a build: leaving an object moves pathAt_ back to its parent but
    // keeps the node, because sites refer to it by index.
    std::vector<PathNode> pathNodes_;
    int pathAt_ = -1;
    // The type name of the component being read, as the file gives it.
    const std::string* component_ = nullptr;
    // Type names cut out of override keys, kept for the sites that name them.
    std::deque<std::string> overrideTypeNames_;
    // This and readingField_ are set only around the reading of one field. When that reading
    // throws they stay set, so the error line still names the field.
    const Component* readingComponent_ = nullptr;
    const FieldInfo* readingField_ = nullptr;
    std::vector<Deferred> deferred_;

public:
    // Every object made by this build, including those inside templates, in the order of creation.
    // Discard works from this list.
    std::vector<GameObject*> created_;
};

// Applies just the keys that are present. For a template use this runs on the finished root, so
// whatever the use leaves out keeps the template's value.
void SceneBuilder::Impl::ReadObjectSettings(const ObjectKeys& j, GameObject* go) {
    if (const Json* it = j.name) {
        if (!it->is_string()) Fail("'name' must be a text");
        // The object's path already holds this name.
        go->SetName(it->get<std::string>());
    }
    if (const Json* it = j.layer) {
        // 3.0 is refused because it is not an integer in JSON terms. An unsigned value too big for
        // long long turns negative in the conversion and so fails the first test as well.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 31)
            Fail("'layer' must be a whole number from 0 to 31, got " + ShortDump(*it));
        go->SetLayer(it->get<int>());
    }
    if (const Json* it = j.active) {
        if (!it->is_boolean()) Fail("'active' must be true or false");
        // Sets the flag alone. The state that depends on parents is refreshed once from the root,
        // after the whole hierarchy exists.
        go->activeSelf_ = it->get<bool>();
    }
    if (const Json* it = j.transform) {
        if (!it->is_object()) Fail("'transform' must be an object");
        Transform& t = go->transform();
        for (auto f = it->begin(); f != it->end(); ++f) {
            try {
                if (f.key() == "position") {
                    Vec3 p;
                    Codec<Vec3>::Read(f.value(), p, *this);
                    t.SetLocalPosition(p);
                } else if (f.key() == "rotation") {
                    Quat r;
                    Codec<Quat>::Read(f.value(), r, *this);
                    t.SetLocalRotation(r);
                } else if (f.key() == "scale") {
                    Vec3 s;
                    Codec<Vec3>::Read(f.value(), s, *this);
                    t.SetLocalScale(s);
                } else {
                    // Thrown inside the try block, but LocatedError is not a DataError, so the
                    // handler below does not catch it and the location is not added twice.
                    Fail("unknown transform field '" + Quote(f.key()) +
                         "' (known: position, rotation, scale)");
                }
            } catch (const DataError& e) {
                Fail("transform field '" + Quote(f.key()) + "': " + e.what());
            }
        }
    }
}

// Reads each key that `skip` does not claim through the reader of the field with that name.
// References in the values are not assigned here: they reach DeferReference, which tags them with
// the component and field set below.
void SceneBuilder::Impl::ReadFieldsSkipping(const Json& j, Component* c, bool (*skip)(std::string_view),
                                            bool overriding) {
    const TypeInfo& type = c->GetType();
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (skip(it.key())) continue;
        const FieldInfo* field = type.FindField(it.key());
        if (!field) {
            std::string known;
            for (const FieldInfo* f : type.AllFields()) known += (known.empty() ? "" : ", ") + f->name;
            Fail("unknown field '" + Quote(it.key()) + "'" +
                 (known.empty() ? " (this type has no settings)" : " (known: " + known + ")"));
        }
        // Reading a setting again replaces its whole value, and with it the storage that earlier
        // references of that setting were to be written into.
        if (overriding)
            std::erase_if(deferred_, [c, field](const Deferred& d) {
                return d.component == c && d.site.field == field;
            });
        readingComponent_ = c;
        readingField_ = field;
        try {
            // The reader gets this builder as its context, so nested values come back through
            // DeferReference, LoadAsset or LoadTemplate.
            field->read(it.value(), c, *this);
        } catch (const LocatedError&) {
            // Already carries its place; passing it to Fail would put a second location in front.
            throw;
        } catch (const DataError& e) {
            Fail(e.what());
        } catch (const Json::exception& e) {
            Fail(Quote(e.what()));
        }
        readingComponent_ = nullptr;
        readingField_ = nullptr;
    }
}

void SceneBuilder::Impl::ReadComponents(const Json& list, GameObject* go) {
    if (!list.is_array()) Fail("'components' must be a list");
    for (const Json& cj : list) {
        if (!cj.is_object()) Fail("each component must be an object with a \"type\"");
        auto typeIt = cj.find("type");
        if (typeIt == cj.end() || !typeIt->is_string()) Fail("a component without a \"type\" name");
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        // The registry may know types that are not components, so finding the name is not enough.
        if (!type || !type->Is(Component::StaticType()))
            Fail("unknown component type '" + Quote(typeName) + "'");
        if (type->IsAbstract())
            Fail("the component type '" + typeName + "' cannot be placed (it is abstract)");
        // Each object has its Transform from the start, as ReadObjectSettings relies on.
        if (type == &Transform::StaticType())
            Fail("the Transform is given with \"transform\", not as a component");
        Component* c = go->AddComponent(*type);
        if (!c) Fail("could not create a '" + typeName + "'");
        // Set before the id is read, so that errors about the id or the settings name this
        // component. The name lies in the JSON, which outlives the sites that point to it.
        component_ = &typeName;
        RegisterId(cj, c);
        if (auto it = cj.find("enabled"); it != cj.end()) {
            if (!it->is_boolean()) Fail("'enabled' must be true or false");
            c->enabled_ = it->get<bool>();
        }
        ReadFieldsSkipping(cj, c, IsComponentKey);
        component_ = nullptr;
    }
}

// Changes components of a finished template use. It runs after the template's scope is popped, so
// a "#id" inside an override is looked up in the file that uses the template, not in the template.
void SceneBuilder::Impl::ApplyOverrides(const Json& overrides, GameObject* root) {
    if (!overrides.is_object()) Fail("'overrides' must be an object of \"[Child/Path:]Type\": {settings}");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        std::string key = it.key();
        const std::string shownKey = Quote(key);
        std::string path, typeName = key;
        // Split at the last colon, so child names may contain colons: "Arm:Left/Hand:Light" gives
        // the path "Arm:Left/Hand" and the type "Light". A key without a colon, like "Light",
        // means the root itself.
        if (auto colon = key.rfind(':'); colon != std::string::npos) {
            path = key.substr(0, colon);
            typeName = key.substr(colon + 1);
        }
        Transform* target = path.empty() ? &root->transform() : root->transform().Find(path);
        if (!target) Fail("override '" + shownKey + "': the template has no child '" + Quote(path) + "'");
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type) Fail("override '" + shownKey + "': unknown component type '" + Quote(typeName) + "'");
        Component* c = target->gameObject().GetComponent(*type);
        if (!c) Fail("override '" + shownKey + "': the object has no " + Quote(typeName));
        if (!it.value().is_object()) Fail("override '" + shownKey + "' must be an object of settings");
        // typeName is gone after this round, while queued references keep a pointer to the name. A
        // deque does not move its elements when it grows at the end.
        component_ = &overrideTypeNames_.emplace_back(typeName);
        if (auto e = it.value().find("enabled"); e != it.value().end()) {
            if (!e->is_boolean()) Fail("'enabled' must be true or false");
            c->enabled_ = e->get<bool>();
        }
        ReadFieldsSkipping(it.value(), c, IsOverrideKey, true);
        component_ = nullptr;
    }
}

// Builds one object and, by recursion, everything below it; a use of a template yields the
// template's root instead of an object of its own. On a throw pathAt_ and the stacks are left as
// they are, which lets the callers ask Where() for the place of the failure.
GameObject* SceneBuilder::Impl::BuildObject(const Json& j, Transform* parent, int depth) {
    // Roots have depth 0, so depth 100 still passes and 101 fails. Entering a template also adds
    // one, so nested templates are bounded along with children.
    if (depth > kMaxDepth) Fail("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
    if (!j.is_object()) Fail("an object must be a JSON object");
    const ObjectKeys keys = KeysOf(j);
    static const std::string kUnnamed = "GameObject";
    // Done before any key is checked, so that errors about this object already name it. A "name"
    // of the wrong kind shows as "GameObject" here and is refused in ReadObjectSettings.
    pathNodes_.push_back({pathAt_, keys.name && keys.name->is_string()
                                       ? &keys.name->get_ref<const std::string&>()
                                       : &kUnnamed});
    pathAt_ = static_cast<int>(pathNodes_.size()) - 1;

    if (const Json* tmplIt = keys.templatePath) {
        if (keys.notForTemplateUse)
            Fail("unknown key '" + Quote(*keys.notForTemplateUse) + "' in a use of a template");
        if (!tmplIt->is_string()) Fail("'template' must be a path");
        TemplateRef tmpl;
        try {
            tmpl = world_.assets().LoadTemplate(tmplIt->get_ref<const std::string&>());
        } catch (const DataError& e) {
            Fail(e.what());
        }
        // Compares with the templates still open, not with those used earlier, so using one
        // template many times side by side is fine. If a uses b and b uses a, the message shows a
        // -> b -> a.
        if (std::find_if(includes_.begin(), includes_.end(),
                         [&](const std::string* i) { return *i == tmpl->path(); }) != includes_.end()) {
            std::string chain;
            for (const std::string* i : includes_) chain += *i + " -> ";
            Fail("the template '" + tmpl->path() + "' includes itself: " + chain + tmpl->path());
        }
        // Must happen before the template is read: queued references point into its JSON, and the
        // scope points to its path.
        used_.push_back(tmpl);
        includes_.push_back(&tmpl->path());
        PushFile(tmpl->path());
        // The template's objects are named from its own root.
        const int usePath = pathAt_;
        pathAt_ = -1;
        // The template's root takes the place of this object, so it gets this object's parent
        // directly.
        GameObject* root = BuildObject(tmpl->root(), parent, depth + 1);
        pathAt_ = usePath;
        PopFile();
        includes_.pop_back();
        // From here on the using file's scope is on top again. The root can thus have one id
        // inside the template and another in the file that uses it.
        ReadObjectSettings(keys, root);
        RegisterId(keys.id, root);
        // Applied before the children below are added, so override paths can reach only what the
        // template itself brought.
        if (const Json* o = keys.overrides) ApplyOverrides(*o, root);
        if (const Json* c = keys.children) {
            if (!c->is_array()) Fail("'children' must be a list");
            for (const Json& child : *c) BuildObject(child, &root->transform(), depth + 1);
        }
        pathAt_ = pathNodes_[static_cast<size_t>(pathAt_)].parent;
        return root;
    }

    if (keys.notForObject) Fail("unknown key '" + Quote(*keys.notForObject) + "' in an object");
    GameObject* go = scene_.NewObject("GameObject", true);
    // Recorded at once, so that a failure in any later step still finds the object to discard.
    created_.push_back(go);
    if (parent) go->transform().SetParent(parent, false);
    ReadObjectSettings(keys, go);
    RegisterId(keys.id, go);
    if (const Json* c = keys.components) ReadComponents(*c, go);
    if (const Json* c = keys.children) {
        if (!c->is_array()) Fail("'children' must be a list");
        for (const Json& child : *c) BuildObject(child, &go->transform(), depth + 1);
    }
    pathAt_ = pathNodes_[static_cast<size_t>(pathAt_)].parent;
    return go;
}

// Lets a reference name an object where a component is wanted, and the other way round. If "#lamp"
// is an object and the field wants a Light, the object's Light is returned; if the field wants a
// GameObject and the id is a component's, its owner is. No match is an error, not null.
Object* SceneBuilder::Impl::Adapt(Object* found, const TypeInfo& wanted, const std::string& shown,
                                  const Site& site) {
    if (found->GetType().Is(wanted)) return found;
    GameObject* go = Cast<GameObject>(found);
    if (!go)
        if (auto* c = Cast<Component>(found)) go = &c->gameObject();
    if (go) {
        if (wanted.Is(GameObject::StaticType()) || &wanted == &Object::StaticType()) return go;
        if (wanted.Is(Component::StaticType()))
            if (Component* c = go->GetComponent(wanted)) return c;
    }
    throw LocatedError(Where(site) + ": the reference \"" + Quote(shown) + "\" has no " + wanted.Name());
}

// Runs after everything is built, so references may point forward, to parents or into children.
// The first one that fails throws, with earlier ones already assigned; Finish then discards the
// objects.
void SceneBuilder::Impl::ResolveAll() {
    for (auto& d : deferred_) {
        Object* target = nullptr;
        const Json& value = *d.value;
        if (value.is_string()) {
            const std::string& s = value.get_ref<const std::string&>();
            if (s.size() < 2 || s[0] != '#')
                throw LocatedError(Where(d.site) + ": expected a reference \"#id\", got \"" + Quote(s) +
                                   "\"");
            // The first slash ends the id: "#door/Hinge/Bolt" gives the id "door" and the path
            // "Hinge/Bolt". "#door/" leaves the path empty and means the door itself.
            std::string_view id = std::string_view(s).substr(1), path;
            if (auto slash = id.find('/'); slash != std::string_view::npos) {
                path = id.substr(slash + 1);
                id = id.substr(0, slash);
            }
            // Searches the scope the reference was written in, not the current one, so the ids of
            // a template and of its user stay apart.
            auto it = d.site.scope->ids.find(id);
            if (it == d.site.scope->ids.end())
                throw LocatedError(Where(d.site) + ": no object or component has the id '" +
                                   Quote(std::string(id)) + "'");
            target = it->second;
            if (!path.empty()) {
                GameObject* go = Cast<GameObject>(target);
                if (!go)
                    if (auto* c = Cast<Component>(target)) go = &c->gameObject();
                Transform* t = go ? go->transform().Find(path) : nullptr;
                if (!t)
                    throw LocatedError(Where(d.site) + ": '" + Quote(std::string(id)) + "' has no child '" +
                                       Quote(std::string(path)) + "'");
                target = &t->gameObject();
            }
            target = Adapt(target, *d.wanted, s, d.site);
        } else if (long index = copySource_ ? MarkerIndex(value, "$ext") : -1; index >= 0) {
            // The target lies outside the copied hierarchy, so the copy refers to the same object
            // as the original. It is assigned as it is, without Adapt.
            target = copySource_->External(static_cast<size_t>(index));
        } else {
            throw LocatedError(Where(d.site) + ": expected a reference \"#id\", got " + JsonKindName(value));
        }
        d.assign(target);
    }
    deferred_.clear();
}

namespace {

LoadResult Failed(const std::string& error) {
    return LoadResult{{}, OneLine(error)};
}

// Writes a live hierarchy as data, with local ids for everything inside it.
Json WriteCopy(const GameObject& root, CopyWriteContext& ctx) {
    std::vector<const GameObject*> all;
    std::function<void(const GameObject&)> collect = [&](const GameObject& o) {
        all.push_back(&o);
        for (Transform* c : o.transform().children()) collect(c->gameObject());
    };
    collect(root);
    size_t n = 0;
    for (const GameObject* o : all) {
        // Objects and components draw on one counter: a root with two components besides its
        // Transform gives o0, c1 and c2, and the next object is o3.
        std::string id = "o" + std::to_string(n++);
        ctx.AddInternal(o, id);
        // The Transform shares its object's id, as it is not written as a component. When a field
        // wants a Transform, Adapt gets from the object back to it.
        ctx.AddInternal(&o->transform(), id);
        for (const auto& c : o->components())
            if (c.get() != &o->transform()) ctx.AddInternal(c.get(), "c" + std::to_string(n++));
    }
    std::function<Json(const GameObject&)> write = [&](const GameObject& o) {
        Json j = Json::object();
        // Reference gives the form "#o0"; the "#" is cut off because an "id" is stored without it.
        j["id"] = ctx.Reference(&o).get<std::string>().substr(1);
        j["name"] = o.name();
        j["layer"] = o.layer();
        j["active"] = o.activeSelf();
        const Transform& t = o.transform();
        Quat r = t.localRotation();
        j["transform"] = {{"position", {t.localPosition().x, t.localPosition().y, t.localPosition().z}},
                          {"rotation", {r.x, r.y, r.z, r.w}},
                          {"scale", {t.localScale().x, t.localScale().y, t.localScale().z}}};
        Json comps = Json::array();
        for (const auto& c : o.components()) {
            if (c.get() == &t) continue;
            Json cj = Json::object();
            cj["type"] = c->GetType().Name();
            cj["id"] = ctx.Reference(c.get()).get<std::string>().substr(1);
            cj["enabled"] = c->IsEnabled();
            Json fields = WriteFieldsOf(c.get(), c->GetType(), ctx);
            // Settings are put beside "type", "id" and "enabled", the flat form that
            // ReadComponents expects.
            for (auto it = fields.begin(); it != fields.end(); ++it) cj[it.key()] = it.value();
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
        Json children = Json::array();
        for (Transform* c : t.children()) children.push_back(write(c->gameObject()));
        j["children"] = std::move(children);
        return j;
    };
    return write(root);
}

// Last step of every build. The roots are handed over only once all references are resolved;
// otherwise the result has no roots, just the error.
LoadResult Finish(SceneBuilder::Impl& b, std::vector<GameObject*> roots) {
    LoadResult result;
    try {
        b.ResolveAll();
        result.roots = std::move(roots);
    } catch (const LocatedError& e) {
        result.error = OneLine(e.what());
        b.Discard();
    }
    return result;
}

}  // namespace

LoadResult SceneBuilder::BuildScene(std::string_view text, const std::string& fileName, Scene& scene) {
    Json parsed;
    try {
        parsed = ParseJson(text, fileName);
    } catch (const DataError& e) {
        return Failed(e.what());
    }
    // `parsed` lives until this call returns, which covers the resolving of references that point
    // into it.
    return BuildSceneJson(parsed, fileName, scene);
}

LoadResult SceneBuilder::BuildSceneJson(const Json& file, const std::string& fileName, Scene& scene) {
    SceneBuilder::Impl b(world_, scene, nullptr);
    b.PushFile(fileName);
    std::vector<GameObject*> roots;
    try {
        if (!file.is_object()) b.Fail("a scene file must be a JSON object with an \"objects\" list");
        for (auto it = file.begin(); it != file.end(); ++it)
            if (it.key() != "objects")
                b.Fail("unknown key '" + Quote(it.key()) + "' in a scene file (expected \"objects\")");
        auto objects = file.find("objects");
        if (objects == file.end() || !objects->is_array()) b.Fail("a scene file needs an \"objects\" list");
        // Roots are built in file order, all in the one scope pushed above, so they can refer to
        // each other by id.
        for (const Json& j : *objects) roots.push_back(b.BuildObject(j, nullptr, 0));
    } catch (const LocatedError& e) {
        b.Discard();
        return Failed(e.what());
    } catch (const std::exception& e) {
        // DataError, and whatever else reading the data raised (a JSON value of an unexpected kind)
        std::string where = b.Where();
        b.Discard();
        return Failed(where + ": " + e.what());
    }
    // Needed because reading "active" sets only the object's own flag.
    for (GameObject* r : roots) r->RefreshActiveInHierarchy();
    return Finish(b, std::move(roots));
}

// `tmpl` must stay alive for the whole call, as queued references point into its data. The new
// root goes under `parent`, or stands alone when that is null.
LoadResult SceneBuilder::BuildTemplate(const Template& tmpl, Scene& scene, Transform* parent) {
    SceneBuilder::Impl b(world_, scene, nullptr);
    b.PushFile(tmpl.path());
    GameObject* root = nullptr;
    try {
        root = b.BuildTemplateRoot(tmpl, parent);
    } catch (const LocatedError& e) {
        b.Discard();
        return Failed(e.what());
    } catch (const std::exception& e) {
        // DataError, and whatever else reading the data raised (a JSON value of an unexpected kind)
        std::string where = b.Where();
        b.Discard();
        return Failed(where + ": " + e.what());
    }
    root->RefreshActiveInHierarchy();
    return Finish(b, {root});
}

LoadResult SceneBuilder::BuildCopy(const GameObject& original, Scene& scene, Transform* parent) {
    CopyWriteContext writer;
    // The whole original is written before the first new object exists, so copying a hierarchy to
    // a place inside itself does not pick up the copy.
    Json data = WriteCopy(original, writer);
    // Passing the writer is what makes the builder accept markers. It holds the external objects,
    // assets and templates that their indexes stand for.
    SceneBuilder::Impl b(world_, scene, &writer);
    const std::string shownAs = "copy of '" + original.name() + "'";
    b.PushFile(shownAs);
    GameObject* root = nullptr;
    try {
        root = b.BuildObject(data, parent, 0);
    } catch (const LocatedError& e) {
        b.Discard();
        return Failed(e.what());
    } catch (const std::exception& e) {
        // DataError, and whatever else reading the data raised (a JSON value of an unexpected kind)
        std::string where = b.Where();
        b.Discard();
        return Failed(where + ": " + e.what());
    }
    root->RefreshActiveInHierarchy();
    return Finish(b, {root});
}

void SceneBuilder::DiscardStaged(World&, const std::vector<GameObject*>& objects) {
    std::unordered_set<Scene*> scenes;
    std::vector<GameObject*> all;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        // The flag also serves as the visited mark. The list may hold a parent and its child: the
        // child is reached through the parent, then skipped when its own turn comes.
        if (o->destroyed_) return;
        o->destroyed_ = true;
        all.push_back(o);
        for (Transform* c : o->transform().children()) collect(&c->gameObject());
    };
    for (GameObject* o : objects) collect(o);
    for (GameObject* o : all) {
        for (auto& c : o->components_) c->destroyed_ = true;
        Transform* parent = o->transform().parent();
        // Only the top of a discarded branch is detached, from a parent that survives. This works
        // because everything to be discarded was marked before the loop began.
        if (parent && !parent->gameObject().destroyed_) parent->DetachChild(&o->transform());
        scenes.insert(o->scene_);
    }
    // Comes last, since the loops above still use the pointers. Each scene is swept once, however
    // many of its objects go.
    for (Scene* s : scenes) std::erase_if(s->objects_, [](const auto& o) { return o->destroyed_; });
}

std::string LoadSceneFromBytes(World& world, std::string_view bytes, const std::string& fileName) {
    return world.LoadSceneTextNow(bytes, fileName, LoadSceneMode::Additive);
}

// Chooses the kind of file by its keys: "root" means a template, "type" without "objects" an
// asset, anything else a scene. Loading stops at its first error, so that gives one line, while
// the components' own checks are collected in full. An empty list means no problem was found.
std::vector<std::string> ValidateFile(World& world, const std::string& path) {
    std::vector<std::string> problems;
    Json parsed;
    try {
        parsed = ParseJson(ReadFileText(path), path);
    } catch (const std::exception& e) {
        return {OneLine(e.what())};
    }
    // A scene of its own that the World does not list: nothing checked here becomes live.
    Scene scene(world, "validate", path, -1);
    SceneBuilder builder(world);
    LoadResult result;
    if (parsed.is_object() && parsed.contains("root")) {
        if (!parsed["root"].is_object()) return {path + ": \"root\" must be an object"};
        std::error_code ec;
        auto file = std::filesystem::weakly_canonical(path, ec);
        // Loops are looked for before the build, starting from the resolved path, or from the path
        // as given when resolving it fails.
        if (std::string loop = FindReferenceLoop(world.assets(), ec ? std::filesystem::path(path) : file,
                                                 path, parsed["root"]);
            !loop.empty())
            return {OneLine(path + ": " + loop)};
        Template tmpl(path, parsed["root"]);
        result = builder.BuildTemplate(tmpl, scene, nullptr);
    } else if (parsed.is_object() && parsed.contains("type") && !parsed.contains("objects")) {
        try {
            auto dir = std::filesystem::path(path).parent_path();
            AssetLibrary local;
            // A library of its own, so the checked asset is not loaded through the World's. The
            // file's folder is added ahead of the World's roots; a bare file name has an empty
            // folder, hence ".".
            local.AddRoot(dir.empty() ? "." : dir);
            for (const auto& r : world.assets().roots()) local.AddRoot(r);
            local.LoadAsset(std::filesystem::path(path).filename().string());
        } catch (const std::exception& e) {
            problems.push_back(OneLine(e.what()));
        }
        return problems;
    } else {
        result = builder.BuildSceneJson(parsed, path, scene);
    }
    if (!result.ok()) return {result.error};
    std::vector<GameObject*> all;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        all.push_back(o);
        for (Transform* c : o->transform().children()) collect(&c->gameObject());
    };
    for (GameObject* r : result.roots) collect(r);
    for (GameObject* o : all) {
        // A fresh report for each object, with the file's path put before each problem.
        ValidationReport report;
        for (const auto& c : o->components()) c->Validate(report);
        for (const auto& p : report.Problems()) problems.push_back(OneLine(path + ": " + p));
    }
    // The objects are marked destroyed and taken out of the temporary scene before that scene goes
    // away.
    SceneBuilder::DiscardStaged(world, result.roots);
    return problems;
}

}  // namespace engine
