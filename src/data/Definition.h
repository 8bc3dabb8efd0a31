#pragma once
#include "core/IUniquelyIdentified.h"
#include "data/ContentKey.h"
#include "engine/assets/DataAsset.h"

namespace Engine {
class Sprite;
class SceneObject;
} // namespace Engine
namespace Vexlo::Modules {
class LocalizationKey;
}

/// A packaged record that players' data and calibration files refer to by id.
class Definition : public Engine::DataAsset, public IUniquelyIdentified {
    DESCRIBED(Definition)

public:
    UniqueId GetUniqueId() const override { return _id.Id(); }
    const ContentKey& Key() const { return _id; }

protected:
    /// The text in the current language; empty without a key.
    static std::string Localized(Ref<Vexlo::Modules::LocalizationKey> key);
    /// Empty when no packaged template has that name.
    static Ref<Engine::SceneObject> FindTemplate(const std::string& name);

private:
    ContentKey _id;
};

class ITitled {
public:
    /// In the current language.
    virtual std::string Title() const = 0;

protected:
    ~ITitled() = default;
};
