#pragma once
#include "engine/render/RenderTypes.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

/// A shader's text, taken apart. docs/rendering.md describes the directives.
struct ShaderSource {
    enum class Stage { Vertex, Fragment };
    struct Value {
        std::string name;
        std::vector<float> numbers;
    };
    using FileReader = std::function<std::string(const std::string& name)>;

    int queue = RenderQueue::Opaque;
    std::vector<DrawState> passes;
    /// The values that every material of the shader starts with.
    std::vector<Value> values;
    /// The names that the text tests with `#ifdef`, `#ifndef` or `defined`.
    std::vector<std::string> keywords;
    std::string body;

    /// Replaces each `#include "name"` by that file, the first time it is named.
    static std::string ExpandIncludes(std::string_view text, const FileReader& read);
    /// Takes a text without includes. Throws `Format` for a directive that it does not understand.
    static ShaderSource Parse(std::string_view text);

    /// The GLSL of one stage of one pass.
    std::string Compose(Stage stage, int pass, std::span<const std::string> enabledKeywords) const;
};

} // namespace Engine
