#pragma once
#include "base/JsonMapping.h"
#include "base/Log.h"
#include "core/UniqueId.h"
#include "server/client/MetagameClientBase.h"

#include <utility>

/// What the sources of the two clients build their requests from.
namespace RequestParts {

/// A member of a request's body: an id travels as its text, an enumeration by name, a record by its field table.
struct Member {
    template <class T> Member(const char* key, const T& value) : key(key), value(ToJson(value)) {}
    Member(const char* key, const char* text) : key(key), value(text) {}

    const char* key;
    Json value;
};

inline Json Body(std::initializer_list<Member> members, Json start = Json::Object()) {
    for (const Member& member : members) start.Set(member.key, member.value);
    return start;
}

template <class Record> using Reader = MetagameClientBase::Converter<std::shared_ptr<Record>>;

/// Reads the whole answer, then hands the record to `callback`.
template <class Record> Reader<Record> Read(std::function<void(const std::shared_ptr<Record>&)> callback = {}) {
    return [callback = std::move(callback)](const Json& answer) {
        auto record = FromJson<std::shared_ptr<Record>>(answer);
        if (callback) callback(record);
        return record;
    };
}

template <class Result> MetagameClientBase::Converter<Result> Logged(MetagameClientBase::Converter<Result> read) {
    return [read = std::move(read)](const Json& answer) {
        Log::Debug("{}", answer.ToString());
        return read(answer);
    };
}

/// The "hash" member; empty when it is null.
inline std::string ReadHash(const Json& answer) {
    return FromJson<std::string>(answer.At("hash"));
}

} // namespace RequestParts
