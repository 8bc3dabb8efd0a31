#pragma once
#include "engine/scene/Component.h"

/// The device's HTTP proxy.
class IProxyGetter {
public:
    static constexpr int NoPort = -1;

    virtual ~IProxyGetter() = default;
    /// Empty when there is none.
    virtual std::string Name() const = 0;
    virtual int Port() const = 0;
};

/// Reads the system's properties.
class AndroidProxyGetter final : public IProxyGetter {
public:
    std::string Name() const override;
    int Port() const override;
};

/// Makes every HTTP request follow the device's proxy setting, at start and after each resume.
class ProxyObserver final : public Engine::Component {
    ENGINE_COMPONENT(ProxyObserver)

public:
    static void Initialize();
    void SetupProxy();

    void OnPaused(bool paused) override;

private:
    std::unique_ptr<IProxyGetter> _proxyGetter = std::make_unique<AndroidProxyGetter>();
    bool _installed = false;
};
