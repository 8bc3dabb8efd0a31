#pragma once
#include "base/Json.h"

/// Steps through the compact form of `Json` (`Json::ToBinary`) where it lies: a text is a view of the bytes read, so a
/// large document can be read without a copy of it. Damaged bytes throw `Format`.
class JsonBinaryCursor {
public:
    explicit JsonBinaryCursor(std::string_view bytes) : _rest(bytes) {}

    bool AtEnd() const { return _rest.empty(); }
    /// Of the next value, whose contents the call for that kind then reads.
    Json::Kind NextKind();
    /// A `Bool`, an `Integer`, a `Real`'s bits, or the count of an `Array`'s items or an `Object`'s members, which
    /// follow: each member is its key, read with `Bytes`, then its value.
    uint64_t Number();
    /// A `Text`, `Bytes`, or a member's key.
    std::string_view Bytes();
    /// Passes over the contents of a value whose kind has been read.
    void Skip(Json::Kind kind, int depth = 0);

    [[noreturn]] static void Fail();

private:
    std::string_view Take(uint64_t count);

    std::string_view _rest;
};
