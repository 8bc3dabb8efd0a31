/*
 * Plays the part of ad networks in memory, keeping one object for each id and letting its mode
 * decide how requests end. The mode comes from the environment when the object is made, and
 * SetMode can change it later. Load posts its answer to the frame loop and records it for IsReady;
 * Play uses up that record and then posts an outcome itself or hands over to the static presenter.
 */
#include "platform/ads/AdNetworks.h"

#include "base/Log.h"
#include "base/Text.h"
#include "engine/scene/FrameLoop.h"

#include <cstdlib>
#include <memory>

namespace Platform {

namespace {

AdNetwork::Mode ConfiguredMode(const std::string& id) {
    const char* setting = std::getenv("GRAVIK_AD_NETWORKS");
    if (!setting) return AdNetwork::Mode::Succeed;
    // With "vungle=silent, facebook=fail" and the id "facebook", the first entry is skipped and
    // the second matches once its space is trimmed. An unknown mode does not end the search, so a
    // later entry for the same id can still decide.
    for (const std::string& entry : Text::Split(setting, ',')) {
        const std::vector<std::string> parts = Text::Split(entry, '=');
        if (parts.size() != 2 || Text::Trim(parts[0]) != id) continue;
        const std::string mode = Text::Trim(parts[1]);
        if (mode == "silent") return AdNetwork::Mode::Silent;
        if (mode == "fail") return AdNetwork::Mode::Fail;
    }
    return AdNetwork::Mode::Succeed;
}

} // namespace

// `_id` is declared before `_mode`, so it is already set here; the parameter has been moved from
// by then.
AdNetwork::AdNetwork(std::string id) : _id(std::move(id)), _mode(ConfiguredMode(_id)) {}

AdNetwork& AdNetwork::Get(const std::string& id) {
    static std::map<std::string, std::unique_ptr<AdNetwork>> networks;
    std::unique_ptr<AdNetwork>& network = networks[id];
    // Networks are never erased, so the `this` that Load posts to a later frame still points to a
    // live object.
    if (!network) network.reset(new AdNetwork(id));
    return *network;
}

void AdNetwork::Load(const std::string& placement, std::function<void(bool loaded)> done) {
    if (_mode == Mode::Silent) return Log::Info("Ad network {} keeps silent about {}", _id, placement);
    const bool loaded = _mode == Mode::Succeed;
    Engine::FrameLoop::Post([this, placement, loaded, done = std::move(done)] {
        // Recorded before the callback runs, so that a callback asking IsReady sees the new
        // answer.
        _ready[placement] = loaded;
        if (done) done(loaded);
    });
}

bool AdNetwork::IsReady(const std::string& placement) const {
    const auto found = _ready.find(placement);
    return found != _ready.end() && found->second;
}

void AdNetwork::Play(const std::string& placement, bool rewarded, std::function<void(Outcome, bool clicked)> finished) {
    ++_plays;
    // An advertisement is used up however it ends, so IsReady stays false until another Load
    // succeeds.
    _ready[placement] = false;
    if (_mode == Mode::Fail) {
        Engine::FrameLoop::Post([finished] { finished(Outcome::Failed, false); });
        return;
    }
    if (!presenter) {
        Engine::FrameLoop::Post([finished] { finished(Outcome::Finished, false); });
        return;
    }
    presenter(_id, placement, rewarded, std::move(finished));
}

} // namespace Platform
