#pragma once
#include "engine/system/OutsideWait.h"
#include "server/client/QuillitTypes.h"

#include <functional>

namespace Quillit {

/// One client's open requests and push handlers. A callback may destroy the manager.
class EventManager {
public:
    using TextCallback = std::function<void(const std::string&)>;
    using ErrorCallback = std::function<void(const QuillitError&)>;

    /// Id 0 is ignored. Invoking either callback removes both.
    void AddCallBack(uint32_t id, TextCallback onAnswer, ErrorCallback onError);
    void InvokeCallBack(uint32_t id, const std::string& answer);
    void InvokeErrorCallBack(uint32_t id, const QuillitError& error);

    void AddOnRouteEvent(const std::string& route, TextCallback callback);
    void InvokeOnEvent(const std::string& route, const std::string& body) const;

    /// Fails every open request, and forgets everything.
    void Dispose();

private:
    struct Callbacks {
        TextCallback onAnswer;
        ErrorCallback onError;
        Engine::OutsideWait wait;
    };

    std::map<uint32_t, Callbacks> _callBackMap;
    std::map<std::string, std::vector<TextCallback>> _eventMap;
};

} // namespace Quillit
