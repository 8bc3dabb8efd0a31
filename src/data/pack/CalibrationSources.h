#pragma once
#include "base/OrderedMap.h"
#include "engine/pack/Pack.h"

/// The balance as written in `content/calibration`, beside the definitions of `content/definitions` that it is about.
class CalibrationSources {
public:
    struct Definition {
        std::string path;
        Json document;
    };

    CalibrationSources(Engine::PackContext& context, const std::vector<Engine::PackSource>& sources);

    /// A source by its file name, with its tables expanded and its content keys still readable.
    const Json& File(const std::string& name) const;
    /// Those of one type, in the order written.
    std::vector<const Definition*> DefinitionsOfType(std::string_view type) const;
    /// Null when no definition has that key.
    const Definition* FindDefinition(const std::string& key) const;

    /// A copy with the id in place of every content key. Reports keys that name nothing, or the wrong kind of thing.
    Json WithIds(const Json& value, std::string_view expectedKind = {}) const;

private:
    void AddDefinition(const std::string& path, const Json& document);
    std::string IdText(const std::string& key, std::string_view expectedKind, const Json& where) const;

    Engine::PackContext& _context;
    OrderedMap<std::string, Json> _files;
    std::vector<Definition> _definitions;
};
