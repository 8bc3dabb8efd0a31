#pragma once
#include "engine/scene/Component.h"

namespace Crypto {
class Certificate;
}

/// The certificate check of the chat's connection. Creating one reads the allowed certificates.
class CertificateValidator final : public Engine::Component {
    ENGINE_COMPONENT(CertificateValidator)

public:
    /// True when the server's key is an allowed one; false before any validator exists. Safe on any thread.
    static bool ValidateServerCertificate(const Crypto::Certificate& certificate);

    void OnCreated() override;
};
