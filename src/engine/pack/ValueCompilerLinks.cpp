// References and event bindings.

#include "base/Format.h"
#include "engine/pack/ValueCompiler.h"
#include "engine/pack/Yaml.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include <fmt/core.h>

namespace Engine {
namespace {

// Stands in for a component index. Loops start from it, so the object is tried before component 0,
// and it is also written into compiled references.
constexpr int TheObjectItself = -1;

// With an element type, inheritance decides. Without one, a throwaway instance is asked, so a type
// that cannot be created is not accepted.
bool Accepts(const TypeInfo& reference, const TypeInfo& candidate) {
    if (reference.element) return candidate.IsA(reference.element());
    // Only an instance can tell whether it implements an interface.
    return candidate.create && reference.accepts(*candidate.asTracked(candidate.MakeValue().get()));
}

std::string Wanted(const TypeInfo& reference) {
    return reference.element ? reference.element().name : reference.fullName;
}

// The index is not checked: it must be TheObjectItself or that of an existing component.
const TypeInfo& TypeAt(const ContentObject& object, int component) {
    return component == TheObjectItself ? RecordType<SceneObject>() : *object.components[component].type;
}

// Base types match too, so a choice may name the base of a component's type.
bool IsNamed(const TypeInfo& type, const std::string& name) {
    return type.name == name || type.fullName == name || (type.base && IsNamed(*type.base, name));
}

/// By "Type" or "Type#2".
int ChooseComponent(const ContentObject& object, const std::string& choice, const Json& where) {
    // Counts matches from 1, the object itself included. For "Light#2" on an object with two
    // lights as its only matches, left goes from 2 to 1 at the first and to 0 at the second, which
    // is returned. "Light#0" goes straight to -1 and ends in the error.
    const size_t mark = choice.find('#');
    int left = mark == std::string::npos ? 1 : ParseInt(choice.substr(mark + 1));
    for (int i = TheObjectItself; i < std::ssize(object.components); ++i)
        if (IsNamed(TypeAt(object, i), choice.substr(0, mark)) && --left == 0) return i;
    throw JsonError(fmt::format("'{}' has no {}", object.Name(), choice), where);
}

// An integer such as 3 can go to an integer or a real parameter, 2.5 only to a real one of the
// two. Kinds not named here take anything but a bool; CompileValue checks them fully later.
bool CanWrite(const TypeInfo& parameter, const Json& constant) {
    if (parameter.kind == TypeInfo::Kind::Integer) return constant.IsInteger();
    if (parameter.kind == TypeInfo::Kind::Real) return constant.IsNumber();
    if (parameter.kind == TypeInfo::Kind::Bool) return constant.IsBool();
    return !constant.IsBool();
}

/// Higher is better; negative when the method cannot be called so.
int Fit(const MethodInfo& method, const TypeInfo& event, const Json* constant) {
    const auto& parameters = method.parameters;
    // A constant needs a method with exactly one described parameter. The score of 1 breaks ties:
    // 3 prefers an integer parameter to a real one, and a text prefers a text parameter.
    if (constant) {
        if (parameters.size() != 1 || !parameters[0].type || !CanWrite(parameters[0].type(), *constant)) return -1;
        return parameters[0].type().kind == (constant->IsText() ? TypeInfo::Kind::Text : TypeInfo::Kind::Integer) ? 1
                                                                                                                  : 0;
    }
    // Without a constant, the parameters must match the event's first arguments, compared by type
    // name. The score is their number, so for an event with two arguments a matching method that
    // takes both beats one that takes none.
    if (parameters.size() > event.arguments.size()) return -1;
    for (size_t i = 0; i < parameters.size(); ++i)
        if (std::string_view(parameters[i].id->name()) != event.arguments[i]->name()) return -1;
    return static_cast<int>(parameters.size());
}

// The method stays null when nothing fits.
struct Overload {
    const MethodInfo* method = nullptr;
    /// Which of the type's methods of that name it is.
    int number = 0;
};

Overload ChooseOverload(const TypeInfo& type, const std::string& name, const TypeInfo& event, const Json* constant) {
    Overload best;
    for (int number = 0, bestFit = -1; const MethodInfo& method : type.methods) {
        if (method.name != name) continue;
        // Only a better fit replaces the best, so the first of equals wins, and a fit of -1 is
        // never taken.
        if (const int fit = Fit(method, event, constant); fit > bestFit) {
            best = {&method, number};
            bestFit = fit;
        }
        // Counts every method of this name, fitting or not. The number goes into the compiled
        // binding, so it depends on the order of the type's methods.
        ++number;
    }
    return best;
}

} // namespace

ValueCompiler::Target ValueCompiler::FindTarget(const Json& written) {
    // Splits at the first colon: "path:Type#2" gives the path and the component choice. With no
    // colon the whole text is the path.
    const size_t colon = written.AsText().find(':');
    const std::string path = written.AsText().substr(0, colon);
    Target target;
    if (ContentObject::IsPath(path)) {
        if (!_object) throw JsonError("'" + path + "' names an object, which a data asset cannot refer to", written);
        target.object = &_object->Find(path, written);
        target.owner = target.object->index;
        // The object without a parent is the root, which in a scene stands for the scene itself.
        if (!target.object->parent && _unit->entry.kind == EntryKind::Scene)
            throw JsonError("a scene is not an object", written);
    } else {
        ContentCompiler::Unit& unit = _compiler.Require(path, *_unit, written);
        if (unit.entry.kind != EntryKind::Template) throw JsonError("'" + path + "' is not a template", written);
        // A reference into a template leads to its first object. The owner is then the template's
        // path instead of an object index, which tells the two apart.
        target.object = _compiler.TreeOf(unit).Objects().front();
        target.owner = unit.entry.path;
    }
    if (colon != std::string::npos)
        target.component = ChooseComponent(*target.object, written.AsText().substr(colon + 1), written);
    return target;
}

Json ValueCompiler::CompileAssetReference(const TypeInfo& type, const ContentCompiler::Unit& asset,
                                          const Json& written) {
    if (!Accepts(type, *asset.assetType))
        throw JsonError(fmt::format("'{}' is a {}, not a {}", asset.entry.path, asset.assetType->name, Wanted(type)),
                        written);
    return asset.entry.path;
}

Json ValueCompiler::CompileReference(const TypeInfo& type, const Json& written, const Place& place) {
    if (written.IsObject()) {
        // An object written in place becomes an unnamed unit, and its path is compiled as if it
        // had been written here. The origin is carried over so that problems still point at the
        // written object.
        Json path = _compiler.AddUnnamed(*_unit, written, type.element ? &type.element() : nullptr).entry.path;
        path.SetOrigin(written.Origin());
        return CompileReference(type, path, place);
    }
    // Object paths skip this step, as they name no unit. A unit without an asset type falls
    // through to FindTarget, which accepts templates only.
    if (const std::string& path = written.AsText(); !ContentObject::IsPath(path))
        if (const auto& unit = _compiler.Require(path.substr(0, path.find(':')), *_unit, written); unit.assetType)
            return CompileAssetReference(type, unit, written);

    const Target target = FindTarget(written);
    // The first acceptable candidate wins, the object before its components. With no component
    // chosen, value_or(i) lets every index through; otherwise only the chosen one. Component 0 of
    // object 4 gives [4, 0], the object itself [4, -1].
    for (int i = TheObjectItself; i < std::ssize(target.object->components); ++i)
        if (target.component.value_or(i) == i && Accepts(type, TypeAt(*target.object, i)))
            return Json::Array({target.owner, i});
    throw JsonError(fmt::format("'{}' has no {}", written.AsText(), Wanted(type)), written);
}

Json ValueCompiler::CompileBinding(const TypeInfo& event, const Json& written, const Place& place) {
    for (const auto& [key, value] : written.Members())
        if (key != "target" && key != "call" && key != "with")
            throw JsonError("a binding has target, call and with, not '" + key + "'", value);
    // The default path is made here and has no origin, so it takes the binding's.
    Json path = written.Contains("target") ? written["target"] : Json(".");
    FillOrigin(path, written.Origin());
    Target target = FindTarget(path);

    const std::string& call = written.At("call").AsText();
    // "Light#2.Dim" splits at the last dot into the component "Light#2" and the method "Dim". With
    // no dot, npos + 1 is 0 and the whole text is the method. A component already chosen by the
    // target takes precedence.
    const size_t dot = call.rfind('.');
    const std::string name = call.substr(dot + 1);
    if (dot != std::string::npos && !target.component)
        target.component = ChooseComponent(*target.object, call.substr(0, dot), written["call"]);

    const Json* constant = written.Find("with");
    for (int i = TheObjectItself; i < std::ssize(target.object->components); ++i) {
        if (target.component.value_or(i) != i) continue;
        const auto [method, number] = ChooseOverload(TypeAt(*target.object, i), name, event, constant);
        if (!method) continue;
        // The form is [[owner, component], name, number], with the constant as a fourth item if
        // there is one. A constant that fails to compile is reported by CompileValue and leaves
        // null there.
        Json binding = Json::Array({Json::Array({target.owner, i}), name, number});
        if (constant) binding.Add(CompileValue(method->parameters[0].type(), *constant, place));
        return binding;
    }
    throw JsonError(fmt::format("unknown method '{}' on '{}': none in METHODS takes {}", call, target.object->Name(),
                                constant ? constant->ToString() : "the event's arguments"),
                    written["call"]);
}

} // namespace Engine
