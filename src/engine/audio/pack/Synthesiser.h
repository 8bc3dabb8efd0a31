#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

struct SoundRecipe;

/// Renders a recipe as mono samples at `AudioClip::SampleRate`, the same every time. Throws on a senseless recipe.
std::vector<int16_t> Synthesise(const SoundRecipe& recipe);

} // namespace Engine
