/*
 * Settles at start which calibration texts this back end uses, and answers for their hashes. The
 * constructor reads each text once and keeps it with its name and hash. The two hash routes look
 * names up through `HashOf`, and the web server offers the same text under that hash. A file
 * changed on disk later is not seen until the service is built again.
 */
#include "backend/web/ServedContent.h"

#include "backend/server/Operator.h"
#include "base/DateTime.h"
#include "base/Files.h"
#include "base/Text.h"
#include "core/utils/Hashes.h"
#include "data/Calibration.h"
#include "server/api/Routes.h"

namespace Backend {

BACKEND_SERVICE(ServedContent);

ServedContent::ServedContent(Server& server) {
    for (const Calibration::File& file : Calibration::Files()) {
        const std::string name(file.name);
        std::string text = Files::TryRead(server.GetSettings().dataFolder / "calibration" / (name + ".json"))
                               .value_or(file.PackagedText());
        file.Inject(text);
        // The braces evaluate from left to right, so the hash is taken before the text is moved
        // away.
        _files.push_back({name, Text::ToLower(Utils::CalculateSha1Hash(text)), std::move(text)});
    }
    server.Serve(MatchServerRoutes::GetMetagameHashRoute, Server::Access::MatchServer, this, &ServedContent::HashOf);
    // The clock that the web door serves to players, which the operator may have moved.
    server.Serve(MatchServerRoutes::GetServerTimeRoute, Server::Access::MatchServer,
                 [](Request&) { return Json::Object({{"unixSeconds", Clock::UtcNow().UnixSeconds()}}); });
    server.Serve(MetagameRoutes::GetMetagameHashRoute, Server::Access::Anyone, [this, &server](Request& request) {
        server.Get<Operator>().DemandOpen();
        return HashOf(request);
    });
}

Json ServedContent::HashOf(Request& request) {
    const auto file = std::ranges::find(_files, request.Argument<std::string>("fileName"), &File::name);
    Demand(file != _files.end(), "There is no such file", Refusal::NotFound);
    return Json::Object({{"hash", file->hash}});
}

} // namespace Backend
