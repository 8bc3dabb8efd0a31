/*
 * Loads a content folder and answers questions about its documents. The constructor lists and
 * sorts the files, parses the YAML on several threads, then stores the documents one by one under
 * their paths without extension. Later calls hand out copies with parameters filled in, bases
 * merged, or theme styles and colours resolved. Problems are kept with a packed origin whose file
 * number is the position in _files plus one, so that list must keep its order once parsing has
 * begun.
 */
#include "engine/pack/Sources.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/JsonMapping.h"
#include "base/Text.h"
#include "engine/math/Color.h"
#include "engine/pack/Yaml.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace Engine {
namespace {

constexpr std::string_view YamlExtension = ".yaml";
// Limits how far bases, styles and colour names may lead to one another, so that a circle ends.
constexpr int MaxChain = 32;
constexpr int ParsingThreads = 4;

/// Returns false when the value is a null parameter, and so is to be left out.
bool Substitute(Json& value, const Json& arguments) {
    // Lists and mappings are rebuilt from the values that remain, so a null parameter removes its
    // item or member entirely.
    if (value.IsArray()) {
        std::vector<Json> kept;
        for (Json& item : value.Items())
            if (Substitute(item, arguments)) kept.push_back(std::move(item));
        value.Items() = std::move(kept);
    } else if (value.IsObject()) {
        std::vector<Json::Member> kept;
        for (Json::Member& member : value.Members()) {
            // Only keys that begin with `<` are substituted, through a temporary value, as member
            // names are plain strings.
            if (Json key = member.first; key.AsText().starts_with('<') && Substitute(key, arguments))
                member.first = key.AsText();
            if (Substitute(member.second, arguments)) kept.push_back(std::move(member));
        }
        value.Members() = std::move(kept);
    } else if (value.IsText() && Text::Contains(value.AsText(), "<")) {
        // A text that is nothing but the mark takes the argument with its type: with `count` as 3,
        // `<count>` becomes the number 3, while `x<count>` becomes the text `x3`. The loop goes on
        // after a partial match, as one text may hold several marks.
        for (const auto& [name, argument] : arguments.Members()) {
            const std::string mark = "<" + name + ">";
            if (value.AsText() == mark) {
                value = argument;
                return !argument.IsNull();
            }
            if (!Text::Contains(value.AsText(), mark)) continue;
            // A null inside a longer text drops the whole text.
            if (argument.IsNull()) return false;
            // Assigning a new value would lose the origin, so it is saved and put back.
            const uint32_t origin = value.Origin();
            value = Text::Replace(value.AsText(), mark, argument.IsText() ? argument.AsText() : argument.ToString());
            value.SetOrigin(origin);
        }
    }
    return true;
}

} // namespace

Sources::Sources(std::filesystem::path folder) : _folder(std::move(folder)) {
    if (!std::filesystem::is_directory(_folder)) throw Error(ErrorKind::Io, _folder.string() + " is not a folder");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_folder))
        if (entry.is_regular_file()) _files.push_back(entry.path().lexically_relative(_folder).string());
    // Directory iteration has no fixed order. Sorting gives the same file numbers for the same set
    // of files, and has to come before ParseAll uses them.
    std::ranges::sort(_files);
    ParseAll();
}

void Sources::ParseAll() {
    // Both lists have their full size before the threads start, and each thread writes only at the
    // indices it drew, so no lock is needed.
    std::vector<Json> parsed(_files.size());
    std::vector<std::exception_ptr> failures(_files.size());
    std::atomic<uint32_t> next = 0;
    const auto parseSome = [&] {
        // The atomic increment gives each index to one thread only.
        for (uint32_t index; (index = next++) < _files.size();) {
            try {
                // File numbers start at 1, which leaves 0 for values without a file.
                if (_files[index].ends_with(YamlExtension))
                    parsed[index] = ParseYaml(Files::Read(_folder / _files[index]), index + 1);
            } catch (...) {
                // An exception leaving a thread would end the program, so it is kept and rethrown
                // on the constructing thread.
                failures[index] = std::current_exception();
            }
        }
    };
    {
        // The block's end joins the threads, so all results are complete before the loop below
        // reads them.
        std::vector<std::jthread> threads;
        threads.reserve(ParsingThreads);
        for (int i = 0; i < ParsingThreads; ++i) threads.emplace_back(parseSome);
    }

    for (uint32_t index = 0; const std::string& file : _files) {
        Json start;
        start.SetOrigin(Origin{index + 1, 1}.Packed());
        // Runs on one thread in sorted order, so which of two documents with the same path comes
        // first does not depend on parsing speed.
        Guarded(start, [&] {
            if (failures[index]) std::rethrow_exception(failures[index]);
            if (!file.ends_with(YamlExtension))
                _otherFiles[file] = start;
            else
                AddDocument(file.substr(0, file.size() - YamlExtension.size()), std::move(parsed[index]));
        });
        ++index;
    }
}

void Sources::AddDocument(const std::string& path, Json document) {
    if (!document.IsObject()) throw JsonError("a content file must be a mapping", document);
    // Each entry becomes a document of its own: `rifle` in the file `weapons` is stored as
    // `weapons/rifle`, and may hold further `assets`. Beside an `asset` key, `assets` is left as
    // an ordinary field.
    if (document.Contains("assets") && !document.Contains("asset")) {
        for (const auto& [name, entry] : document["assets"].Members()) AddDocument(path + "/" + name, entry);
        return;
    }
    // A file and an entry of another file's `assets` can claim the same path; the first one stays.
    if (_documents.contains(path)) throw JsonError("there is another '" + path + "'", document);
    _paths.push_back(path);
    _documents.emplace(path, std::move(document));
}

