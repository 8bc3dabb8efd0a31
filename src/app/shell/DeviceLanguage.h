#pragma once
#include "base/Text.h"

/// The first offered language whose id contains "language-region", else the first that contains the language, else the
/// first of all.
inline std::string ClosestLanguage(const std::vector<std::string>& offered, const std::string& language,
                                   const std::string& region) {
    for (const std::string& wanted : {language + "-" + region, language})
        for (const std::string& id : offered)
            if (Text::Contains(id, wanted)) return id;
    return offered.at(0);
}
