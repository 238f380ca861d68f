/*
 * Builds game objects from JSON: scene files, templates, and copies of live hierarchies that are
 * first written out as JSON. Building has two phases. BuildObject creates objects and reads their
 * settings while references are put aside, and ResolveAll fills those in once every target exists.
 * An error in either phase discards all objects made so far and comes back as one line in the
 * LoadResult. ValidateFile sends a file through the same building in a separate scene and collects
 * what its components report.
 */
#include "engine/data/loader.h"

#include <algorithm>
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
    // These pointers lead into the JSON object given to KeysOf, which must outlive this struct;
    // null means the key is absent.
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
    // Both are recorded because KeysOf does not decide which form the object has; BuildObject
    // reads only the one that fits.
    const std::string* notForTemplateUse = nullptr;
};

// Sorts the keys for both forms at once. For {"template": ..., "components": ...} notForObject is
// "template" and notForTemplateUse is "components"; since a template path is present, BuildObject
// complains about "components".
ObjectKeys KeysOf(const Json& j) {
    ObjectKeys keys;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json* value = &it.value();
        bool forObject = true, forTemplateUse = true;
        if (key == "id")
            keys.id = value;
        else if (key == "name")
            keys.name = value;
        else if (key == "layer")
            keys.layer = value;
        else if (key == "active")
            keys.active = value;
        else if (key == "transform")
            keys.transform = value;
        else if (key == "children")
            keys.children = value;
        else if (key == "components")
            keys.components = value, forTemplateUse = false;
        else if (key == "template")
            keys.templatePath = value, forObject = false;
        else if (key == "overrides")
            keys.overrides = value, forObject = false;
        else
            forObject = forTemplateUse = false;
        if (!forObject && !keys.notForObject) keys.notForObject = &key;
        if (!forTemplateUse && !keys.notForTemplateUse) keys.notForTemplateUse = &key;
    }
    return keys;
}
// ReadComponents handles these keys itself; without this set ReadFieldsSkipping would refuse them
// as unknown fields.
const std::unordered_set<std::string> kComponentKeys = {"type", "id", "enabled"};

// An error line with what the file put in it escaped, so that it stays one line.
std::string OneLine(const std::string& line) {
    // Parts that went through Quote pass unchanged, because escaping leaves backslashes and
    // printable characters alone; only the length limit can still cut them.
    return EscapeForMessage(line, 4000);
}

// A text from the file, as it is shown between quotes in an error line.
std::string Quote(const std::string& text) {
    return EscapeForMessage(text, 120);
}

}  // namespace

// Builds objects from JSON: one scope of local ids per file (a scene, or each use of a template).
class SceneBuilder::Impl : public ReadContext {
public:
    // `copySource` is null when building from files. Only a copy sets it, and only then are the
    // "$ext", "$asset" and "$template" markers accepted in place of texts.
    Impl(World& world, Scene& scene, const CopyWriteContext* copySource)
        : world_(world), scene_(scene), copySource_(copySource) {}

    // Opens a new scope of ids. Two uses of one template each get their own, so their equal ids do
    // not clash.
    void PushFile(const std::string& file) {
        scopes_.push_back(std::make_unique<Scope>());
        scopes_.back()->file = file;
        scopeStack_.push_back(scopes_.back().get());
    }
    // Only the stack entry goes; scopes_ keeps the scope itself, because deferred references still
    // look up ids in it after the file is done.
    void PopFile() { scopeStack_.pop_back(); }

