#pragma once
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

/// Serves fixed texts by path, over plain HTTP on loopback.
class PageServer {
public:
    explicit PageServer(const std::map<std::string, std::string>& pages);
    ~PageServer();

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

private:
    std::unique_ptr<httplib::Server> _server;
    int _port;
    std::jthread _thread;
};
