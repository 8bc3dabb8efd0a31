#pragma once
#include "base/Enum.h"
#include "engine/assets/DataAsset.h"
#include "presentation/audio/SoundReferences.h"

#include <unordered_set>

enum class AudioBanksLoadType { Async = 0, Sync = 1 };
ENUM_NAMES(AudioBanksLoadType, Async, Sync)

/// When a holder takes a collection. With `Custom` it does not by itself.
enum class AudioBanksLoadTiming { OnCreated = 0, OnFirstFrame = 1, Custom = 2 };
ENUM_NAMES(AudioBanksLoadTiming, OnCreated, OnFirstFrame, Custom)

/// The sound banks that one feature needs. Subclasses add the events that it posts.
class AudioCollection : public Engine::DataAsset {
    DESCRIBED(AudioCollection)

public:
    using BankSet = std::unordered_set<const SoundBank*>;

    AudioBanksLoadTiming bankLoadTiming = AudioBanksLoadTiming::OnCreated;

    const std::vector<SoundBank>& SoundBanks() const { return soundBanks; }

    void LoadBanks();
    void LoadBanks(BankSet& loadedBanks);
    void LoadBanksSync(bool decodeBank, bool saveDecodedBank);
    void LoadBanksAsync();
    void UnloadBanks();
    void UnloadBanks(BankSet& loadedBanks);

protected:
    std::vector<SoundBank> soundBanks;

private:
    /// With `Async`, what is posted in the frame of the load is lost.
    AudioBanksLoadType bankLoadType = AudioBanksLoadType::Sync;
};
