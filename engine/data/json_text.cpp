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
// linear search, so an object of n keys costs n² steps, and grows every list and object one item
// at a time. This one keeps the items of the open lists and objects on a stack and makes each
// list or object once, at its end, with its exact size; repeated keys are looked up in a table.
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
        open_.push_back({values_.size(), keys_.size()});
        return true;
    }
    bool key(string_t& k) {
        keys_.push_back(std::move(k));
        return true;
    }
    bool end_object() {
        const Open top = open_.back();
        open_.pop_back();
        Json made = Json::object();
        Members& members = *made.get_ptr<Json::object_t*>();
        const size_t count = keys_.size() - top.firstKey;
        members.reserve(count);
        // A repeated key keeps its first place and takes the last value, as the library does.
        index_.clear();
        for (size_t i = 0; i < count; ++i) {
            std::string& k = keys_[top.firstKey + i];
            Json& v = values_[top.firstValue + i];
            if (Json* found = Find(members, k, count > kScanLimit)) {
                *found = std::move(v);
                continue;
            }
            members.emplace_back(std::move(k), std::move(v));
            if (count > kScanLimit) index_.emplace(members.back().first, members.size() - 1);
        }
        index_.clear();
        keys_.resize(top.firstKey);
        values_.resize(top.firstValue);
        return Put(std::move(made));
    }
    bool start_array(std::size_t) {
        open_.push_back({values_.size(), keys_.size()});
        return true;
    }
    bool end_array() {
        const Open top = open_.back();
        open_.pop_back();
        Json made = Json::array();
        auto& items = *made.get_ptr<Json::array_t*>();
        items.assign(std::make_move_iterator(values_.begin() + static_cast<std::ptrdiff_t>(top.firstValue)),
                     std::make_move_iterator(values_.end()));
        values_.resize(top.firstValue);
        return Put(std::move(made));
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
        size_t firstValue;
        size_t firstKey;
    };

    Json* Find(Members& members, const std::string& k, bool indexed) {
        if (indexed) {
            auto it = index_.find(k);
            return it == index_.end() ? nullptr : &members[it->second].second;
        }
        for (auto& member : members)
            if (member.first == k) return &member.second;
        return nullptr;
    }

    // The root, or the next item of the innermost open list or object.
    template <class V>
    bool Put(V&& v) {
        if (open_.empty())
            root_ = Json(std::forward<V>(v));
        else
            values_.emplace_back(std::forward<V>(v));
        return true;
    }

    Json& root_;
    std::vector<Open> open_;
    std::vector<Json> values_;
    std::vector<std::string> keys_;
    // The keys of the object being made, when it has too many to scan.
    std::unordered_map<std::string_view, size_t> index_;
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
