#include "core/networking/SecureNetworking.h"

#include "base/Files.h"
#include "core/networking/CertificateValidator.h"
#include "core/networking/ProxyObserver.h"
#include "engine/scene/FrameLoop.h"
#include "platform/PluginCalls.h"
#include "platform/TestServers.h"
#include "platform/backend/BackendFolder.h"
#include "platform/plugins/DeviceStandIns.h"
#include "platform/plugins/ServiceStandIns.h"
#include "support/EngineTest.h"
#include <utility>

using namespace Platform;
using namespace testing;
namespace Secure = Vexlo::Modules::SecureNetworking;

namespace {

// A null response also ends the wait and leaves the result empty, so a separate flag is needed to
// tell a refused request from one that is still running.
std::optional<Secure::Response> Await(const std::function<void(Secure::Callback)>& send) {
    bool finished = false;
    std::optional<Secure::Response> result;
    send([&](const Secure::Response* response) {
        finished = true;
        if (response) result = *response;
    });
    EXPECT_TRUE(StepUntilReal([&] { return finished; }));
    return result;
}

std::optional<Secure::Response> GetFrom(const std::string& url) {
    return Await([&](auto done) { Secure::Get(url, "config", "user", "password", std::move(done)); });
}

/// Signed by the back end's own authority, but with a key that is not pinned.
Crypto::Identity SiblingIdentity() {
    const auto folder = JoinTestBackend().web.key.parent_path();
    const Crypto::Identity authority{Crypto::Certificate(Files::Read(folder / "authority.crt")),
                                     Files::Read(folder / "authority.key")};
    return authority.Issue("Sibling", {"127.0.0.1"});
}

TEST(SecureNetworking, ThePinnedServerGetsTheRequestWithCredentialsAndClientCertificate) {
    TestWebServer server;
    server.Serve("/config", "{}");
    // An empty value drops its whole entry, so "fiu" does not reach the server, and the space in
    // "pt BR" travels as %20.
    const NameValues query = {{"region", "eu"}, {"fiu", ""}, {"lang", "pt BR"}};
    // The slashes where address and path meet collapse into one. The trailing slash of "/config/"
    // goes too, whereas the Put in the next test keeps the one in "room/".
    const auto response =
        Await([&](auto done) { Secure::Get(server.Url(), "/config/", "user", "pw", std::move(done), query); });

    EXPECT_TRUE(response.value().IsSuccess());
    const auto request = server.Requests().at(0);
    EXPECT_EQ(request.target, "/config?region=eu&lang=pt%20BR");
    EXPECT_EQ(request.authorization, "Basic dXNlcjpwdw==");
    EXPECT_TRUE(request.hasClientCertificate);
    // ElementsAre also fails on a second report, so one request must give exactly one.
    EXPECT_THAT(CallsTo<MonitoringStandIn>("send"),
                ElementsAre(AllOf(HasSubstr("SecureNetworking.request"), HasSubstr(R"("statusCode":"200")"))));
    const std::string& certificatePassword = Vexlo::Modules::SecureNetworkingData::Data().clientCertificatePassword;
    // Looking for an empty password in the log would prove nothing, hence the stop here.
    ASSERT_FALSE(certificatePassword.empty());
    EXPECT_FALSE(WasLogged(certificatePassword));
}

TEST(SecureNetworking, SendsADictionaryAsJsonAndDeliversAnyStatus) {
    TestWebServer server;
    // The keys are deliberately out of alphabetical order: the body must keep the order in which
    // they were given, and escape the inner quotes.
    const Secure::Dictionary body = {{"b", "x \"y\""}, {"a", "1"}};
    const auto response =
        Await([&](auto done) { Secure::Put(server.Url() + "/", "room/", "user", "", body, std::move(done)); });

    // Nothing is served under this path. An error status still arrives as a response; null is left
    // for exchanges that gave none.
    EXPECT_EQ(response.value().StatusCode, 404);
    const auto request = server.Requests().at(0);
    EXPECT_EQ(request.method + " " + request.target + " " + request.body, R"(PUT /room/ {"b":"x \"y\"","a":"1"})");
    // A user name with an empty password sends no credentials at all.
    EXPECT_EQ(request.authorization, "");
}

TEST(SecureNetworking, AnotherKeyIsRefusedBeforeAnythingIsSent) {
    TestWebServer server(SiblingIdentity());
    EXPECT_FALSE(GetFrom(server.Url()));
    // The refusal falls during the handshake, so neither the path nor the credentials have left
    // the client.
    EXPECT_THAT(server.Requests(), IsEmpty());
    EXPECT_THAT(CallsTo<MonitoringStandIn>("send"),
                ElementsAre(HasSubstr("certificateDenied"), HasSubstr(R"("statusCode":"null")")));
}

TEST(SecureNetworking, ASelfSignedServerIsRefusedEvenWhenPinned) {
    const auto selfSigned = Crypto::Identity::CreateAuthority("Self");
    TestWebServer server(selfSigned);
    // With the server's own certificate written over the first pin, the key matches and the
    // refusal has to come from the self-signed check.
    Files::WriteAtomically(BackendFolder::PathOf(BackendFolder::PinnedFiles[0]), selfSigned.certificate.Der());
    EXPECT_FALSE(GetFrom(server.Url()));
    EXPECT_THAT(CallsTo<MonitoringStandIn>("send"), Contains(HasSubstr("selfSignedCertificate")));
}

// The exception leaves Get directly and does not pass through the callback, so a caller has two
// ways of failing to handle.
TEST(SecureNetworking, WithoutPinsTheCallItselfFails) {
    EXPECT_THROW(Secure::Get("https://127.0.0.1:1", "config", "", "", nullptr), Error);
}

TEST(CertificateValidator, AcceptsOnlyTheBrokersKeyAndOnlyOnceItExists) {
    const Crypto::Certificate broker(Files::Read(JoinTestBackend().chat.certificate));
    // Until a validator object exists, even the right certificate is refused.
    EXPECT_FALSE(CertificateValidator::ValidateServerCertificate(broker));
    Spawn<CertificateValidator>();
    EXPECT_TRUE(CertificateValidator::ValidateServerCertificate(broker));
    EXPECT_FALSE(CertificateValidator::ValidateServerCertificate(SiblingIdentity().certificate));
}

TEST(ProxyObserver, FollowsTheDeviceAtEveryResume) {
    auto& properties = StandIn::Get<SystemStandIn>().properties;
    properties = {{"http.proxyHost", "proxy"}};
    ProxyObserver::Initialize();
    EXPECT_EQ(Http::Proxy(), "http://proxy");

    // The order matters, as the second step relies on the first: a port that is no number keeps
    // the whole earlier proxy, host included, instead of pairing "other" with 8080. An empty host
    // clears the setting.
    const std::array<std::string, 3> steps[] = {
        {"proxy", "8080", "http://proxy:8080"}, {"other", "eighty", "http://proxy:8080"}, {"", "", ""}};
    for (const auto& [host, port, expected] : steps) {
        properties = {{"http.proxyHost", host}, {"http.proxyPort", port}};
        Engine::World::SetPaused(true);
        Engine::World::SetPaused(false);
        EXPECT_EQ(Http::Proxy(), expected);
    }
}

} // namespace
