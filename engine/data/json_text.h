// Reading outside text as JSON: the one place where the JSON library's errors become data errors.
//
// Parsing keeps the order of an object's keys (files are written back in the order they were read)
// and stays linear in the size of the text, however many keys an object has. Texts quoted from a
// file in a message are escaped, so an error stays one line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/type_info.h"

namespace engine {

// Parses JSON; throws DataError naming `fileName`, with the line and column of malformed text, for
// every problem: bad syntax, too deep nesting, numbers out of range.
Json ParseJson(std::string_view text, const std::string& fileName);

// The same without throwing: false with `error` set to "line L, column C: reason".
bool TryParseJson(std::string_view text, Json& out, std::string& error);

// Adds a key to an object that is known not to hold it yet, without the linear search of `json[key]`.
void AppendNewMember(Json& object, std::string key, Json value);

// `text` with its control characters escaped as in JSON (\n, \t, \u001b) and each byte that is not
// part of well-formed UTF-8 as \xff, cut to `maxChars` with "..." when longer: safe to put between
// quotes in a one-line message.
std::string EscapeForMessage(std::string_view text, size_t maxChars = 200);

// Reads a whole regular file; a folder, device or pipe is refused without blocking. Returns "" on
// success, else why it could not be read.
std::string ReadRegularFile(const std::filesystem::path& path, std::string& contents);

}  // namespace engine
