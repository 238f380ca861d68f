/*
 * Looks up the stored root object's name and falls back to "GameObject" without a string.
 */
#include "engine/data/template.h"

namespace engine {

std::string Template::RootName() const {
    if (root_.is_object()) {
        auto it = root_.find("name");
        if (it != root_.end() && it->is_string()) return it->get<std::string>();
    }
    return "GameObject";
}

}  // namespace engine
