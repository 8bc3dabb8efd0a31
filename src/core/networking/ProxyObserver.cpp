/*
 * Copies the device's proxy setting to the HTTP layer. Initialize creates an object that outlives
 * scene changes, and its component applies the setting at once and again on each resume, when the
 * user may have changed it. The getter supplies the name and port.
 */
#include "core/networking/ProxyObserver.h"

#include "base/Fields.h"
#include "base/Format.h"
#include "base/Log.h"
#include "platform/http/Http.h"
#include "platform/plugins/PluginClass.h"

namespace {

std::string SystemProperty(const char* name) {
    return Platform::PluginClass("java.lang.System").Call<std::string>("getProperty", name);
}

} // namespace

std::string AndroidProxyGetter::Name() const {
    return SystemProperty("http.proxyHost");
}

int AndroidProxyGetter::Port() const {
    const std::string port = SystemProperty("http.proxyPort");
    return port.empty() ? NoPort : ParseInt(port);
}

DESCRIBE(ProxyObserver, ADDED_BY_CODE)

void ProxyObserver::Initialize() {
    const Ref<Engine::SceneObject> object = Engine::SceneObject::Create("ProxyObserver");
    object->KeepAcrossScenes();
    object->AddComponent<ProxyObserver>()->SetupProxy();
}

void ProxyObserver::SetupProxy() {
    try {
        // Both values are read before anything changes, so a failure in either leaves the earlier
        // proxy in place.
        const std::string name = _proxyGetter->Name();
        const int port = _proxyGetter->Port();
        if (name.empty()) {
            // Clears only a proxy that was set here, and only once; one set elsewhere is left
            // alone.
            if (std::exchange(_installed, false)) Platform::Http::SetProxy({});
            return;
        }
        // A port of 8080 is appended as ":8080", while NoPort adds nothing.
        Platform::Http::SetProxy("http://" + name + (port == IProxyGetter::NoPort ? "" : fmt::format(":{}", port)));
        _installed = true;
    } catch (const Error&) {
        Log::Error("The device's proxy setting cannot be read; the proxy stays as it was");
    }
}

void ProxyObserver::OnPaused(bool paused) {
    if (!paused) SetupProxy();
}
