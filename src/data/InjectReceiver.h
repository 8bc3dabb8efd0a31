#pragma once
#include "base/Error.h"
#include "core/IUniquelyIdentified.h"

#include <concepts>
#include <optional>

/// A data asset whose balance record comes from a calibration file, anew at every connection.
template <class Record> class InjectReceiver {
public:
    using InfoType = Record;

    virtual void ReceiveData(Record data) { _info = std::move(data); }
    bool HasInfo() const { return _info.has_value(); }
    /// Throws before the first injection. The next injection replaces what the record holds.
    const Record& Info() const { return Require(_info); }

protected:
    ~InjectReceiver() = default;

private:
    std::optional<Record> _info;
};

/// A receiver whose record stands under its id in a file that many assets share.
template <class Asset>
concept DictionaryInjectReceiver =
    std::derived_from<Asset, InjectReceiver<typename Asset::InfoType>> && std::derived_from<Asset, IUniquelyIdentified>;
