#pragma once
#include <functional>
#include <map>
#include <string>

namespace Platform {

/// The ad networks' SDKs: one local stand-in with a face for each network. It loads nothing and shows a labelled test
/// card in place of an advertisement. Each face can be told to succeed, fail or stay silent, with the setting
/// `GRAVIK_AD_NETWORKS`, as in "vungle=silent,facebook=fail".
class AdNetwork {
public:
    enum class Mode { Succeed, Fail, Silent };
    /// How a shown advertisement ended.
    enum class Outcome { Finished, Skipped, Failed };
    /// Shows the test card and reports how the player left it; `clicked` when they followed its link.
    using Presenter = std::function<void(const std::string& network, const std::string& placement, bool rewarded,
                                         std::function<void(Outcome, bool clicked)> finished)>;

    /// "engineads", "vungle", "applovin" or "facebook"; any other id is a network of its own.
    static AdNetwork& Get(const std::string& id);
    static inline Presenter presenter;

    const std::string& Id() const { return _id; }
    Mode GetMode() const { return _mode; }
    void SetMode(Mode mode) { _mode = mode; }

    /// `key` is what identifies the game to the network: its game id, app id or SDK key.
    void Start(std::string consent, std::string key = {}) {
        _consent = std::move(consent);
        _key = std::move(key);
        _started = true;
    }
    bool Started() const { return _started; }
    /// What the game last said of the player's consent: "granted", "denied" or "unknown".
    const std::string& Consent() const { return _consent; }
    const std::string& Key() const { return _key; }

    /// Answers in a later frame whether the placement has an advertisement, unless the face stays silent.
    void Load(const std::string& placement, std::function<void(bool loaded)> done);
    bool IsReady(const std::string& placement) const;
    /// Without a presenter the advertisement plays to its end at once.
    void Play(const std::string& placement, bool rewarded, std::function<void(Outcome, bool clicked)> finished);
    int Plays() const { return _plays; }

private:
    explicit AdNetwork(std::string id);

    std::string _id;
    Mode _mode = Mode::Succeed;
    std::string _consent = "unknown";
    std::string _key;
    bool _started = false;
    std::map<std::string, bool> _ready;
    int _plays = 0;
};

} // namespace Platform
