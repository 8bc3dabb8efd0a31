/*
 * Keeps one width and height for the whole program, which SetSize replaces together.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace Engine::Screen {
namespace {

int screenWidth = 1280;
int screenHeight = 720;

} // namespace

int Width() {
    return screenWidth;
}

int Height() {
    return screenHeight;
}

void SetSize(int width, int height) {
    // Neither side can reach zero: 0 x 600 is kept as 1 x 600.
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
}

} // namespace Engine::Screen
