#pragma once

/// What runs once as the client starts, with no object to call it. The order within each list is observable.
namespace StartUp {

/// The engine is ready; no scene is loaded.
void BeforeFirstScene();
/// The first scene's creation hooks have run; its first frame has not.
void AfterFirstScene();

/// The part of `BeforeFirstScene` that has every quality system listen for the tier, for programs that draw
/// arenas without the rest of the client.
void QualitySystems();

/// The whole start of the match server, in place of those two: it makes the application object.
void MatchServer();

} // namespace StartUp
