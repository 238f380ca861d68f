// A stored object hierarchy (a template or a level template), copied into scenes at run time.
//
// A template file is {"root": {object}}; see docs/data-format.md.
#pragma once

#include <memory>
#include <string>

#include "engine/core/type_info.h"

namespace engine {

class Template {
public:
    Template(std::string path, Json root) : path_(std::move(path)), root_(std::move(root)) {}

    const std::string& path() const { return path_; }
    const Json& root() const { return root_; }
    // The root object's name as the file gives it.
    std::string RootName() const;

private:
    std::string path_;
    Json root_;
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace engine
