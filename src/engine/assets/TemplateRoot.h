#pragma once
#include <string>

namespace Engine {

/// For a component on a template's root that needs to know the template's path. Kept in a described field, the path
/// passes to every instance.
class ITemplateRoot {
public:
    virtual ~ITemplateRoot() = default;
    virtual void OnTemplateLoaded(const std::string& path) = 0;
};

} // namespace Engine
