/*
 * Loads the scenes of one arena at a chosen quality tier and shows them from one of four views.
 * Visit makes the whole change: it unloads what the last visit loaded, switches the tier, loads
 * the new scenes and applies the current view again. The keys only work out an arena, a tier or a
 * view, so a change of tier also reloads the arena.
 */
#include "devtools/ArenaTour.h"

#include "base/Fields.h"
#include "data/MapSceneData.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Scenes.h"
#include "presentation/quality/QualityDataConfig.h"

using namespace Engine;
using Ombrial::GFX::QualityDataConfig;

DESCRIBE(ArenaTour, FIELDS(_maps, _heroes), PROPERTIES(DrawCalls, Tier))

namespace {

constexpr Vector3 EyeHeight{0, 1.7f, 0};
/// From the middle of the arena.
constexpr Vector3 CentreViewpoint{-4, 0, -4}, HeroViewpoint{0, 0, 4.5f};
// Has to equal the number of View values, because Space wraps round by it: from Heroes, 3 + 1
// gives 0, which is Above.
constexpr int ViewCount = 4;

} // namespace

void ArenaTour::OpenPackedBundles() {
    for (const auto& file : std::filesystem::directory_iterator(Resources::DataFolder() / "bundles"))
        Bundle::Open(file.path());
}

void ArenaTour::Visit(int map, int tier) {
    _map = map;
    _tier = tier;
    // The list is emptied here because Load fills it again below with the scenes of the new arena.
    for (const std::string& scene : std::exchange(_loaded, {})) Scenes::UnloadNow(Scenes::Find(scene));
    // Comes before the loads, since the quality parameter read below decides whether the
    // background scene is loaded too.
    QualityDataConfig::ChangeQualityUnsafe(tier);

    const MapSceneData& data = *_maps.at(map);
    Load(data.MapScene().Guid());
    if (QualityDataConfig::GetQualityParameterBool("Use3DBackgroundScene", "", false))
        Load(data.BackgroundScene().Guid());
    Load(data.ColliderScene().Guid());
    // The heroes move before Look runs, because the Centre and Heroes views place the camera
    // relative to them.
    _heroes->SetPosition(data.WinnersPosition());
    Look(_view);
}

void ArenaTour::Load(const std::string& scene) {
    // The bundles are opened only when the scene cannot be found without them.
    if (!Scenes::Exists(scene)) OpenPackedBundles();
    Scenes::LoadNow(scene, LoadMode::Additive);
    _loaded.push_back(scene);
}

void ArenaTour::Look(View view) {
    _view = view;
    _heroes->SetActive(view == View::Heroes);
    const Ref<SceneObject> camera = Scenes::FindWithTag("OverviewCamera");
    if (view == View::Above || view == View::Spawn) {
        const Ref<SceneObject> from = Scenes::FindObject(view == View::Above ? "ViewReference" : "SpawnA3");
        camera->SetPosition(from->Position() + (view == View::Spawn ? EyeHeight : Vector3::Zero));
        camera->SetRotation(from->Rotation());
    } else {
        const Vector3 offset = view == View::Centre ? CentreViewpoint : HeroViewpoint;
        camera->SetPosition(_heroes->Position() + offset + EyeHeight);
        // Looks back along the offset, towards the heroes. EyeHeight is left out of the direction,
        // so the view stays level: for Centre it is (4, 0, 4).
        camera->SetForward(-offset);
    }
}

int ArenaTour::DrawCalls() const {
    return Rendering::LastFrame().drawCalls;
}

void ArenaTour::OnFrame() {
    for (int map = 0; const Key key : {Key::Digit1, Key::Digit2, Key::Digit3}) {
        if (Input::WasPressed(key)) Visit(map, _tier);
        ++map;
    }
    if (Input::WasPressed(Key::Q)) Visit(_map, 0);
    if (Input::WasPressed(Key::E)) Visit(_map, QualityDataConfig::GetMaxQualityTier());
    if (Input::WasPressed(Key::Minus)) Visit(_map, std::max(_tier - 1, 0));
    if (Input::WasPressed(Key::Equals)) Visit(_map, std::min(_tier + 1, QualityDataConfig::GetMaxQualityTier()));
    if (Input::WasPressed(Key::Space)) Look(static_cast<View>((static_cast<int>(_view) + 1) % ViewCount));
}
