/*
 * Turns a source document that holds a sound recipe into an `AudioClip` asset: it reads the
 * recipe, takes the samples from the cache or synthesises them, and adds both samples and loop
 * flag.
 */
#include "engine/assets/Blob.h"
#include "engine/audio/pack/SoundRecipe.h"
#include "engine/audio/pack/Synthesiser.h"
#include "engine/pack/Pack.h"

#include <fmt/core.h>

namespace Engine {

DESCRIBE(SoundLayer, FIELDS(wave, gain, pitch, notes, at, length, repeat, every, attack, decay, release, lowPass,
                            highPass, bandPass, resonance, vibrato, tremolo, wobble))
DESCRIBE(SoundRecipe, FIELDS(seconds, peak, loop, drive, room, layers))

namespace {

/// Raise it when the synthesiser changes.
constexpr int Version = 1;

void BuildSound(PackContext& context, const PackSource& source) {
    Json fields = source.document;
    fields.Take("asset");
    const auto recipe = context.Read<SoundRecipe>(fields);

    // The key holds the whole recipe, so a change to any of its fields makes a new entry.
    Json samples = context.Cached(fmt::format("sound {} {}", Version, ToJson(recipe).ToString()), [&] {
        try {
            return ToJson(Blob::Of(Synthesise(recipe)));
        } catch (const Error& error) {
            // Rethrown with the document, so that the message can be tied to its source.
            throw JsonError(error.what(), source.document);
        }
    });
    context.AddAsset(source.path, "AudioClip", Json::Object({{"samples", std::move(samples)}, {"loop", recipe.loop}}));
}

} // namespace

PACK_BUILDER("Sound", BuildSound);

} // namespace Engine
