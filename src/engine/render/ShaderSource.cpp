#include "engine/render/ShaderSource.h"

#include <algorithm>
#include <charconv>
#include <fmt/core.h>
#include <set>

namespace Engine {
namespace {

constexpr std::size_t MostKeywords = 64;
constexpr int MostPasses = 16;

constexpr std::string_view SharedPrelude = R"(precision highp float;
precision highp int;
precision highp sampler2D;
uniform mat4 uModel, uView, uViewProjection;
uniform vec3 uEye;
uniform vec2 uClipRange, uTargetSize;
uniform float uTime;
)";
// Both stages share one body: its line 'VARYING vec2 vUv;' declares an output after this prelude
// and an input after the fragment one, so the two sides cannot drift apart.
constexpr std::string_view VertexPrelude = R"(#define VERTEX
#define VARYING out
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec2 aUv;
in vec2 aUv2;
in vec4 aWeights;
in vec4 aBones;
in vec2 aFinish;
)";
constexpr std::string_view FragmentPrelude = R"(#define FRAGMENT
#define VARYING in
layout(location = 0) out vec4 oColor;
)";

// A run of separators counts as one and no word is empty, so blank lines of a text vanish here. At
// the last word `end` may be npos: substr then cuts the overlong count to what is left, and the
// next search finds nothing, which ends the loop.
std::vector<std::string> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string> words;
    for (std::size_t start = text.find_first_not_of(separators); start != text.npos;) {
        const std::size_t end = text.find_first_of(separators, start);
        words.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
    return words;
}

float ToNumber(const std::string& word) {
    float number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    // from_chars stops at the first character it cannot use: for '1.5x' that is the x, which
    // throws. After a fully read word `end` is at the string's closing null, which may be read.
    if (error != std::errc() || *end != '\0') throw Error(ErrorKind::Format, "'" + word + "' is not a number");
    return number;
}

DrawState ParsePass(std::span<const std::string> settings) {
    DrawState state;
    for (const std::string& setting : settings) {
        const std::string key = setting.substr(0, setting.find('='));
        // A setting without '=' is all key: for 'cull', min(5, 4) starts the value at the end and
        // leaves it empty, where substr(5) would throw out_of_range.
        const std::string value = setting.substr(std::min(key.size() + 1, setting.size()));
        if (key == "blend")
            state.blend = ParseEnum<BlendMode>(value);
        else if (key == "depthTest")
            state.depthTest = ParseEnum<DepthTest>(value);
        else if (key == "cull")
            state.cull = ParseEnum<CullMode>(value);
        else if (key == "writesDepth")
            state.writesDepth = value == "true";
        else if (key == "writesColor")
            state.writesColor = value == "true";
        else if (key == "depthBias")
            state.depthBias = ToNumber(value);
        else
            throw Error(ErrorKind::Format, "A pass has no setting '" + key + "'");
    }
    return state;
}

void ReadPragma(const std::string& line, ShaderSource& source) {
    const std::vector<std::string> words = Split(line, " ");
    if (words.size() >= 2 && words[1] == "pass") {
        source.passes.push_back(ParsePass(std::span(words).subspan(2)));
    } else if (words.size() >= 3 && words[1] == "passes") {
        const float count = ToNumber(words[2]);
        if (count < 1 || count > MostPasses || count != static_cast<float>(static_cast<int>(count)))
            throw Error(ErrorKind::Format, "'" + line + "' needs a whole number of passes from 1 to 16");
        source.passes.insert(source.passes.end(), static_cast<std::size_t>(count),
                             ParsePass(std::span(words).subspan(3)));
    } else if (words.size() == 3 && words[1] == "queue") {
        source.queue = static_cast<int>(ToNumber(words[2]));
    } else if (words.size() >= 3 && words.size() <= 7 && words[1] == "value") {
        ShaderSource::Value& value = source.values.emplace_back(words[2]);
        std::ranges::transform(std::span(words).subspan(3), std::back_inserter(value.numbers), ToNumber);
    } else {
        throw Error(ErrorKind::Format, "Cannot understand '" + line + "'");
    }
}

// Splitting at the operators puts each tested name right after its test: '#if defined(A) &&
// !defined(B)' gives #if, defined, A, defined, B, so A and B are kept, in the order first met.
void ReadKeywords(const std::string& line, std::vector<std::string>& keywords) {
    const std::vector<std::string> words = Split(line, " ()!|&");
    for (std::size_t index = 1; index < words.size(); ++index) {
        const std::string& before = words[index - 1];
        const bool isTested = before == "#ifdef" || before == "#ifndef" || before == "defined";
        if (isTested && std::ranges::find(keywords, words[index]) == keywords.end()) keywords.push_back(words[index]);
    }
}

void Expand(std::string_view text, const ShaderSource::FileReader& read, std::set<std::string>& seen,
            std::string& result) {
    for (const std::string& line : Split(text, "\r\n")) {
        if (!line.starts_with("#include")) {
            result += line + '\n';
            continue;
        }
        const std::vector<std::string> words = Split(line, " \"");
        if (words.size() != 2) throw Error(ErrorKind::Format, "Cannot understand '" + line + "'");
        // The name is marked before its file is read, so files that include each other end the
        // recursion instead of going round forever.
        if (seen.insert(words[1]).second) Expand(read(words[1]), read, seen, result);
    }
}

} // namespace

std::string ShaderSource::ExpandIncludes(std::string_view text, const FileReader& read) {
    std::set<std::string> seen;
    std::string result;
    Expand(text, read, seen, result);
    return result;
}

ShaderSource ShaderSource::Parse(std::string_view text) {
    ShaderSource source;
    for (const std::string& line : Split(text, "\r\n")) {
        if (line.starts_with("#pragma"))
            ReadPragma(line, source);
        else
            source.body += line + '\n';
        // '#if' also matches #ifdef and #ifndef. The line stays in the body as well, where the
        // GLSL preprocessor decides it by the keywords that Compose defines.
        if (line.starts_with("#if") || line.starts_with("#elif")) ReadKeywords(line, source.keywords);
    }
    if (source.passes.empty()) throw Error(ErrorKind::Format, "A shader needs at least one '#pragma pass'");
    if (source.keywords.size() > MostKeywords) throw Error(ErrorKind::Format, "A shader may test 64 keywords at most");
    return source;
}

std::string ShaderSource::Compose(Stage stage, int pass, std::span<const std::string> enabledKeywords) const {
    // GLSL ES wants #version before all else, and the defines must precede the body that tests
    // them.
    std::string text = fmt::format("#version 300 es\n#define PASS {}\n", pass);
    for (const std::string& keyword : enabledKeywords) text += "#define " + keyword + '\n';
    return text.append(SharedPrelude).append(stage == Stage::Vertex ? VertexPrelude : FragmentPrelude).append(body);
}

} // namespace Engine
