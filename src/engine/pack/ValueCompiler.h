#pragma once
#include "engine/pack/ContentCompiler.h"

namespace Engine {

/// Checks written values against their types and puts them in the form that `ContentReader` reads.
class ValueCompiler {
public:
    /// For values that a builder reads for itself; their references are left alone.
    explicit ValueCompiler(ContentCompiler& compiler) : _compiler(compiler) {}
    /// For a unit's values. Paths to objects start at `object`.
    ValueCompiler(ContentCompiler& compiler, const ContentCompiler::Unit& unit, ContentObject* object = nullptr)
        : _compiler(compiler), _unit(&unit), _object(object) {}

    /// Reports each problem and goes on.
    Json Compile(const TypeInfo& type, const Json& written);

private:
    /// The field being compiled, for messages.
    struct Place {
        std::string name;
        bool optional = false;
    };
    /// An object or component that a reference leads to.
    struct Target {
        /// How the compiled reference names the object.
        Json owner;
        const ContentObject* object = nullptr;
        /// Set when the reference chose a component by its type.
        std::optional<int> component;
    };

    Json CompileValue(const TypeInfo& type, const Json& written, const Place& place);
    Json CompileByKind(const TypeInfo& type, const Json& written, const Place& place);
    Json CompileScalar(const TypeInfo& type, const Json& written);
    Json CompileRecord(const TypeInfo& type, const Json& written, const Place& place);
    Json CompileMap(const TypeInfo& type, const Json& written, const Place& place);
    void RequireSet(const TypeInfo& type, const Json& where, const Place& place);

    Json CompileReference(const TypeInfo& type, const Json& written, const Place& place);
    Json CompileAssetReference(const TypeInfo& type, const ContentCompiler::Unit& asset, const Json& written);
    Target FindTarget(const Json& written);
    Json CompileBinding(const TypeInfo& event, const Json& written, const Place& place);

    ContentCompiler& _compiler;
    const ContentCompiler::Unit* _unit = nullptr;
    ContentObject* _object = nullptr;
};

} // namespace Engine
