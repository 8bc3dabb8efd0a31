/*
 * Turns text into `Json` and `Json` into text. Parsing runs the library's event parser over a
 * `TreeBuilder`, which keeps a stack of open containers; a finished value goes into the one on
 * top, or becomes the root when none is open. An event that returns false ends the parse, and
 * `Parse` then throws the failure noted by the builder. Writing recurses through `AppendText` into
 * one string, with `AppendQuoted` for texts and keys.
 */
#include "base/Error.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Text.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace {

/// Builds a `Json` from the library's parse events.
class TreeBuilder {
public:
    Json root;
    std::string failure;

    bool null() { return Put({}); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(int64_t value) { return Put(value); }
    bool number_unsigned(uint64_t value) {
        // The library sends integers without a minus sign here. 9223372036854775807 still fits an
        // `Integer`; one more becomes a `Real`, which can lose the last digits.
        return std::in_range<int64_t>(value) ? Put(value) : Put(static_cast<double>(value));
    }
    bool number_float(double value, const std::string&) { return Put(value); }
    bool string(std::string& text) { return Put(std::move(text)); }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(size_t) { return Open(Json::Object()); }
    bool start_array(size_t) { return Open(Json::Array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& name) {
        // Waits in this object's container until its value is complete, even while that value is
        // an object with keys of its own.
        _open.back().key = std::move(name);
        return true;
    }
    bool parse_error(size_t position, const std::string&, const std::exception&) {
        // The library's own message quotes the text, which may hold a secret.
        failure = fmt::format("Invalid JSON at byte {}", position);
        return false;
    }

private:
    /// Beyond this many members, repeated keys are found by hash, so that a huge object stays cheap to read.
    static constexpr size_t SearchedMembers = 32;

    struct Container {
        Json value;
        std::string key;
        std::unordered_map<std::string, size_t> places;
    };

    bool Open(Json value) {
        if (_open.size() >= Json::MaxDepth) {
            // Set here because a refused start event makes the library stop without calling
            // `parse_error`.
            failure = "The JSON is nested too deeply";
            return false;
        }
        _open.push_back({std::move(value)});
        return true;
    }

    bool Close() {
        // Taken off the stack before `Put`, which would otherwise add the value to its own
        // container instead of the parent.
        Json value = std::move(_open.back().value);
        _open.pop_back();
        return Put(std::move(value));
    }

    bool Put(Json value) {
        if (_open.empty())
            root = std::move(value);
        else if (_open.back().value.IsArray())
            _open.back().value.Add(std::move(value));
        else
            PutMember(_open.back(), std::move(value));
        return true;
    }

    static void PutMember(Container& object, Json value) {
        auto& members = object.value.Members();
        if (members.size() < SearchedMembers) {
            object.value.Set(object.key, std::move(value));
            return;
        }
        // Catches up on members added since the last call: at 32 members it indexes 0 to 31, and
        // the one then appended is indexed by the next call. It relies on distinct keys, so that
        // `places.size()` equals the number of members already indexed.
        for (size_t i = object.places.size(); i < members.size(); ++i) object.places.emplace(members[i].first, i);
        // A repeated key keeps its first place and takes the last value.
        if (const auto place = object.places.find(object.key); place != object.places.end())
            members[place->second].second = std::move(value);
        else
            members.emplace_back(object.key, std::move(value));
    }

    std::vector<Container> _open;
};

template <class Range, class Append> void AppendEach(std::string& out, const char* brackets, const Range& range,
                                                     Append append) {
    out += brackets[0];
    const char* separator = "";
    for (const auto& item : range) {
        out += std::exchange(separator, ",");
        append(item);
    }
    out += brackets[1];
}

} // namespace

Json Json::Parse(std::string_view text) {
    TreeBuilder builder;
    // Text left over after the value is a failure too, as the parser is strict by default.
    if (!nlohmann::json::sax_parse(text, &builder)) throw Error(ErrorKind::Format, builder.failure);
    return std::move(builder.root);
}

std::optional<Json> Json::TryParse(std::string_view text) {
    TreeBuilder builder;
    if (!nlohmann::json::sax_parse(text, &builder)) return std::nullopt;
    return std::move(builder.root);
}

void Json::AppendQuoted(std::string& out, std::string_view text) {
    const bool ascii = std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x80; });
    const std::string repaired = ascii ? "" : Text::Encode(Text::Decode(text));
    const std::string_view source = ascii ? text : std::string_view(repaired);
    out += '"';
    // Runs that need no escape go in whole.
    size_t plain = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up count as plain and not as control characters.
        const auto byte = static_cast<unsigned char>(source[i]);
        if (byte >= ' ' && byte != '"' && byte != '\\') continue;
        // For a"b, the quote at 1 sends out a and moves `plain` to 2; the append after the loop
        // adds b.
        out.append(source.substr(plain, i - plain));
        plain = i + 1;
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += fmt::format("\\u{:04x}", static_cast<int>(byte));
        }
    }
    out.append(source.substr(plain));
    out += '"';
}

std::string Json::ToString() const {
    std::string text;
    AppendText(text);
    return text;
}

void Json::AppendText(std::string& out) const {
    switch (_kind) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += AsBool() ? "true" : "false"; break;
    case Kind::Integer: {
        char digits[24];
        out.append(digits, std::to_chars(std::begin(digits), std::end(digits), _value.integer).ptr);
        break;
    }
    // A float widened to double shows its rounding, as 0.1 becomes 0.10000000149011612, so a
    // single is formatted as a float. JSON has no form for infinity or NaN, hence the null.
    case Kind::Real:
        if (!std::isfinite(_value.real))
            out += "null";
        else
            out += _single ? FormatNumber(AsFloat()) : FormatNumber(_value.real, "R");
        break;
    case Kind::Text: AppendQuoted(out, AsText()); break;
    // JSON has no kind for bytes, so 0x01 0xFF becomes [1,255] and parses back as an `Array`.
    case Kind::Bytes: AppendEach(out, "[]", AsBytes(), [&](unsigned char byte) { out += std::to_string(byte); }); break;
    case Kind::Array: AppendEach(out, "[]", Items(), [&](const Json& item) { item.AppendText(out); }); break;
    case Kind::Object:
        AppendEach(out, "{}", Members(), [&](const Member& member) {
            AppendQuoted(out, member.first);
            out += ':';
            member.second.AppendText(out);
        });
    }
}
