/*
 * Waits, frame after frame, for a profile whose first loadout is there, then fills the content
 * object once with widgets cloned from the templates. OnFrame does the waiting and Show all the
 * building; the count of widgets made also serves as the flag that ends the waiting.
 */
#include "devtools/LoadoutPreview.h"

#include "app/App.h"
#include "base/Fields.h"
#include "data/user/Loadout.h"
#include "data/user/PrivateProfile.h"
#include "hud/LogUltimate.h"
#include "hud/SpawnItems.h"

using namespace Engine;

DESCRIBE(LoadoutPreview,
         FIELDS(_content, _heroTemplate, _weaponTemplate, _powerUpTemplate, _ultimateTemplate, _ultimateSeconds),
         PROPERTIES(Shown))

namespace {

/// No match is running here, so the card has no player to name.
constexpr uint32_t NoOwner = 0;

} // namespace

void LoadoutPreview::OnFrame() {
    // Show returns before it adds anything while the profile or loadout is not there, so the count
    // stays 0 and the next frame tries again. A full run adds at least the ultimate card, so it
    // happens once.
    if (_shown == 0) Show();
}

void LoadoutPreview::Show() {
    const auto profile = App::PrivateUser();
    if (!profile || profile->GetLoadouts().empty() || !profile->GetLoadouts().front()) return;
    const User::Loadout& loadout = *profile->GetLoadouts().front();

    // Named by their place, so that each can be told apart.
    const auto add = [this](Ref<SceneObject> original) {
        const Ref<SceneObject> widget = Instantiate(original, _content);
        // The count goes up before it is used and runs on across all templates: after a hero and
        // two weapons, the first consumable's name ends in 4.
        widget->SetName(fmt::format("{}{}", original->Name(), ++_shown));
        return widget;
    };
    if (loadout.character) add(_heroTemplate)->GetComponent<SkinSpawnItem>()->Setup(loadout.character, true, 0);

    std::vector<Ref<WeaponSpawnItem>> weapons;
    for (const auto& weapon : loadout.weapons) {
        if (!weapon) continue;
        weapons.push_back(add(_weaponTemplate)->GetComponent<WeaponSpawnItem>());
        // The size is 1 only for the first weapon that exists, so empty slots before it do not
        // cost it the flag.
        weapons.back()->Setup(weapon, weapons.size() == 1);
    }
    // Each handler keeps its own copy of the complete list, because the local one is gone by the
    // time of a click. That is why this loop runs after all weapons are made.
    for (const Ref<WeaponSpawnItem> item : weapons)
        item->EventSelected.Add(this, [weapons](Ref<WeaponSpawnItem> chosen) {
            for (const Ref<WeaponSpawnItem> other : weapons)
                if (other) other->SetSelected(other == chosen);
        });

    for (const auto& consumable : loadout.consumables) {
        const Ref<PowerUpSpawnItem> item = add(_powerUpTemplate)->GetComponent<PowerUpSpawnItem>();
        item->Setup(nullptr, consumable);
        // Consumables flip one by one, so several or none can be selected, whereas choosing a
        // weapon deselects the others.
        item->EventSelected.Add(this, [](Ref<PowerUpSpawnItem> chosen) { chosen->SetSelected(!chosen->IsSelected()); });
    }

    const Ref<LogUltimate> card = add(_ultimateTemplate)->GetComponent<LogUltimate>();
    card->Init(_ultimateSeconds, NoOwner);
}
