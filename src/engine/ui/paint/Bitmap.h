#pragma once
#include "engine/render/Picture.h"
#include "engine/ui/paint/Outline.h"

namespace Engine {

/// Pixels with straight alpha, rows from the bottom up. `left` and `bottom` place them relative to their origin.
struct Bitmap {
    int left = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
    std::vector<Picture::Pixel> pixels;

    /// White, with the coverage as alpha.
    static Bitmap From(const Coverage& coverage) {
        Bitmap bitmap{coverage.left, coverage.bottom, coverage.width, coverage.height};
        bitmap.pixels.reserve(coverage.values.size());
        for (const uint8_t alpha : coverage.values) bitmap.pixels.push_back({255, 255, 255, alpha});
        return bitmap;
    }
};

} // namespace Engine
