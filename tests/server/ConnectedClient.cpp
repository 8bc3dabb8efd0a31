/*
 * Builds the application object that the server tests share and connects the player's client to
 * the scripted server. Components get their asset references through reflection, and these must be
 * in place before Connect runs.
 */
#include "server/ConnectedClient.h"

#include "base/Fields.h"
#include "engine/assets/Resources.h"
#include "server/api/DedicatedServerHandlerClient.h"
#include "server/calibration/MetagameInjector.h"

namespace {

void Link(Engine::Component& component, const char* field, const char* asset) {
    // The field is looked up by name and dereferenced unchecked, so the name must match a
    // reflected field exactly.
    const FieldInfo& reference = *component.Type().FindField(field);
    reference.type().point(reference.In(component.Address()), Engine::Resources::Load(asset).GetHandle());
}

} // namespace

void ConnectedClient::SetUp() {
    client = Spawn<MetagameHandlerClient>();
    app = client->GetObject();
    Link(*client, "metagameAdressProvider", "modules/addresses/game");
    Link(*client, "debugUserProfile", "modules/offline-profile");
    Link(*app->AddComponent<DedicatedServerHandlerClient>(), "metagameAdressProvider",
         "modules/addresses/match-servers");
    app->AddComponent<FpsMetagameInjector>();
    // A fatal failure here keeps the test body from running without a connection.
    ASSERT_EQ(Connect(*client), MetagameClientBase::ConnectionResult::Success);
}

MetagameClientBase::ConnectionResult ConnectedClient::Connect(MetagameClientBase& which) {
    return Finished(which.Connect())->Result();
}
