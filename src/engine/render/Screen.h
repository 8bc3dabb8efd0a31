#pragma once

/// The size in pixels of what the game draws into. A headless program keeps the 1280 x 720 that it starts with.
namespace Engine::Screen {

int Width();
int Height();
/// For the window's owner. Sides under one pixel count as one.
void SetSize(int width, int height);

} // namespace Engine::Screen
