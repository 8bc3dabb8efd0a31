#include "base/Version.h"
#include "core/services/BuildInfo.h"
#include "engine/pack/Pack.h"

namespace {

/// Writes the resource "BuildInfo" from the source's `info` and the programs' own version.
void BuildBuildInfo(Engine::PackContext& context, const Engine::PackSource& source) {
    auto data = context.Read<Vexlo::Core::BuildInfoData>(source.document["info"]);
    data.AppVersion = ProgramVersion();
    context.AddAsset("BuildInfo", "TextAsset", Json::Object({{"text", data.ToString()}}));
}

} // namespace

PACK_BUILDER("BuildInfoText", BuildBuildInfo);
