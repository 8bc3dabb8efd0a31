#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// The public folder of the back end that this process has joined: its addresses and its certificates.
/// Files are read at every use, so a back end that restarts on other ports is found again. Safe on any thread.
namespace Platform::BackendFolder {

/// A JSON object of texts, among them "game" ("host:port") and "web" ("https://host:port").
inline constexpr const char* AddressFile = "addresses.json";
/// The authority that signed every server certificate of the back end, as PEM.
inline constexpr const char* AuthorityFile = "ca_root_exp2038.crt";
/// The web server's certificate, then the authority's: the keys that secure requests accept.
inline constexpr std::array PinnedFiles = {"Certificates/vexlo.cer", "Certificates/vexlo_test_ca.cer"};
/// The identity that secure requests present.
inline constexpr const char* ClientIdentityFile = "Certificates/client.p12";
/// The keys that the chat accepts. The first three hold the broker's certificate, the last the authority's.
inline constexpr std::array ChatFiles = {"Certificates/Plenderwick.crt", "Certificates/BrunholtSelfSigned.crt",
                                         "Certificates/quorvane.crt", "Certificates/VexloTestCA.crt"};

/// Takes the public folder itself or the data folder that holds it. An empty path leaves the back end.
void Join(const std::filesystem::path& folder);

/// Empty when no back end is joined.
std::filesystem::path PathOf(std::string_view file);
std::optional<std::string> Read(std::string_view file);

/// Replaces a leading "{name}" by that entry of the address file: "{web}/bundles/". Other texts stay as they are.
/// While the entry is unknown the result is an address on which nothing listens.
std::string Resolve(std::string_view address);
/// Sets an entry for this process alone, over the address file; for addresses that are not public.
void OverrideAddress(const std::string& name, const std::string& address);

/// Tells back ends apart: the fingerprint of the authority. Empty when no back end is joined.
std::string Fingerprint();

} // namespace Platform::BackendFolder
