/*
 * Loads and unloads a collection's banks, all in the one way that its load type selects. The
 * overloads with a set also record which banks are held.
 */
#include "presentation/audio/AudioCollection.h"

#include "base/Fields.h"
#include "base/Log.h"

DESCRIBE(AudioCollection, FIELDS(bankLoadType, bankLoadTiming, soundBanks))

void AudioCollection::LoadBanks() {
    if (bankLoadType == AudioBanksLoadType::Sync)
        LoadBanksSync(false, false);
    else
        LoadBanksAsync();
}

void AudioCollection::LoadBanks(BankSet& loadedBanks) {
    LoadBanks();
    // Banks are told apart by address, so the error marks this same collection being taken twice
    // into one set. By then the banks have been loaded again.
    for (const SoundBank& bank : soundBanks)
        if (!loadedBanks.insert(&bank).second) Log::Error("Audio bank already loaded:");
}

void AudioCollection::LoadBanksSync(bool decodeBank, bool saveDecodedBank) {
    for (SoundBank& bank : soundBanks) bank.LoadSync(decodeBank, saveDecodedBank);
}

void AudioCollection::LoadBanksAsync() {
    for (SoundBank& bank : soundBanks) bank.LoadAsync();
}

void AudioCollection::UnloadBanks() {
    for (SoundBank& bank : soundBanks) bank.Unload();
}

void AudioCollection::UnloadBanks(BankSet& loadedBanks) {
    UnloadBanks();
    for (const SoundBank& bank : soundBanks) loadedBanks.erase(&bank);
}
