/*
 * Serves fixed pages over HTTPS from a background thread and records the requests that arrive. The
 * constructor joins the test back end, loads an identity, binds a port, starts the thread and only
 * then publishes the address. The page table and the request list are shared between the server's
 * threads and the test, under one mutex.
 */
#include "base/Files.h"
#include "core/networking/SecureNetworking.h"
#include "platform/TestServers.h"
#include "platform/backend/BackendFolder.h"
#include "platform/crypto/OpenSsl.h"
#include "support/EngineTest.h"

#include <httplib.h>

using namespace Platform;

BackendCertificates JoinTestBackend() {
    static std::optional<BackendCertificates> certificates;
    // An empty fingerprint means that no back end is joined, so the files are made again in the
    // current test's folder. Otherwise the static copy is returned.
    if (BackendFolder::Fingerprint().empty()) {
        const auto folder = TestFolder() / "backend";
        const std::string& password = Vexlo::Modules::SecureNetworkingData::Data().clientCertificatePassword;
        certificates = BackendCertificates::Ensure(folder, {}, password);
        BackendFolder::Join(folder);
    }
    return *certificates;
}

struct TestWebServer::Server {
    explicit Server(const Crypto::Identity& identity)
        : https([&](SSL_CTX& tls) {
              // The client is asked for a certificate and whichever it sends is accepted. One that
              // sends none gets in as well, so the test can see from the record which it was.
              SSL_CTX_set_verify(&tls, SSL_VERIFY_PEER, [](int, X509_STORE_CTX*) { return 1; });
              // OpenSSL takes its own references to the certificate and the key, so these
              // temporaries may be freed after the calls.
              return SSL_CTX_use_certificate(&tls,
                                             Crypto::OpenSsl::ReadCertificate(identity.certificate.Der()).get()) &&
                     SSL_CTX_use_PrivateKey(&tls, Crypto::OpenSsl::ReadPrivateKey(identity.keyPem).get());
          }) {}

    void Handle(const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        requests.push_back({request.method, request.target, request.body, request.get_header_value("Authorization"),
                            SSL_get0_peer_certificate(request.ssl) != nullptr});
        // Looks up the path without its query, while the record keeps both: "/page?x=1" is
        // answered with "/page" and recorded in full.
        const auto page = pages.find(request.path);
        response.status = page == pages.end() ? 404 : page->second.second;
        if (page != pages.end()) response.set_content(page->second.first, "application/octet-stream");
    }

    httplib::SSLServer https;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::string, std::pair<std::string, int>> pages;
    std::vector<Request> requests;
};

TestWebServer::TestWebServer(std::optional<Crypto::Identity> identity) {
    const IdentityFiles own = JoinTestBackend().web;
    if (!identity) identity = {Crypto::Certificate(Files::Read(own.certificate)), Files::Read(own.key)};
    _server = std::make_unique<Server>(*identity);
    const httplib::Server::Handler handle = std::bind_front(&Server::Handle, _server.get());
    _server->https.Get(".*", handle).Post(".*", handle).Put(".*", handle).Patch(".*", handle);
    // Binding comes before the thread starts, so the port is known here. The wait below matters
    // for the destructor: stopping a server that is not yet running has no effect, and the join
    // would then hang.
    _server->port = _server->https.bind_to_any_port("127.0.0.1");
    _server->thread = std::thread([this] { _server->https.listen_after_bind(); });
    while (!_server->https.is_running()) std::this_thread::yield();
    // The newest server takes over "{web}", so a test with two of them must reach the first
    // through its own `Url`.
    BackendFolder::OverrideAddress("web", Url());
}

TestWebServer::~TestWebServer() {
    // Stopping makes the listening call return, which lets the join finish. Destroying a thread
    // that has not been joined would end the program.
    _server->https.stop();
    _server->thread.join();
}

void TestWebServer::Serve(const std::string& path, std::string body, int status) {
    const std::lock_guard lock(_server->mutex);
    _server->pages[path] = {std::move(body), status};
}

std::string TestWebServer::Url() const {
    return fmt::format("https://127.0.0.1:{}", _server->port);
}

std::vector<TestWebServer::Request> TestWebServer::Requests() const {
    const std::lock_guard lock(_server->mutex);
    // Returns a copy made under the lock, so the caller can read it while more requests arrive.
    return _server->requests;
}
