/*
 * Turns written values into the form the reader takes, guided by the description of each type.
 * Compile hands a value to CompileValue, which applies the rules registered for the type,
 * dispatches on its kind and comes back to itself for fields, map entries and list items. An Error
 * thrown on the way is reported at the innermost value and leaves null there, so the values beside
 * it still compile. Without a unit, references pass through as written and unset ones are not
 * reported.
 */
#include "engine/pack/ValueCompiler.h"

#include "engine/math/Curve.h"
#include "engine/pack/Extensions.h"
#include "engine/pack/Yaml.h"

#include <cmath>

#include <fmt/core.h>

namespace Engine {
namespace {

using Kind = TypeInfo::Kind;

Json ResolveThemeColor(PackContext& context, const Json& color) {
    return context.ResolveColor(color);
}

// A lone text becomes a single key at 0, so "red" gives [[0, resolved red]]. Otherwise each item
// is a pair whose first part is kept and whose second is resolved.
Json ResolveGradientColors(PackContext& context, const Json& gradient) {
    if (gradient.IsText()) return Json::Array({Json::Array({0, context.ResolveColor(gradient)})});
    Json keys = Json::Array();
    for (const Json& key : gradient.Items()) keys.Add(Json::Array({key.At(0), context.ResolveColor(key.At(1))}));
    return keys;
}

PACK_VALUE_RULE(Color, ResolveThemeColor);
PACK_VALUE_RULE(Gradient, ResolveGradientColors);

std::string FieldNames(const TypeInfo& type) {
    std::string names;
    for (const FieldInfo& field : type.fields) names.append(names.empty() ? "" : ", ").append(field.name);
    return names.empty() ? "none" : names;
}

} // namespace

// A record written as null is compiled as an empty object, so that the rules of its type still run
// and the result is {} rather than null.
Json ValueCompiler::Compile(const TypeInfo& type, const Json& written) {
    if (!written.IsNull() || type.kind != Kind::Record) return CompileValue(type, written, {type.name});
    Json noFields = Json::Object();
    noFields.SetOrigin(written.Origin());
    return CompileValue(type, noFields, {type.name});
}

Json ValueCompiler::CompileValue(const TypeInfo& type, const Json& written, const Place& place) {
    try {
        std::optional<Json> rewritten;
        // Rules for the same type chain: each gets what the previous one returned. What a rule
        // makes has no origin, so it takes that of the written value, or later problems in it
        // could not be placed.
        for (const auto& [ruled, rule] : PackRegistry::Registered().valueRules) {
            if (&ruled() != &type || written.IsNull()) continue;
            rewritten = rule(_compiler, rewritten ? *rewritten : written);
            FillOrigin(*rewritten, written.Origin());
        }
        Json compiled = CompileByKind(type, rewritten ? *rewritten : written, place);
        compiled.SetOrigin(written.Origin());
        return compiled;
    } catch (const Error& error) {
        // An origin of 0 means none, so the written value's own place is used then.
        const auto* located = dynamic_cast<const JsonError*>(&error);
        _compiler.GetSources().Report(place.name + ": " + error.what(),
                                      located && located->Origin() ? located->Origin() : written.Origin());
        return {};
    }
}

// The kinds below never see null: it stays null, except that bindings become an empty array.
Json ValueCompiler::CompileByKind(const TypeInfo& type, const Json& written, const Place& place) {
    if (written.IsNull()) {
        RequireSet(type, written, place);
        return type.kind == Kind::Bindings ? Json::Array() : Json();
    }
    Json items = Json::Array();
    switch (type.kind) {
    case Kind::Record: return CompileRecord(type, written, place);
    case Kind::Map: return CompileMap(type, written, place);
    case Kind::Nullable: return CompileValue(type.element(), written, place);
    case Kind::Reference: return _unit ? CompileReference(type, written, place) : written;
    case Kind::Bindings:
        if (!written.IsArray()) return Json::Array({CompileBinding(type, written, place)});
        for (const Json& binding : written.Items()) items.Add(CompileBinding(type, binding, place));
        return items;
    case Kind::List:
        // The size of a fixed list is asked of a freshly made instance. For other lists the count
        // is the written size, so the check always passes.
        if (const size_t count = type.fixedSize ? type.count(type.MakeValue().get()) : written.Size();
            written.Size() != count)
            throw JsonError(fmt::format("expected {} items, found {}", count, written.Size()), written);
        for (const Json& item : written.Items()) items.Add(CompileValue(type.element(), item, place));
        return items;
    default: return CompileScalar(type, written);
    }
}

// The value is read into a throwaway instance only for what the reader may throw, and is then
// returned as written. For a text field, an unquoted 12 arrives as a number and is turned back
// into text. For an integer, 3.0 passes the whole number check and 3.5 does not.
Json ValueCompiler::CompileScalar(const TypeInfo& type, const Json& written) {
    if (type.kind == Kind::Text && (written.IsNumber() || written.IsBool())) return written.ToString();
    if (type.kind == Kind::Integer && written.IsNumber() && std::trunc(written.AsDouble()) != written.AsDouble())
        throw JsonError("expected a whole number, found " + written.ToString(), written);
    JsonReader().Read(type, type.MakeValue().get(), written);
    return written;
}

Json ValueCompiler::CompileRecord(const TypeInfo& type, const Json& written, const Place& place) {
    const auto placeOf = [&](const FieldInfo& field) {
        // Being optional is passed down: nothing below an optional field is required.
        return Place{fmt::format("{}.{}", type.name, field.name), place.optional || field.optional};
    };
    Json compiled = Json::Object();
    for (const auto& [name, value] : written.Members()) {
        if (const FieldInfo* field = type.FindField(name))
            compiled.Set(name, CompileValue(field->type(), value, placeOf(*field)));
        else
            _compiler.Report(fmt::format("unknown field '{}' of {} (it has: {})", name, type.name, FieldNames(type)),
                             value);
    }
    // Relies on the order of the Kind values: only those from Record on are checked for references
    // left unset.
    for (const FieldInfo& field : type.fields)
        if (field.type().kind >= Kind::Record && !written.Contains(field.name))
            RequireSet(field.type(), written, placeOf(field));
    return compiled;
}

Json ValueCompiler::CompileMap(const TypeInfo& type, const Json& written, const Place& place) {
    Json compiled = Json::Object();
    for (const auto& [name, value] : written.Members()) {
        const bool numeric =
            type.key().kind == Kind::Integer || type.key().kind == Kind::Real || type.key().kind == Kind::Bool;
        // Keys arrive as text, so a numeric key type needs "3" parsed into the number 3 before it
        // can be checked. The compiled map still uses the text as written, unless compiling the
        // key gives another text.
        Json key = numeric ? Json::Parse(name) : Json(name);
        key.SetOrigin(value.Origin());
        key = CompileValue(type.key(), key, place);
        compiled.Set(key.IsText() ? key.AsText() : name, CompileValue(type.element(), value, place));
    }
    return compiled;
}

// Walks the type, not a value, since nothing was written here. A fixed-size list has its elements
// even when unset, so its element type is checked, once for all slots; other lists are not
// followed.
void ValueCompiler::RequireSet(const TypeInfo& type, const Json& where, const Place& place) {
    if (place.optional || !_unit) return;
    if (type.kind == Kind::Reference) _compiler.Report("the reference " + place.name + " is not set", where);
    if (type.kind == Kind::List && type.fixedSize) RequireSet(type.element(), where, place);
    for (const FieldInfo& field : type.fields)
        RequireSet(field.type(), where, {fmt::format("{}.{}", place.name, field.name), field.optional});
}

} // namespace Engine