// A document with a required parameter counts as a fragment even when not marked, since it cannot
// be filled in without a user.
bool Sources::IsFragment(const Json& document) {
    const Json& parameters = document["params"];
    const auto isRequired = [](const Json::Member& parameter) { return parameter.second == "required"; };
    return document["fragment"] == true ||
           (parameters.IsObject() && std::ranges::any_of(parameters.Members(), isRequired));
}

Json Sources::Include(const std::string& path, Json& user) const {
    // Noted before the lookup, so even a path that does not exist is recorded; Filled alone
    // records nothing.
    _included.insert(path);
    return Filled(path, user);
}

Json Sources::Filled(const std::string& path, Json& user) const {
    const auto found = _documents.find(path);
    if (found == _documents.end()) throw JsonError("there is no content file '" + path + "'", user);
    // A copy, so the stored document keeps its marks for the next user.
    Json document = found->second;
    document.Take("fragment");
    Json arguments = document.Take("params");
    if (arguments.IsNull()) return document;

    // The declared values are the defaults. A value from the user is taken out of `user`, so it is
    // not later merged as an ordinary key. A null, whether default or given, leaves out whatever
    // uses it.
    for (auto& [name, value] : arguments.Members()) {
        if (user.Contains(name))
            value = user.Take(name);
        else if (value == "required")
            throw JsonError("'" + path + "' needs the parameter '" + name + "'", user);
    }
    Substitute(document, arguments);
    return document;
}

Json Sources::WithBase(Json document, int depth) const {
    const Json use = document.Take("use");
    if (use.IsNull()) return document;
    // The depth grows by one with each base, so a circle of bases is stopped here.
    if (depth > MaxChain) throw JsonError("'" + use.AsText() + "' includes itself", use);
    // The base is completed first, and its parameters leave the document before the merge below.
    Json base = WithBase(Include(use.AsText(), document), depth + 1);
    // The name belongs to the base alone; the document's own `resource` is merged in afterwards.
    base.Take("resource");
    Merge(base, document);
    base.SetOrigin(document.Origin());
    return base;
}

const Json& Sources::Theme() const {
    // Static, so that the returned reference stays valid when there is no theme.
    static const Json none;
    const auto theme = _documents.find("theme");
    return theme == _documents.end() ? none : theme->second;
}

Json Sources::Styled(const std::string& component, Json fields) const {
    const Json& styles = Theme()["styles"][component];
    // A style may name another style. If `style: A` leads to a style A that says `style: B`, the
    // first round lays the fields over A and the second lays that result over B, so the nearest
    // value wins. When the theme has nothing for this component, `style` stays an ordinary field.
    for (int depth = 0; !styles.IsNull() && fields.Contains("style"); ++depth) {
        const Json name = fields.Take("style");
        if (!name.IsText() || !styles.Contains(name.AsText()) || depth > MaxChain)
            throw JsonError("the theme has no style " + name.ToString() + " for " + component, name);
        Json styled = styles[name.AsText()];
        Merge(styled, fields);
        styled.SetOrigin(fields.Origin());
        fields = std::move(styled);
    }
    return fields;
}

Json Sources::ResolveColor(const Json& written) const {
    if (!written.IsText()) return written;
    const std::vector<std::string> parts = Text::Split(written.AsText(), '/');
    Json named = parts[0];
    // Follows a name that stands for another name until it reaches a value that is not in the
    // theme's colours.
    for (int depth = 0; depth < MaxChain && named.IsText() && Theme()["colors"].Contains(named.AsText()); ++depth)
        named = Theme()["colors"][named.AsText()];
    FillOrigin(named, written.Origin());

    // A theme colour may carry an opacity itself. If `accent` is `red/0.5` and `red` is opaque,
    // `accent/0.5` resolves `red/0.5` first and ends with an alpha of 0.25.
    Color color =
        FromJson<Color>(named != Json(parts[0]) && Text::Contains(named.ToString(), "/") ? ResolveColor(named) : named);
    if (parts.size() > 1) color.a *= ParseFloat(parts[1]);
    Json resolved = ToJson(color);
    FillOrigin(resolved, written.Origin());
    return resolved;
}

void Sources::Report(const std::string& message, uint32_t origin) {
    _problems.emplace(origin, message);
}

// Has to be called while an exception is being handled. The error's own origin is more exact and
// wins; the caller's is used when it has none.
void Sources::ReportCurrent(uint32_t origin) {
    const std::exception_ptr failure = std::current_exception();
    const auto* located = ErrorAs<JsonError>(failure);
    Report(MessageOf(failure), located && located->Origin() != 0 ? located->Origin() : origin);
}

std::vector<std::string> Sources::Problems() const {
    std::vector<std::string> lines;
    for (const auto& [packed, message] : _problems) {
        const Origin origin = Origin::Of(packed);
        // File 3 is _files[2]. A problem whose file number is 0 or beyond the list is printed
        // without a place.
        const bool known = origin.file > 0 && origin.file <= _files.size();
        lines.push_back(known ? Format("{0}:{1}: {2}", _files[origin.file - 1], origin.line, message) : message);
    }
    return lines;
}

} // namespace Engine
