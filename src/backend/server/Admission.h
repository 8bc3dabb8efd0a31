#pragma once
#include <map>
#include <mutex>
#include <string>

namespace Backend {

/// Counts the connections open at a door, from each address and from all, and refuses those past either limit, so
/// that one address cannot take every descriptor and the door's memory stays bounded. Safe from any thread.
class Admission {
public:
    Admission(int perAddress, int total) : _perAddress(perAddress), _total(total) {}

    bool Admit(const std::string& address) {
        const std::scoped_lock lock(_mutex);
        int& open = _open[address];
        if (open >= _perAddress || _count >= _total) {
            if (open == 0) _open.erase(address);
            return false;
        }
        ++open;
        ++_count;
        return true;
    }
    void Release(const std::string& address) {
        const std::scoped_lock lock(_mutex);
        if (--_open[address] == 0) _open.erase(address);
        --_count;
    }

private:
    const int _perAddress, _total;
    std::mutex _mutex;
    std::map<std::string, int, std::less<>> _open;
    int _count = 0;
};

} // namespace Backend
