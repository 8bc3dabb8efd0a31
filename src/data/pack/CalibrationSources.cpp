/*
 * Holds the calibration files with their tables expanded, beside a flat list of definitions, and
 * turns content keys into ids. The constructor loads both, and nothing changes them afterwards, so
 * the pointers that the lookups hand out last as long as the object. WithIds walks a value and
 * carries down the kind of content that its keys must name, while IdText checks and converts a
 * single key.
 */
#include "data/pack/CalibrationSources.h"

#include "core/TutorialSteps.h"
#include "data/ContentKey.h"
#include "data/pack/BalanceTables.h"

#include <map>

namespace {

/// The kind of content that the keys anywhere inside a field must name.
const std::map<std::string_view, std::string_view> KindInField = {
    {"dailyChest", "chest"},
    {"freeChest", "chest"},
    {"chestCycle", "chest"},
    {"questCycle", "chest"},
    {"chestId", "chest"},
    {"possibleChests", "chest"},
    {"visibleChests", "chest"},
    {"seasonResetChest", "chest"},
    {"chests", "chest"},
    {"fixedChests", "chest"},
    {"weapons", "weapon"},
    {"weaponId", "weapon"},
    {"characters", "hero"},
    {"characterId", "hero"},
    {"ownCharID", "hero"},
    {"targetCharID", "hero"},
    {"consumables", "consumable"},
    {"useConsumableChances", "consumable"},
    {"skins", "skin"},
    {"packId", "pack"},
    {"primary", "pack"},
    {"secondary", "pack"},
    {"reward", "prize"},
    {"videoPrize", "prize"},
    {"maps", "map"},
    {"steps", "tutorial"},
};

// Any text with a slash counts as a key, so a plain `on/off` in a calibration file would be looked
// up and reported as unknown.
bool IsKey(std::string_view text) {
    return text.find('/') != std::string_view::npos;
}

std::optional<UniqueId> TutorialStepNamed(const std::string& name) {
    for (const UniqueId step : Constants::TutorialSteps::Steps())
        if (Constants::TutorialSteps::StepName(step) == name) return step;
    return std::nullopt;
}

} // namespace

CalibrationSources::CalibrationSources(Engine::PackContext& context, const std::vector<Engine::PackSource>& sources)
    : _context(context) {
    for (const Engine::PackSource& source : sources) {
        Json document = source.document;
        document.Take("asset");
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path as
        // the name.
        _files.Set(source.path.substr(source.path.rfind('/') + 1), BalanceTables::Expand(context, document));
    }
    for (const std::string& path : context.SourcePaths("definitions/"))
        AddDefinition(path, context.Source(path, Json()));
}

void CalibrationSources::AddDefinition(const std::string& path, const Json& document) {
    if (const Json* entries = document.Find("assets")) {
        // A document with `assets` is a group, not a definition: its entry `gold` in
        // `definitions/skins` gets the path `definitions/skins/gold`. Groups may nest.
        for (const auto& [name, entry] : entries->Members()) AddDefinition(path + "/" + name, entry);
        return;
    }
    const Json& key = document["id"];
    // A repeated key is reported but its definition is still kept. FindDefinition goes on giving
    // the first.
    if (key.IsText() && FindDefinition(key.AsText())) _context.Report("'" + key.AsText() + "' is defined twice", key);
    _definitions.push_back({path, document});
}

const Json& CalibrationSources::File(const std::string& name) const {
    if (const Json* file = _files.Find(name)) return *file;
    // The error needs a place and borrows that of the first file, so there must be at least one
    // source. BuildCalibration sees to that.
    throw JsonError("the calibration lacks " + name + ".yaml", _files.begin()->second);
}

std::vector<const CalibrationSources::Definition*> CalibrationSources::DefinitionsOfType(std::string_view type) const {
    std::vector<const Definition*> found;
    for (const Definition& definition : _definitions)
        if (definition.document["asset"] == type) found.push_back(&definition);
    return found;
}

const CalibrationSources::Definition* CalibrationSources::FindDefinition(const std::string& key) const {
    for (const Definition& definition : _definitions)
        if (definition.document["id"] == key) return &definition;
    return nullptr;
}

Json CalibrationSources::WithIds(const Json& value, std::string_view expectedKind) const {
    Json result = value;
    if (value.IsText() && IsKey(value.AsText())) result = IdText(value.AsText(), expectedKind, value);
    if (value.IsArray())
        for (Json& item : result.Items()) item = WithIds(item, expectedKind);
    if (value.IsObject())
        for (auto& [name, member] : result.Members()) {
            // A field without a kind of its own passes on the one from above. In `weapons:
            // {weapon/a: 3}` the field `weapons` sets the kind, and `weapon/a` one level down is
            // checked against it.
            const auto kind = KindInField.find(name);
            if (IsKey(name)) name = IdText(name, expectedKind, member);
            member = WithIds(member, kind == KindInField.end() ? expectedKind : kind->second);
        }
    // A text replaced by its id must still point at its place in the source for later reports.
    result.SetOrigin(value.Origin());
    return result;
}

std::string CalibrationSources::IdText(const std::string& key, std::string_view expectedKind, const Json& where) const {
    const ContentKey content(key);
    const std::string kind = key.substr(0, key.find('/'));
    // Tutorial steps are found by name among the constants and need no definition. A bad key is
    // reported once, as unknown or as the wrong kind, and still yields an id, so the conversion
    // goes on.
    const std::optional<UniqueId> step = kind == "tutorial" ? TutorialStepNamed(content.Name()) : std::nullopt;
    // A bot is defined by its row alone.
    if (!step && kind != "bot" && !FindDefinition(key))
        _context.Report("unknown id '" + key + "'", where);
    else if (!expectedKind.empty() && kind != expectedKind)
        _context.Report("'" + key + "' is not a " + std::string(expectedKind), where);
    return step.value_or(content.Id()).ToString();
}
