// Where the tests' own data files are.
#pragma once

#include <string>

// A file (or, with "", the folder) of the framework's test fixtures.
inline std::string FrameworkFixture(const std::string& name) {
    return std::string(BR_FIXTURES_DIR) + "/framework/" + name;
}
