/*
 * Reads the build's own description from a text resource and keeps it for the static getters.
 * OnCreated parses the resource, then swaps the stored number of the last run for the current one.
 * Load and ToString share one line format, so the text that one writes the other can read.
 */
#include "core/services/BuildInfo.h"

#include "base/Format.h"
#include "base/JsonMapping.h"
#include "base/Log.h"
#include "base/Text.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Preferences.h"
#include "engine/assets/Resources.h"

namespace Vexlo::Core {
namespace {

constexpr std::string_view Header = "[BuildInfo]";
constexpr std::string_view LastRunKey = "LastRunBuildNumber";

} // namespace

DESCRIBE(BuildInfoData, FIELDS(AppVersion, BuildNumber, BuildDate, IsRetail, IsEngineDevelopment, CompanyName,
                               ProductName, iPhoneBundleIdentifier))
DESCRIBE(BuildInfo, ADDED_BY_CODE)

void BuildInfoData::Load(std::string_view content) {
    const std::vector<std::string> lines = Text::Split(Text::Replace(content, "\r\n", "\n"), '\n');
    if (lines.front() != Header) throw Error(ErrorKind::Format, "Not a BuildInfo");

    // The current field values serve as the template: their keys decide which lines count, and
    // their types decide how a text is read. Keys that a file leaves out keep their values.
    Json values = ToJson(*this);
    for (const std::string& line : lines) {
        // Only the first colon separates, so "BuildDate: 10:30" yields the text "10:30". The
        // header has no colon and is skipped here.
        const size_t colon = line.find(':');
        Json* value = colon == std::string::npos ? nullptr : values.Find(line.substr(0, colon));
        if (!value) continue;
        const std::string text = Text::Trim(line.substr(colon + 1));
        *value = value->IsBool() ? Json(ParseBool(text)) : Json(text);
    }
    ReadJson(values, *this);
}

std::string BuildInfoData::ToString() const {
    std::string text = std::string(Header) + "\n";
    const Json values = ToJson(*this);
    for (const auto& [key, value] : values.Members())
        text += key + ": " + (value.IsBool() ? ToText(value.AsBool()) : value.AsText()) + "\n";
    return text;
}

std::optional<BuildInfoData> BuildInfo::Data() {
    const Ref<BuildInfo> instance = Instance();
    // Hands out a copy, which is empty when there is no instance or no resource was loaded.
    return instance ? instance->_data : std::nullopt;
}

void BuildInfo::OnCreated() {
    AutoCreateManager::OnCreated();
    const auto resource = Engine::Resources::Load<Engine::TextAsset>("BuildInfo");
    if (!resource) return;

    BuildInfoData data;
    data.Load(resource->text);
    // Set only after Load has succeeded; if it throws, Data() still answers nothing.
    _data = data;
    Log::Debug("{}", data.ToString());
    // Has to be read before the current number overwrites it below, or HasBuildNumberChanged could
    // not see an update.
    _lastRunBuildNumber = Engine::Preferences::GetText(LastRunKey);
    Log::Info("Last run build number: {}", _lastRunBuildNumber);
    Engine::Preferences::SetText(LastRunKey, data.BuildNumber);
    Engine::Preferences::Save();
}

} // namespace Vexlo::Core