    GameObject* BuildObject(const Json& j, Transform* parent, int depth);
    // Expects the caller to have pushed the template's file. Listing the path in includes_ lets a
    // use of the same template further down be recognised as a loop.
    GameObject* BuildTemplateRoot(const Template& tmpl, Transform* parent) {
        includes_.push_back(tmpl.path());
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
        // In data from a file a marker is just an object, so it is refused here as the wrong kind.
        if (!marker && !value.is_string()) ThrowWrongKind("a reference \"#id\"", value);
        if (!marker &&
            (value.get_ref<const std::string&>().size() < 2 || value.get_ref<const std::string&>()[0] != '#'))
            throw DataError("expected a reference \"#id\" or \"#id/Child/Path\", got " + ShortDump(value));
        // The place is written out now, since by the time of ResolveAll the path, component and
        // field have moved on. The scope on top is the file that holds the reference, and its ids
        // are the ones searched.
        deferred_.push_back({scopeStack_.back(), value, &wanted, std::move(assign), Where(),
                             readingComponent_, readingField_});
    }
    std::shared_ptr<Asset> LoadAsset(const Json& value, const TypeInfo&) override {
        if (copySource_) {
            // A marker's index leads back to the asset the original holds, so nothing is loaded by
            // path for it.
            long index = MarkerIndex(value, "$asset");
            if (index >= 0) return copySource_->ExternalAsset(static_cast<size_t>(index));
        }
        if (!value.is_string()) ThrowWrongKind("an asset path", value);
        return world_.assets().LoadAsset(value.get<std::string>());
    }
    std::shared_ptr<const Template> LoadTemplate(const Json& value) override {
        if (copySource_) {
            long index = MarkerIndex(value, "$template");
            if (index >= 0) return copySource_->ExternalTemplate(static_cast<size_t>(index));
        }
        if (!value.is_string()) ThrowWrongKind("a template path", value);
        return world_.assets().LoadTemplate(value.get<std::string>());
    }

    // Describes the current position, for example "level.json: object 'Car/Wheel', component
    // 'Spin', field 'speed'". Parts that are not set are left out. A path of 12 names shows the
    // first 4, "..." and the last 4.
    std::string Where() const {
        // Very deep paths keep their first and last names, so the line stays readable.
        // Built by appending, without temporaries: every reference in a file keeps one.
        constexpr size_t kShown = 4;
        std::string path;
        for (size_t i = 0; i < objectPath_.size(); ++i) {
            if (objectPath_.size() > 2 * kShown && i >= kShown && i < objectPath_.size() - kShown) {
                if (i == kShown) path += "/...";
                continue;
            }
            if (!path.empty()) path += '/';
            path += Quote(objectPath_[i]);
        }
        std::string out = scopeStack_.empty() ? std::string("<data>") : scopeStack_.back()->file;
        if (!path.empty()) out.append(": object '").append(path).append("'");
        if (!component_.empty()) out.append(", component '").append(component_).append("'");
        if (readingField_) out.append(", field '").append(readingField_->name).append("'");
        return out;
    }
    // LocatedError does not derive from DataError, so the handlers that add a place to a DataError
    // let it through and the place is not added twice.
    [[noreturn]] void Fail(const std::string& message) const { throw LocatedError(Where() + ": " + message); }

private:
    // Objects and components share one table of ids, so a component cannot reuse the id of an
    // object in the same file.
    struct Scope {
        std::string file;
        std::unordered_map<std::string, Object*> ids;
    };
    // One reference waiting for ResolveAll, with everything needed to find its target and report a
    // failure without the builder's current state.
    struct Deferred {
        Scope* scope;
        Json value;
        const TypeInfo* wanted;
        std::function<void(Object*)> assign;
        std::string where;
        // The setting whose value holds the reference; an override of it drops the reference.
        const Component* component;
        const FieldInfo* field;
    };

    void RegisterId(const Json& j, Object* object) {
        auto it = j.find("id");
        if (it != j.end()) RegisterId(&*it, object);
    }
    // A missing id is fine: the object then cannot be the start of a "#id" reference. The id goes
    // into the file on top of the stack, so callers must have the right scope open.
    void RegisterId(const Json* it, Object* object) {
        if (!it) return;
        if (!it->is_string() || it->get<std::string>().empty()) Fail("'id' must be a non-empty text");
        auto& ids = scopeStack_.back()->ids;
        if (!ids.emplace(it->get<std::string>(), object).second)
            Fail("the id '" + Quote(it->get<std::string>()) + "' is used twice");
    }
    void ReadObjectSettings(const ObjectKeys& j, GameObject* go);
    void ReadComponents(const Json& list, GameObject* go);
    void ApplyOverrides(const Json& overrides, GameObject* root);
    void ReadFieldsSkipping(const Json& j, Component* c, const std::unordered_set<std::string>& skip,
                            bool overriding = false);
    Object* Adapt(Object* found, const TypeInfo& wanted, const std::string& shown, const std::string& where);

