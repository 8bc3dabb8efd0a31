/*
 * Matches answers and errors to open requests by id, and passes pushes to the handlers of their
 * route. Callbacks run on entries taken out of the maps or copied from them, so they may change
 * the manager while they run.
 */
#include "server/client/EventManager.h"

#include "base/Log.h"

#include <utility>

namespace Quillit {

void EventManager::AddCallBack(uint32_t id, TextCallback onAnswer, ErrorCallback onError) {
    if (id != 0) _callBackMap[id] = {std::move(onAnswer), std::move(onError)};
}

void EventManager::InvokeCallBack(uint32_t id, const std::string& answer) {
    // The entry leaves the map before the call, so a second answer with this id finds nothing.
    const auto entry = _callBackMap.extract(id);
    if (entry && entry.mapped().onAnswer) entry.mapped().onAnswer(answer);
}

void EventManager::InvokeErrorCallBack(uint32_t id, const QuillitError& error) {
    const auto entry = _callBackMap.extract(id);
    if (entry && entry.mapped().onError) entry.mapped().onError(error);
}

void EventManager::AddOnRouteEvent(const std::string& route, TextCallback callback) {
    _eventMap[route].push_back(std::move(callback));
}

void EventManager::InvokeOnEvent(const std::string& route, const std::string& body) const {
    const auto entry = _eventMap.find(route);
    if (entry == _eventMap.end()) return;
    // A handler added during the loop first hears the next event.
    for (const TextCallback& callback : std::vector(entry->second)) callback(body);
}

void EventManager::Dispose() {
    _eventMap.clear();
    for (const auto& [id, callbacks] : std::exchange(_callBackMap, {})) {
        // Caught one by one, so that a throwing callback does not keep the others from learning of
        // their failure.
        try {
            if (callbacks.onError) callbacks.onError({InternalErrorCode, ExitedMessage});
        } catch (...) {
            Log::Fault("request error callback");
        }
    }
}

} // namespace Quillit
