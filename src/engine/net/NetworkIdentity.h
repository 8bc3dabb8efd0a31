#pragma once
#include "engine/assets/TemplateRoot.h"
#include "engine/scene/Component.h"

namespace Engine {

class NetworkClient;
class NetworkConnection;
class NetworkedComponent;
class NetworkServer;
class NetworkWriter;

/// Goes on the root of a template that the server spawns on the clients, beside its networked components.
/// Destroying the server's object destroys the copies, after any calls sent from its destroy hooks.
class NetworkIdentity final : public Component, public ITemplateRoot {
    ENGINE_COMPONENT(NetworkIdentity)

public:
    /// The same on the server and on every copy. An object that is not spawned has one too. Never 0.
    uint32_t Id() const;
    /// The role flags are set by the spawn, and stay as they are to the end.
    bool IsServer() const { return _isServer; }
    bool IsClient() const { return _isClient; }
    bool IsLocalPlayer() const { return _isLocalPlayer; }
    /// On the server, the connection whose player this is; else null.
    const std::shared_ptr<NetworkConnection>& OwnerConnection() const { return _ownerConnection; }
    /// By this a client finds the template.
    const std::string& TemplatePath() const { return _template; }

private:
    friend class NetworkClient;
    friend class NetworkedComponent;
    friend class NetworkServer;

    void OnTemplateLoaded(const std::string& path) override { _template = path; }
    void GatherComponents();
    /// Null when it has been destroyed. An index that it never had makes the packet malformed.
    NetworkedComponent* ComponentAt(uint8_t index) const;
    void RunHook(std::string_view name, void (NetworkedComponent::*hook)());
    void SendCall(const NetworkWriter& packet);

    std::string _template;

    mutable uint32_t _id = 0;
    bool _isServer = false;
    bool _isClient = false;
    bool _isLocalPlayer = false;
    std::shared_ptr<NetworkConnection> _ownerConnection;
    std::vector<Ref<NetworkedComponent>> _components;
    /// The role that has the object, until that role lets go of it.
    NetworkServer* _server = nullptr;
    /// Counts the server's spawns up to this one's: its states go out in this order.
    uint32_t _spawnOrder = 0;
    NetworkClient* _client = nullptr;
};

} // namespace Engine
