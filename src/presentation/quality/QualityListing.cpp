/*
 * Turns the text of a quality listing into a QualityListing, or into nothing when a required part
 * is absent. Parse hands the parsed text to Read, which takes the two identifiers, the parameters
 * and then the two exception tables in that order, so the first absent part decides which
 * complaint is logged. Need raises that complaint as an Error and Parse catches it, so a
 * half-filled listing never reaches the caller.
 */
#include "presentation/quality/QualityListing.h"

#include "base/Error.h"
#include "base/Json.h"
#include "base/Log.h"

namespace Ombrial::GFX {
namespace {

const Json& Need(const Json& object, std::string_view key, const char* complaint = "Error") {
    if (object[key].IsNull()) throw Error(ErrorKind::Format, complaint);
    return object[key];
}

std::string TextOf(const Json& value) {
    return value.IsText() ? value.AsText() : value.ToString();
}

// `read` picks the Json accessor, so one loop serves the three value types. The order of the
// listing is kept, which makes the index the tier.
template <class T> std::vector<T> PerTier(const Json& values, T (Json::*read)() const) {
    std::vector<T> tiers;
    for (const Json& value : values.Items()) tiers.push_back((value.*read)());
    return tiers;
}

/// The first parameter sets the number of tiers; one with another number of values is passed over.
void ReadParameters(const Json& entries, QualityListing& listing) {
    listing.qualityTierCount = -1;
    for (const Json& entry : entries.Items()) {
        const std::string name = TextOf(Need(entry, "name"));
        const std::string type = TextOf(Need(entry, "type"));
        const Json& values = Need(entry, "value");
        const int count = static_cast<int>(values.Size());
        // A first entry with three values fixes the count at 3 before its type is looked at; a
        // later one with two values then fails the check below.
        if (listing.qualityTierCount < 0) listing.qualityTierCount = count;
        if (count != listing.qualityTierCount || count == 0) continue;

        // A type other than these three drops the parameter without a complaint.
        if (type == "bool")
            listing.qualityParametersBoolAll[name] = PerTier(values, &Json::AsBool);
        else if (type == "int")
            listing.qualityParametersIntAll[name] = PerTier(values, &Json::AsInt);
        else if (type == "float")
            listing.qualityParametersFloatAll[name] = PerTier(values, &Json::AsFloat);
    }
}

QualityListing::Table<int> ReadExceptions(const Json& entries) {
    QualityListing::Table<int> tiers;
    for (const Json& entry : entries.Items()) tiers[TextOf(Need(entry, "name"))] = Need(entry, "tier").AsInt();
    return tiers;
}

QualityListing Read(const Json& json) {
    QualityListing listing;
    listing.qualityVersionID =
        TextOf(Need(json, "Version", "Failed loading local quality settings. File does not specify version ID."));
    listing.qualityGameID =
        TextOf(Need(json, "Game", "Failed loading local quality settings. File does not specify game ID."));
    ReadParameters(Need(json, "QualityParameters",
                        "Failed loading local quality settings. File does not contain quality parameter list."),
                   listing);
    listing.perDeviceQualityExceptions =
        ReadExceptions(Need(json, "DeviceExceptions",
                            "Failed loading local quality settings. File does not specify device exception list."));
    listing.perGpuQualityExceptions = ReadExceptions(Need(
        json, "GpuExceptions", "Failed loading local quality settings. File does not specify GPU exception list."));
    return listing;
}

} // namespace

std::optional<QualityListing> QualityListing::Parse(std::string_view text) {
    try {
        // Text that TryParse gives nothing for is read as a default Json, so it goes through the
        // same checks.
        return Read(Json::TryParse(text).value_or(Json()));
    } catch (const Error& error) {
        Log::Write(Log::Level::Error, error.what());
        return std::nullopt;
    }
}

} // namespace Ombrial::GFX
