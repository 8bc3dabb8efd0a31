/*
 * Builds a Json value from the events of the YAML parser, and offers the merging and origin
 * filling that go with it. Every finished value goes through Put, which places it in the innermost
 * open container or makes it the root. Containers wait on a stack and are put into their parent
 * only when they end. Values get their line as they arrive, and FillOrigin covers what is left
 * without one.
 */
#include "engine/pack/Yaml.h"

#include "base/Format.h"
#include "base/JsonMapping.h"

#include <map>
#include <sstream>

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

namespace Engine {
namespace {

// Only the lower-case words are bools. The character filter keeps words such as "nan" and "inf" as
// text; "12" becomes an integer and "1e3" a real. What passes the filter but parses as neither
// stays text.
Json PlainScalar(const std::string& text) {
    if (text == "true" || text == "false") return text == "true";
    if (text.find_first_not_of("0123456789+-.eE") != std::string::npos) return text;
    if (const auto integer = TryParseInt64(text)) return *integer;
    if (const auto real = TryParseDouble(text)) return *real;
    return text;
}

Json At(Json value, uint32_t file, const YAML::Mark& mark) {
    value.SetOrigin(Origin{file, static_cast<uint32_t>(std::max(mark.line, 0) + 1)}.Packed());
    return value;
}

class DocumentBuilder final : public YAML::EventHandler {
public:
    explicit DocumentBuilder(uint32_t file) : _file(file) {}

    Json root;

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { Put(At({}, _file, mark), anchor); }
    // The anchored value is already recorded, so it is put without an anchor. Parts inside it keep
    // the lines where they were first written.
    void OnAlias(const YAML::Mark&, YAML::anchor_t anchor) override { Put(_anchors[anchor], YAML::NullAnchor); }
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& text) override {
        // The parser gives quoted scalars the tag "!". They stay text, and so do keys: "12" in
        // quotes is not a number, and the key 12 is the text "12".
        const bool quoted = tag == "!";
        Put(At(quoted || ExpectsKey() ? Json(text) : PlainScalar(text), _file, mark), anchor);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        _open.push_back({At(Json::Array(), _file, mark), anchor});
    }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        _open.push_back({At(Json::Object(), _file, mark), anchor});
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapEnd() override { Close(); }

private:
    struct Container {
        Json value;
        YAML::anchor_t anchor;
        // The key read last, until its value arrives; not used for arrays.
        std::optional<Json> key;
    };

    bool ExpectsKey() const { return !_open.empty() && _open.back().value.IsObject() && !_open.back().key; }

    void Close() {
        // The container must leave the stack before Put, which takes the top of the stack as the
        // parent.
        Container closed = std::move(_open.back());
        _open.pop_back();
        Put(std::move(closed.value), closed.anchor);
    }

    void Put(Json value, YAML::anchor_t anchor) {
        if (anchor != YAML::NullAnchor) _anchors[anchor] = value;
        if (_open.empty()) {
            root = std::move(value);
            return;
        }
        Container& parent = _open.back();
        if (parent.value.IsArray()) {
            parent.value.Add(std::move(value));
        } else if (!parent.key) {
            // Scalar keys are always text by now, so this rejects null, lists and maps as keys.
            if (!value.IsText()) throw JsonError("a key must be a text", value);
            if (parent.value.Contains(value.AsText()))
                throw JsonError("'" + value.AsText() + "' is written twice", value);
            parent.key = std::move(value);
        } else {
            // A block starts on the line after its key, but is best reported at the key.
            value.SetOrigin(parent.key->Origin());
            // Appends without a lookup, which relies on the check for duplicates made when the key
            // arrived.
            parent.value.Members().emplace_back(parent.key->AsText(), std::move(value));
            parent.key.reset();
        }
    }

    uint32_t _file;
    std::vector<Container> _open;
    std::map<YAML::anchor_t, Json> _anchors;
};

} // namespace

Json ParseYaml(const std::string& text, uint32_t file) {
    std::istringstream stream(text);
    DocumentBuilder builder(file);
    try {
        // Reads the first document only; with none in the text, the root stays null. Parser errors
        // become JsonError, so callers have one type to catch.
        YAML::Parser(stream).HandleNextDocument(builder);
    } catch (const YAML::Exception& error) {
        throw JsonError(error.msg, At({}, file, error.mark));
    }
    FillOrigin(builder.root, Origin{file, 1}.Packed());
    return std::move(builder.root);
}

void FillOrigin(Json& json, uint32_t origin) {
    // Goes on into the children even when the parent has an origin, since they may lack one.
    if (json.Origin() == 0) json.SetOrigin(origin);
    if (json.IsArray())
        for (Json& item : json.Items()) FillOrigin(item, origin);
    if (json.IsObject())
        for (auto& [key, value] : json.Members()) FillOrigin(value, origin);
}

// {a: 1, b: {c: 2}} with {b: {d: 3}} over it gives {a: 1, b: {c: 2, d: 3}}. Lists are replaced
// whole, and a null in `over` replaces too.
void Merge(Json& base, const Json& over) {
    if (!base.IsObject() || !over.IsObject()) {
        base = over;
        return;
    }
    for (const auto& [key, value] : over.Members()) {
        if (Json* existing = base.Find(key))
            Merge(*existing, value);
        else
            base.Set(key, value);
    }
}

} // namespace Engine
