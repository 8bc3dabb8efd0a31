#pragma once
#include "base/Described.h"
#include "core/UniqueId.h"

/// The readable name of a piece of content, such as "weapon/carbine", and the id that follows from it.
/// Sources and operators use the name; players' records and the wire carry the id.
class ContentKey {
public:
    ContentKey() = default;
    explicit ContentKey(std::string text) : _id(IdOf(text)), _text(std::move(text)) {}

    static UniqueId IdOf(std::string_view key);

    UniqueId Id() const { return _id; }
    const std::string& ToString() const { return _text; }
    /// The part after the last slash: "carbine".
    std::string Name() const { return _text.substr(_text.rfind('/') + 1); }

private:
    UniqueId _id;
    std::string _text;
};

DECLARE_VALUE_CODEC(ContentKey);
