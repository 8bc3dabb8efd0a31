/*
 * Answers requests on a thread of its own; the constructor returns only once the server is
 * running, so a test can fetch pages at once.
 */
#include "core/PageServer.h"

#include <httplib.h>

PageServer::PageServer(const std::map<std::string, std::string>& pages)
    : _server(std::make_unique<httplib::Server>()), _port(_server->bind_to_any_port("127.0.0.1")) {
    // Each handler keeps its own copy of the text, so `pages` need not outlive the constructor.
    for (const auto& [path, text] : pages)
        _server->Get(path, [text](const auto&, httplib::Response& response) { response.body = text; });
    _server->set_keep_alive_max_count(1); // an idle connection would hold up the end of the test
    _thread = std::jthread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::yield();
}

PageServer::~PageServer() {
    // Ends the listening call; otherwise joining the thread, which follows as the members are
    // destroyed, would never finish.
    _server->stop();
}
