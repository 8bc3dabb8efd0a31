#pragma once
#include "core/localization/LocalizationKey.h"

namespace Utils {

/// Texts by a name that code knows. In content: `{pairs: {Conquest: mode.conquest, Domination: mode.domination}}`.
class LocalizationGroup {
    DESCRIBED(LocalizationGroup)

public:
    /// The text for `keystring`, or `keystring` itself when it has none.
    std::string Get(const std::string& keystring) const;

private:
    OrderedMap<std::string, Ref<LocalizationKey>> _pairs;
};

} // namespace Utils