    World& world_;
    Scene& scene_;
    const CopyWriteContext* copySource_;
    // Held by pointer so that a Scope keeps its address when the vector grows; scopeStack_ and
    // Deferred point to it.
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<Scope*> scopeStack_;
    // Paths of the templates being built right now, outermost first.
    std::vector<std::string> includes_;
    // Names from the top of the current file down to the object being read. A template starts with
    // an empty path of its own.
    std::vector<std::string> objectPath_;
    // Already quoted for messages; empty while no component is being read.
    std::string component_;
    const Component* readingComponent_ = nullptr;
    // Set together with readingComponent_ only while a field is read, so that Where and
    // DeferReference know which setting is at work.
    const FieldInfo* readingField_ = nullptr;
    std::vector<Deferred> deferred_;

public:
    // Each new object is added as soon as it exists, parents before their children, so Discard
    // reaches a half-built one too.
    std::vector<GameObject*> created_;
};

// Changes only what the keys give. For a use of a template this runs on the finished root, so
// absent keys keep the template's values. objectPath_ must already hold an entry for this object.
void SceneBuilder::Impl::ReadObjectSettings(const ObjectKeys& j, GameObject* go) {
    if (const Json* it = j.name) {
        if (!it->is_string()) Fail("'name' must be a text");
        go->SetName(it->get<std::string>());
        objectPath_.back() = go->name();
    }
    if (const Json* it = j.layer) {
        // The range is tested as long long before the value becomes an int; otherwise 4294967296
        // could wrap to 0 and pass. A value written as 3.0 is a float to the JSON library and is
        // refused.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 31)
            Fail("'layer' must be a whole number from 0 to 31, got " + ShortDump(*it));
        go->SetLayer(it->get<int>());
    }
    if (const Json* it = j.active) {
        if (!it->is_boolean()) Fail("'active' must be true or false");
        // Sets only the object's own flag. The Build functions call RefreshActiveInHierarchy on
        // the roots once the whole hierarchy stands.
        go->activeSelf_ = it->get<bool>();
    }
    if (const Json* it = j.transform) {
        if (!it->is_object()) Fail("'transform' must be an object");
        Transform& t = go->transform();
        // A key that is absent leaves that part of the transform as it was, so a template use can
        // move its root without restating rotation or scale.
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
                    Fail("unknown transform field '" + Quote(f.key()) +
                         "' (known: position, rotation, scale)");
                }
            } catch (const DataError& e) {
                Fail("transform field '" + Quote(f.key()) + "': " + e.what());
            }
        }
    }
}

// Reads each key of `j` not in `skip` into the field of that name, and fails on a key the type
// does not have. `overriding` is set when the component was already read once from its template.
void SceneBuilder::Impl::ReadFieldsSkipping(const Json& j, Component* c,
                                            const std::unordered_set<std::string>& skip, bool overriding) {
    const TypeInfo& type = c->GetType();
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (skip.count(it.key())) continue;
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
            std::erase_if(deferred_,
                          [c, field](const Deferred& d) { return d.component == c && d.field == field; });
        // DeferReference stores these two with each reference found during the read, which lets a
        // later override find and drop it.
        readingComponent_ = c;
        readingField_ = field;
        try {
            field->read(it.value(), c, *this);
        } catch (const LocatedError&) {
            throw;
        } catch (const DataError& e) {
            // readingField_ is still set here, so the message names the field.
            Fail(e.what());
        } catch (const Json::exception& e) {
            Fail(Quote(e.what()));
        }
        // Cleared only after a successful read; left in place, they would make later messages name
        // a field that is already done.
        readingComponent_ = nullptr;
        readingField_ = nullptr;
    }
}

