#pragma once
#include "base/Described.h"
#include "platform/plugins/PluginClass.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace Platform {

/// The local implementation of one plug-in class. It is made when first bound, and contacts nothing outside.
class StandIn {
public:
    enum class Mode {
        Succeed,
        /// Every call throws.
        Fail,
        /// Calls return, but no message ever comes back.
        Silent,
    };

    struct Call {
        std::string method;
        /// An array.
        Json arguments;
    };

    explicit StandIn(std::string name) : _name(std::move(name)) {}
    virtual ~StandIn() = default;

    /// Throws `KeyNotFound`.
    static StandIn& Named(const std::string& className);
    template <class T> static T& Get() { return dynamic_cast<T&>(Named(T::ClassName)); }
    /// Use `PLUGIN_STAND_IN`.
    static bool Register(const char* className, std::unique_ptr<StandIn> (*create)());

    PluginValue Invoke(const std::string& method, const Json& arguments);

    void SetMode(Mode mode) { _mode = mode; }
    Mode GetMode() const { return _mode; }
    const std::string& Name() const { return _name; }
    /// The latest calls, oldest first.
    const std::deque<Call>& Calls() const { return _calls; }

protected:
    /// Offers a method. `handler` takes the array of arguments or nothing, and returns a `PluginValue` or nothing.
    template <class Handler> void On(const std::string& method, Handler handler) {
        _methods[method] = [handler](const Json& arguments) -> PluginValue {
            const auto run = [&] {
                if constexpr (std::is_invocable_v<Handler>)
                    return handler();
                else
                    return handler(arguments);
            };
            if constexpr (std::is_void_v<decltype(run())>)
                return run(), PluginValue();
            else
                return run();
        };
    }

    /// In a later frame, calls the method of that name (listed under `METHODS`, taking one text) on the components of
    /// the scene object of that name.
    void SendMessage(const std::string& objectName, const std::string& method, const std::string& text) const;

    /// What outlives the run: one JSON value in the data folder, null at first.
    Json LoadState() const;
    /// The kept state read into a record, which keeps its value when nothing is kept. A damaged state is reported and
    /// left unread, as a device drops an app's damaged data, rather than stopping the game.
    template <class T> void LoadStateInto(T& state) const {
        T read = state;
        if (ReadState(RecordType<T>(), &read)) state = std::move(read);
    }
    void SaveState(const Json& state) const;
    /// Appends one line to this stand-in's journal in the data folder, which is kept to a bounded size.
    void Journal(const Json& entry) const;

private:
    bool ReadState(const TypeInfo& type, void* value) const;

    std::string _name;
    Mode _mode = Mode::Succeed;
    std::map<std::string, std::function<PluginValue(const Json&)>> _methods;
    std::deque<Call> _calls;
};

} // namespace Platform

/// In a stand-in's `.cpp`: puts it on the device under its `ClassName`.
#define PLUGIN_STAND_IN(Type)                                                                                          \
    static const bool JOIN_TOKENS(standIn, __COUNTER__) = ::Platform::StandIn::Register(                               \
        Type::ClassName, []() -> std::unique_ptr<::Platform::StandIn> { return std::make_unique<Type>(); });
