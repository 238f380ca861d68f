#include "engine/data/json_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/data/data_error.h"

namespace engine {

namespace {

// Deeper nesting is refused before parsing: copying, printing and walking parsed values recurse.
constexpr size_t kMaxJsonNesting = 512;
// Objects with more keys than this find repeated keys through a hash table instead of a scan.
constexpr size_t kScanLimit = 16;

// The byte offset at which `text` first nests deeper than the limit, or npos.
size_t FindTooDeepNesting(std::string_view text) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

void LineAndColumn(std::string_view text, size_t end, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    end = std::min(end, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// The library's own message without its "[json.exception...]" tag and its position, which is
// given again as line and column.
std::string ReasonOf(const std::string& what) {
    std::string reason = what;
    if (reason.rfind("[json.exception.", 0) == 0)
        if (auto close = reason.find("] "); close != std::string::npos) reason = reason.substr(close + 2);
    if (reason.rfind("parse error", 0) == 0)
        if (auto pos = reason.find(": ", reason.find("column")); pos != std::string::npos)
            reason = reason.substr(pos + 2);
    // The parser quotes what it last read, which can be a whole unterminated text.
    return EscapeForMessage(reason, 160);
}

using Members = Json::object_t::Container;

// Builds the parsed value. The library's own builder adds each key through the ordered object's
// linear search, so an object of n keys costs n² steps; this one appends and looks repeated keys
// up in a table.
class LinearBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit LinearBuilder(Json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(number_integer_t v) { return Put(v); }
    bool number_unsigned(number_unsigned_t v) { return Put(v); }
    bool number_float(number_float_t v, const string_t&) { return Put(v); }
    bool string(string_t& v) { return Put(std::move(v)); }
    bool binary(binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) {
        Json* made = Put(Json::object());
        open_.push_back({made, {}});
        return true;
    }
    bool key(string_t& k) {
        Open& top = open_.back();
        Members& members = *top.value->get_ptr<Json::object_t*>();
        // A repeated key keeps its first place and takes the last value, as the library does.
        if (auto found = Find(top, members, k); found != nullptr) {
            slot_ = found;
            return true;
        }
        members.emplace_back(k, nullptr);
        if (!top.index.empty() || members.size() > kScanLimit) {
            if (top.index.empty())
                for (size_t i = 0; i < members.size(); ++i) top.index.emplace(members[i].first, i);
            else
                top.index.emplace(k, members.size() - 1);
        }
        slot_ = &members.back().second;
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        Json* made = Put(Json::array());
        open_.push_back({made, {}});
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        errorPosition_ = position;
        errorWhat_ = e.what();
        return false;
    }

    size_t errorPosition() const { return errorPosition_; }
    const std::string& errorWhat() const { return errorWhat_; }

private:
    struct Open {
        Json* value;
        std::unordered_map<std::string, size_t> index;
    };

    static Json* Find(Open& top, Members& members, const std::string& k) {
        if (!top.index.empty()) {
            auto it = top.index.find(k);
            return it == top.index.end() ? nullptr : &members[it->second].second;
        }
        for (auto& member : members)
            if (member.first == k) return &member.second;
        return nullptr;
    }

    // Places a value where the text is: the root, the next item of a list or the value of the key
    // just read. Returns where it now lives.
    template <class V>
    Json* Put(V&& v) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Json& parent = *open_.back().value;
        if (parent.is_array()) {
            parent.get_ptr<Json::array_t*>()->emplace_back(std::forward<V>(v));
            return &parent.get_ptr<Json::array_t*>()->back();
        }
        *slot_ = Json(std::forward<V>(v));
        return slot_;
    }

    Json& root_;
    std::vector<Open> open_;
    Json* slot_ = nullptr;
    size_t errorPosition_ = 0;
    std::string errorWhat_;
};

// Parses `text` into `out`; on failure returns false with the byte offset and the reason.
bool ParseLinear(std::string_view text, Json& out, size_t& errorAt, std::string& reason) {
    if (size_t at = FindTooDeepNesting(text); at != std::string_view::npos) {
        errorAt = at;
        reason = "values nested more than " + std::to_string(kMaxJsonNesting) + " deep";
        return false;
    }
    Json parsed;
    LinearBuilder builder(parsed);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The builder itself throws nothing the library reports; this is running out of memory.
        errorAt = 0;
        reason = EscapeForMessage(e.what(), 160);
        return false;
    }
    if (!ok) {
        errorAt = builder.errorPosition() > 0 ? builder.errorPosition() - 1 : 0;
        reason = ReasonOf(builder.errorWhat());
        return false;
    }
    out = std::move(parsed);
    return true;
}

std::string Located(std::string_view text, size_t at, const std::string& reason, bool nesting, bool named) {
    size_t line, column;
    LineAndColumn(text, at, line, column);
    std::string where = "line " + std::to_string(line) + ", column " + std::to_string(column);
    if (nesting) return reason + " at " + where;
    return (named ? "invalid JSON at " : "") + where + ": " + reason;
}

}  // namespace

Json ParseJson(std::string_view text, const std::string& fileName) {
    Json out;
    size_t at = 0;
    std::string reason;
    if (!ParseLinear(text, out, at, reason))
        throw DataError(fileName + ": " +
                        Located(text, at, reason, reason.rfind("values nested", 0) == 0, true));
    return out;
}

bool TryParseJson(std::string_view text, Json& out, std::string& error) {
    size_t at = 0;
    std::string reason;
    if (ParseLinear(text, out, at, reason)) return true;
    error = Located(text, at, reason, reason.rfind("values nested", 0) == 0, false);
    return false;
}

void AppendNewMember(Json& object, std::string key, Json value) {
    if (!object.is_object()) object = Json::object();
    object.get_ptr<Json::object_t*>()->Container::emplace_back(std::move(key), std::move(value));
}

namespace {

// The length of the well-formed UTF-8 sequence that starts `text`, or 0 when it is not one
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate or past U+10FFFF).
size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length;
    unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    return length;
}

}  // namespace

std::string EscapeForMessage(std::string_view text, size_t maxChars) {
    std::string out;
    out.reserve(std::min(text.size(), maxChars) + 8);
    for (size_t i = 0; i < text.size();) {
        if (out.size() >= maxChars) {
            out += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char code[8];
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    std::snprintf(code, sizeof(code), "\\u%04x", c);
                    out += code;
                } else if (c < 0x80) {
                    out += static_cast<char>(c);
                } else if (size_t length = Utf8SequenceLength(text.substr(i)); length > 0) {
                    // Whole characters only, so a terminal never receives half of one.
                    out.append(text.substr(i, length));
                    i += length;
                    continue;
                } else {
                    std::snprintf(code, sizeof(code), "\\x%02x", c);
                    out += code;
                }
        }
        ++i;
    }
    return out;
}

std::string ReadRegularFile(const std::filesystem::path& path, std::string& contents) {
    // Without O_NONBLOCK, opening a pipe waits for a writer; a regular file never blocks.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        int error = errno;
        ::close(fd);
        return std::strerror(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
    }
    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            return std::strerror(error);
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    contents = std::move(text);
    return {};
}

}  // namespace engine
