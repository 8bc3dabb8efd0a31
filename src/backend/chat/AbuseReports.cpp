// Players' reports of abuse in the chat, which moderators read with `gravik-backend admin chat-reports`.

#include "backend/server/Operator.h"
#include "base/Format.h"
#include "base/Text.h"
#include "server/api/AbuseReason.h"
#include "server/api/Routes.h"

namespace Backend {
namespace {

/// What the chat's report window sends is a few hundred bytes: the message reported and when it was said.
constexpr size_t MaxMetadataBytes = 2048;
constexpr int ReportsADay = 20;
/// Past it, the oldest reports go: moderators read the newest.
constexpr int ReportsKept = 10'000;
constexpr int ReportsAPage = 50;

/// A reason as it travels: its name with the first letter in lower case.
bool IsReason(const std::string& text) {
    for (int value = 0; IsDefined(static_cast<AbuseReason>(value)); ++value)
        if (const std::string name = EnumName(static_cast<AbuseReason>(value));
            text == Text::ToLower(name.substr(0, 1)) + name.substr(1))
            return true;
    return false;
}

Json Report(Request& request) {
    const auto offender = request.Argument<UniqueId>("offenderPublicId");
    Demand(request.FindPlayer(offender) != nullptr, "There is no such player", Refusal::NotFound);
    const Json& reason = request.Body()["reason"];
    Demand(reason.IsNull() || (reason.IsText() && IsReason(reason.AsText())), "There is no such reason");
    const Json& metadata = request.Body()["metadata"];
    Demand(metadata.IsNull() || metadata.IsObject(), "The metadata must be an object");
    const std::string details = metadata.ToString();
    Demand(details.size() <= MaxMetadataBytes, "The metadata is too long");
    const std::string today = Clock::UtcNow().Date().ToIso();
    Demand(request.Data()
                   .Scalar("SELECT count(*) FROM abuse_reports WHERE reporter = ? AND reported >= ?",
                           request.Caller().Id(), today)
                   .AsInt() < ReportsADay,
           "That is enough reports for a day", Refusal::Forbidden);
    request.Data().Run("INSERT INTO abuse_reports VALUES (?, ?, ?, ?, ?)", request.Caller().Id(), offender, reason,
                       details, Clock::UtcNow().ToIso());
    request.Data().Run("DELETE FROM abuse_reports WHERE rowid <= (SELECT max(rowid) FROM abuse_reports) - ?",
                       ReportsKept);
    return Request::Done();
}

/// A page of the reports, the oldest first; a last line tells how to read the next.
std::string Reports(Request& request, const Operator::Arguments& words) {
    const std::optional<int> page = words.empty() ? 1 : TryParseInt(words[0]);
    Demand(page && *page >= 1, "The page is a number from 1");
    std::vector<std::string> lines;
    for (const auto& row : request.Data().Run("SELECT reporter, offender, reason, metadata FROM abuse_reports"
                                              " ORDER BY rowid LIMIT ? OFFSET ?",
                                              ReportsAPage, (*page - 1) * ReportsAPage))
        lines.push_back(
            Text::Join(std::vector{row[0].ToString(), row[1].ToString(), row[2].ToString(), row[3].ToString()}, " "));
    const int count = request.Data().Scalar("SELECT count(*) FROM abuse_reports").AsInt();
    if (*page * ReportsAPage < count)
        lines.push_back(
            fmt::format("({} of {} reports; chat-reports {} shows the next)", *page * ReportsAPage, count, *page + 1));
    return Text::Join(lines, "\n");
}

class AbuseReports final : public Service {
public:
    explicit AbuseReports(Server& server) {
        server.Data().Define(
            "CREATE TABLE IF NOT EXISTS abuse_reports (reporter TEXT NOT NULL, offender TEXT NOT NULL,"
            " reason TEXT, metadata TEXT NOT NULL, reported TEXT NOT NULL);"
            "CREATE INDEX IF NOT EXISTS abuse_reports_by_reporter ON abuse_reports (reporter, reported)");
        server.Serve(MetagameRoutes::ReportAbuseRoute, Server::Access::LoggedIn, Report);
        Operator::AddCommand(server, "chat-reports [PAGE]", Reports);
    }
};

BACKEND_SERVICE(AbuseReports);

} // namespace
} // namespace Backend
