// `asset: OfflineProfile`: a login answer that names content by key, packed as the JSON text that a server would send.
#include "data/ContentKey.h"
#include "engine/pack/Pack.h"
#include "server/api/UserProfileResponse.h"

#include <algorithm>

namespace {

void ReplaceKeysByIds(Json& value) {
    if (value.IsArray()) std::ranges::for_each(value.Items(), &ReplaceKeysByIds);
    if (!value.IsObject()) return;
    for (auto& [name, member] : value.Members()) {
        if (member.IsText() && (name == "id" || name.ends_with("Id")))
            member = ToJson(ContentKey::IdOf(member.AsText()));
        else
            ReplaceKeysByIds(member);
    }
}

void BuildOfflineProfile(Engine::PackContext& context, const Engine::PackSource& source) {
    Json written = source.document["response"];
    ReplaceKeysByIds(written);
    const auto answer = context.Read<HandlerResponses::UserProfileResponse>(written);
    const std::string text = Json::Object({{"response", ToJson(answer)}}).ToString();
    context.AddAsset(source.path, "TextAsset", Json::Object({{"text", text}}));
}

} // namespace

PACK_BUILDER("OfflineProfile", BuildOfflineProfile);