// Creates the listed components in order. Type checks come before AddComponent, so an unknown or
// abstract type creates nothing.
void SceneBuilder::Impl::ReadComponents(const Json& list, GameObject* go) {
    if (!list.is_array()) Fail("'components' must be a list");
    for (const Json& cj : list) {
        if (!cj.is_object()) Fail("each component must be an object with a \"type\"");
        auto typeIt = cj.find("type");
        if (typeIt == cj.end() || !typeIt->is_string()) Fail("a component without a \"type\" name");
        std::string typeName = typeIt->get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type || !type->Is(Component::StaticType()))
            Fail("unknown component type '" + Quote(typeName) + "'");
        if (type->IsAbstract())
            Fail("the component type '" + typeName + "' cannot be placed (it is abstract)");
        // Transform settings have their own key and are read by ReadObjectSettings, so a second
        // way in through the list is refused.
        if (type == &Transform::StaticType())
            Fail("the Transform is given with \"transform\", not as a component");
        Component* c = go->AddComponent(*type);
        if (!c) Fail("could not create a '" + typeName + "'");
        // Set only now, so the errors above name just the object, and those below the component as
        // well.
        component_ = Quote(typeName);
        RegisterId(cj, c);
        if (auto it = cj.find("enabled"); it != cj.end()) {
            if (!it->is_boolean()) Fail("'enabled' must be true or false");
            c->enabled_ = it->get<bool>();
        }
        ReadFieldsSkipping(cj, c, kComponentKeys);
        component_.clear();
    }
}

// Changes components that the template already built; it does not add new ones. BuildObject calls
// it with the using file's scope on top, so a "#id" in an override means an id of that file, not
// of the template.
void SceneBuilder::Impl::ApplyOverrides(const Json& overrides, GameObject* root) {
    if (!overrides.is_object()) Fail("'overrides' must be an object of \"[Child/Path:]Type\": {settings}");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        std::string key = it.key();
        const std::string shownKey = Quote(key);
        std::string path, typeName = key;
        // Split at the last colon: "Gun/Barrel:Weapon" gives the path "Gun/Barrel" and the type
        // "Weapon". A plain "Weapon" leaves the path empty and means the template's root.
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
        component_ = Quote(typeName);
        if (auto e = it.value().find("enabled"); e != it.value().end()) {
            if (!e->is_boolean()) Fail("'enabled' must be true or false");
            c->enabled_ = e->get<bool>();
        }
        // With `overriding` true, references put aside for the same setting by the template are
        // dropped first.
        ReadFieldsSkipping(it.value(), c, {"enabled"}, true);
        component_.clear();
    }
}

