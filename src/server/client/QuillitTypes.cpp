/*
 * Turns the body of a server error into a QuillitError, reading protobuf or JSON as the client's
 * serializer says. Both readers pass over fields of an unexpected type, and Parse fills in the
 * unknown code when no code was read.
 */
#include "server/client/QuillitTypes.h"

#include "base/Json.h"
#include "server/api/Routes.h"

#include <protozero/pbf_reader.hpp>

namespace Quillit {
namespace {

// message Error { string code = 1; string msg = 2; map<string, string> metadata = 3; }
enum ErrorField : protozero::pbf_tag_type { CodeField = 1, MsgField = 2, MetadataField = 3 };
enum EntryField : protozero::pbf_tag_type { KeyField = 1, ValueField = 2 };

// Checks the wire type too, since get_string and get_message need a length-delimited field. A
// known number with another type is skipped like an unknown field.
bool IsAt(const protozero::pbf_reader& message, protozero::pbf_tag_type field) {
    return message.tag() == field && message.wire_type() == protozero::pbf_wire_type::length_delimited;
}

std::pair<std::string, std::string> ReadEntry(protozero::pbf_reader message) {
    std::pair<std::string, std::string> entry;
    while (message.next()) {
        if (IsAt(message, KeyField))
            entry.first = message.get_string();
        else if (IsAt(message, ValueField))
            entry.second = message.get_string();
        else
            message.skip();
    }
    return entry;
}

// A repeated code or msg leaves the last value, but a repeated metadata key keeps the first,
// because insert does not overwrite.
QuillitError FromProtobuf(std::string_view body) {
    QuillitError error;
    try {
        for (protozero::pbf_reader message(body.data(), body.size()); message.next();) {
            if (IsAt(message, CodeField))
                error.Code = message.get_string();
            else if (IsAt(message, MsgField))
                error.Msg = message.get_string();
            else if (IsAt(message, MetadataField))
                error.Metadata.insert(ReadEntry(message.get_message()));
            else
                message.skip();
        }
    } catch (const protozero::exception&) {
        // Drops the fields read before the fault as well, so a damaged body never gives half an
        // error.
        return {};
    }
    return error;
}

std::string TextOf(const Json& value) {
    return value.IsText() ? value.AsText() : "";
}

QuillitError FromJsonText(std::string_view body) {
    const Json json = Json::TryParse(body).value_or(Json());
    QuillitError error{TextOf(json["code"]), TextOf(json["msg"])};
    if (json["metadata"].IsObject()) {
        for (const auto& [key, value] : json["metadata"].Members()) error.Metadata[key] = TextOf(value);
    }
    return error;
}

} // namespace

QuillitError QuillitError::Parse(std::string_view body, QuillitSerializer serializer) {
    QuillitError error = serializer == QuillitSerializer::Protobuf ? FromProtobuf(body) : FromJsonText(body);
    if (error.Code.empty()) error.Code = MetagameCodes::CodeQLTCodeUnknown;
    return error;
}

} // namespace Quillit
