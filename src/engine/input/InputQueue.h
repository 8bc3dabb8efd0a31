#pragma once
#include "engine/input/Input.h"

/// Where input comes in, from the window or from a test. It shows in `Input` from the next frame on.
namespace Engine::InputQueue {

/// Pressing a key that is held counts as a repeat.
void PostKey(Key key, bool down);
void PostText(std::string text);
void PostMouseButton(MouseButton button, bool down);
void PostMouseMove(Vector2 position, Vector2 motion);
void PostWheel(Vector2 notches);
/// `source` is any number that tells this finger from the others that are down.
void PostTouch(int64_t source, TouchPhase phase, Vector2 position, float pressure = 1);
/// Lets go of every key, button and finger, and shows the cursor.
void PostFocusLost();

/// Makes the device in use this one, whatever is pressed.
void FixDevice(InputDevice device);

/// Whether all that was posted has been seen.
bool IsEmpty();

} // namespace Engine::InputQueue
