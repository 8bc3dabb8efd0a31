/*
 * Lets content write a localized label in short form, and checks the result when packing. The
 * shorthand turns `localized: shop.title` into a LocalizedText whose localizationKey is
 * shop.title.
 */
#include "core/localization/LocalizedText.h"
#include "engine/pack/Pack.h"
#include "engine/ui/Label.h"

using namespace Engine;

namespace {

Json ExpandLocalized(PackContext&, const Json& key) {
    return Json::Object({{"LocalizedText", Json::Object({{"localizationKey", key}})}});
}

// A LocalizedText without a Label does nothing at run time and gives no error, so it is reported
// here. Inactive objects count too, as they may be enabled later.
void CheckLocalizedLabels(LatePackContext& context, SceneObject& root, const Json& where) {
    for (const auto text : root.GetComponentsInChildren<Vexlo::Modules::LocalizedText>(Inactive::Include))
        if (!text->GetComponent<Label>())
            context.Report(text->GetObject().Path() + " is localized but has no Label", where);
}

} // namespace

PACK_SHORTHAND("localized", ExpandLocalized);
PACK_CHECK(CheckLocalizedLabels);