// Builds one object and everything below it, either from its own keys or from a template, and
// returns its root. On failure it throws and leaves the stacks as they are, which lets the callers
// still ask where it stopped.
GameObject* SceneBuilder::Impl::BuildObject(const Json& j, Transform* parent, int depth) {
    // The top object has depth 0, so depth 100 is the last one accepted. Entering a template costs
    // a level too, although it adds no level to the hierarchy.
    if (depth > kMaxDepth) Fail("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
    if (!j.is_object()) Fail("an object must be a JSON object");
    const ObjectKeys keys = KeysOf(j);
    // Pushed before anything is read, so the errors that follow can name the object; a missing or
    // wrongly typed name shows as "GameObject".
    objectPath_.push_back(keys.name && keys.name->is_string() ? keys.name->get<std::string>() : "GameObject");

    if (const Json* tmplIt = keys.templatePath) {
        if (keys.notForTemplateUse)
            Fail("unknown key '" + Quote(*keys.notForTemplateUse) + "' in a use of a template");
        if (!tmplIt->is_string()) Fail("'template' must be a path");
        TemplateRef tmpl;
        try {
            tmpl = world_.assets().LoadTemplate(tmplIt->get<std::string>());
        } catch (const DataError& e) {
            Fail(e.what());
        }
        // Catches a template that reaches itself through others: with A being built and B inside
        // it, a use of A in B gives the chain "A -> B -> A".
        if (std::find(includes_.begin(), includes_.end(), tmpl->path()) != includes_.end()) {
            std::string chain;
            for (const auto& i : includes_) chain += i + " -> ";
            Fail("the template '" + tmpl->path() + "' includes itself: " + chain + tmpl->path());
        }
        includes_.push_back(tmpl->path());
        PushFile(tmpl->path());
        // Inside the template, messages name the template's file and start the path at its root;
        // the outer path returns afterwards.
        auto savedPath = std::move(objectPath_);
        objectPath_.clear();
        GameObject* root = BuildObject(tmpl->root(), parent, depth + 1);
        objectPath_ = std::move(savedPath);
        PopFile();
        includes_.pop_back();
        // From here on the using file is on top again. Its settings therefore win over the
        // template's, and its id for the root belongs to its own scope, beside any id the template
        // gives that object.
        ReadObjectSettings(keys, root);
        RegisterId(keys.id, root);
        // Overrides come before the added children, so their paths find only what the template
        // itself contains.
        if (const Json* o = keys.overrides) ApplyOverrides(*o, root);
        if (const Json* c = keys.children) {
            if (!c->is_array()) Fail("'children' must be a list");
            for (const Json& child : *c) BuildObject(child, &root->transform(), depth + 1);
        }
        objectPath_.pop_back();
        return root;
    }

    // Checked only after the template branch has returned, because "template" and "overrides" are
    // themselves keys that a plain object may not have.
    if (keys.notForObject) Fail("unknown key '" + Quote(*keys.notForObject) + "' in an object");
    GameObject* go = scene_.NewObject("GameObject", true);
    // Recorded at once: any step below can throw, and Discard works from this list.
    created_.push_back(go);
    if (parent) go->transform().SetParent(parent, false);
    ReadObjectSettings(keys, go);
    RegisterId(keys.id, go);
    if (const Json* c = keys.components) ReadComponents(*c, go);
    if (const Json* c = keys.children) {
        if (!c->is_array()) Fail("'children' must be a list");
        for (const Json& child : *c) BuildObject(child, &go->transform(), depth + 1);
    }
    objectPath_.pop_back();
    return go;
}

// Turns the object an id names into the kind the field wants. A reference to a game object serves
// a field that wants one of its components, and a reference to a component can lead to its game
// object or to another component there.
Object* SceneBuilder::Impl::Adapt(Object* found, const TypeInfo& wanted, const std::string& shown,
                                  const std::string& where) {
    if (found->GetType().Is(wanted)) return found;
    GameObject* go = Cast<GameObject>(found);
    if (!go)
        if (auto* c = Cast<Component>(found)) go = &c->gameObject();
    if (go) {
        if (wanted.Is(GameObject::StaticType()) || &wanted == &Object::StaticType()) return go;
        if (wanted.Is(Component::StaticType()))
            if (Component* c = go->GetComponent(wanted)) return c;
    }
    throw LocatedError(where + ": the reference \"" + Quote(shown) + "\" has no " + wanted.Name());
}

// Runs after everything is built, so references may point forward or in circles. If one fails,
// earlier ones are already assigned; Finish then discards all the new objects.
void SceneBuilder::Impl::ResolveAll() {
    for (auto& d : deferred_) {
        Object* target = nullptr;
        if (d.value.is_string()) {
            std::string s = d.value.get<std::string>();
            if (s.size() < 2 || s[0] != '#')
                throw LocatedError(d.where + ": expected a reference \"#id\", got \"" + Quote(s) + "\"");
            // "#door/Hinge/Bolt" gives the id "door" and the path "Hinge/Bolt". The split is at
            // the first slash, so an id that contains a slash cannot be reached. "#door/" leaves
            // an empty path and means the door itself.
            std::string id = s.substr(1), path;
            if (auto slash = id.find('/'); slash != std::string::npos) {
                path = id.substr(slash + 1);
                id = id.substr(0, slash);
            }
            // Only the scope where the reference was written is searched: a scene cannot name an
            // id inside a template, but it can use a path below the template's root.
            auto it = d.scope->ids.find(id);
            if (it == d.scope->ids.end())
                throw LocatedError(d.where + ": no object or component has the id '" + Quote(id) + "'");
            target = it->second;
            if (!path.empty()) {
                // A path may also start at a component; it is then followed from the object that
                // holds it.
                GameObject* go = Cast<GameObject>(target);
                if (!go)
                    if (auto* c = Cast<Component>(target)) go = &c->gameObject();
                Transform* t = go ? go->transform().Find(path) : nullptr;
                if (!t)
                    throw LocatedError(d.where + ": '" + Quote(id) + "' has no child '" + Quote(path) + "'");
                target = &t->gameObject();
            }
            target = Adapt(target, *d.wanted, s, d.where);
        } else if (long index = copySource_ ? MarkerIndex(d.value, "$ext") : -1; index >= 0) {
            // The target lies outside the copied hierarchy, so the copy points to the same object
            // as the original and no lookup by id is needed.
            target = copySource_->External(static_cast<size_t>(index));
        } else {
            throw LocatedError(d.where + ": expected a reference \"#id\", got " + JsonKindName(d.value));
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
        // One counter serves both kinds: a root with two components besides its Transform gets
        // "o0", "c1" and "c2", and its first child "o3".
        std::string id = "o" + std::to_string(n++);
        ctx.AddInternal(o, id);
        // The Transform shares its object's id; on reading, Adapt goes from the object back to its
        // Transform where a field wants one.
        ctx.AddInternal(&o->transform(), id);
        for (const auto& c : o->components())
            if (c.get() != &o->transform()) ctx.AddInternal(c.get(), "c" + std::to_string(n++));
    }
    std::function<Json(const GameObject&)> write = [&](const GameObject& o) {
        Json j = Json::object();
        // Reference gives the "#o0" form used in fields, while an "id" key holds the name without
        // "#".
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
            // Already written under "transform", and ReadComponents would refuse it in the list.
            if (c.get() == &t) continue;
            Json cj = Json::object();
            cj["type"] = c->GetType().Name();
            cj["id"] = ctx.Reference(c.get()).get<std::string>().substr(1);
            cj["enabled"] = c->IsEnabled();
            Json fields = WriteFieldsOf(c.get(), c->GetType(), ctx);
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

// The last step of every build. The result holds either the roots or an error: when a reference
// fails, the roots are not handed out and the objects are removed.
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
    return BuildSceneJson(parsed, fileName, scene);
}

// Reads the scene under one scope, so objects anywhere in the file can refer to each other by id.
LoadResult SceneBuilder::BuildSceneJson(const Json& file, const std::string& fileName, Scene& scene) {
    SceneBuilder::Impl b(world_, scene, nullptr);
    b.PushFile(fileName);
    std::vector<GameObject*> roots;
    try {
        if (!file.is_object()) b.Fail("a scene file must be a JSON object with an \"objects\" list");
        // Unknown keys are refused before any object is built, so a misspelled "objects" is
        // reported by its name.
        for (auto it = file.begin(); it != file.end(); ++it)
            if (it.key() != "objects")
                b.Fail("unknown key '" + Quote(it.key()) + "' in a scene file (expected \"objects\")");
        auto objects = file.find("objects");
        if (objects == file.end() || !objects->is_array()) b.Fail("a scene file needs an \"objects\" list");
        for (const Json& j : *objects) roots.push_back(b.BuildObject(j, nullptr, 0));
    } catch (const LocatedError& e) {
        b.Discard();
        return Failed(e.what());
    } catch (const std::exception& e) {
        // DataError, and whatever else reading the data raised (a JSON value of an unexpected kind)
        std::string where = b.Where();
        b.Discard();
        // The place comes from the builder's stacks, which a throw leaves as they were, so it
        // still names the object and field that were being read.
        return Failed(where + ": " + e.what());
    }
    // Needed once the parents are in place, because reading "active" set only each object's own
    // flag.
    for (GameObject* r : roots) r->RefreshActiveInHierarchy();
    return Finish(b, std::move(roots));
}

// `parent` may be null, which leaves the new root at the top. If the build fails, discarding also
// detaches the root from a parent that lives on.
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

// Copies by writing the original as data and building that data like a file, so references within
// the hierarchy lead to the copied objects. `writer` must outlive the builder, which keeps a
// pointer to it and asks it for outside targets and assets up to the end of Finish.
LoadResult SceneBuilder::BuildCopy(const GameObject& original, Scene& scene, Transform* parent) {
    CopyWriteContext writer;
    Json data = WriteCopy(original, writer);
    SceneBuilder::Impl b(world_, scene, &writer);
    // Stands in for a file name in error messages.
    b.PushFile("copy of '" + original.name() + "'");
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

// Removes objects in three steps: mark them and all their descendants, cut the link to any
// surviving parent, then erase them from their scenes. The erasing is last because the steps
// before it still use the objects.
void SceneBuilder::DiscardStaged(World&, const std::vector<GameObject*>& objects) {
    std::unordered_set<Scene*> scenes;
    std::vector<GameObject*> all;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        // The list may hold both a parent and its children, as created_ does; the mark keeps an
        // object from being collected twice.
        if (o->destroyed_) return;
        o->destroyed_ = true;
        all.push_back(o);
        for (Transform* c : o->transform().children()) collect(&c->gameObject());
    };
    for (GameObject* o : objects) collect(o);
    for (GameObject* o : all) {
        for (auto& c : o->components_) c->destroyed_ = true;
        Transform* parent = o->transform().parent();
        // Links between two discarded objects need no cutting. This works only because every
        // object was marked before this loop began.
        if (parent && !parent->gameObject().destroyed_) parent->DetachChild(&o->transform());
        scenes.insert(o->scene_);
    }
    // One sweep per scene, however many of its objects go.
    for (Scene* s : scenes) std::erase_if(s->objects_, [](const auto& o) { return o->destroyed_; });
}

std::string LoadSceneFromBytes(World& world, std::string_view bytes, const std::string& fileName) {
    return world.LoadSceneTextNow(bytes, fileName, LoadSceneMode::Additive);
}

// Returns every problem found, or an empty list. The kind of file is told by its keys: "root"
// means a template, "type" without "objects" a data asset, and anything else is read as a scene,
// whose reader then reports what does not fit.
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
        // Loops are looked for before building, so they are reported without creating any object.
        // If the path cannot be made canonical, it is used as given.
        if (std::string loop = FindReferenceLoop(world.assets(), ec ? std::filesystem::path(path) : file,
                                                 path, parsed["root"]);
            !loop.empty())
            return {OneLine(path + ": " + loop)};
        Template tmpl(path, parsed["root"]);
        result = builder.BuildTemplate(tmpl, scene, nullptr);
    } else if (parsed.is_object() && parsed.contains("type") && !parsed.contains("objects")) {
        try {
            // The asset is loaded by its bare name from a library of its own, whose first root is
            // the file's folder: "data/guns/pistol.json" becomes root "data/guns" and name
            // "pistol.json". The world's roots follow, so paths inside the asset can be found
            // there.
            auto dir = std::filesystem::path(path).parent_path();
            AssetLibrary local;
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
    // A failed build has already discarded its objects, so nothing is left to remove here.
    if (!result.ok()) return {result.error};
    std::vector<GameObject*> all;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        all.push_back(o);
        for (Transform* c : o->transform().children()) collect(&c->gameObject());
    };
    for (GameObject* r : result.roots) collect(r);
    // Components are asked only after the whole file is built and its references are filled in, so
    // Validate sees finished objects.
    for (GameObject* o : all) {
        ValidationReport report;
        for (const auto& c : o->components()) c->Validate(report);
        for (const auto& p : report.Problems()) problems.push_back(OneLine(path + ": " + p));
    }
    // Marks the checked objects as destroyed and takes them out of the scene before that scene
    // ends with this function.
    SceneBuilder::DiscardStaged(world, result.roots);
    return problems;
}

}  // namespace engine
