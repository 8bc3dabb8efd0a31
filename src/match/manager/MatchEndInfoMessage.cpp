/*
 * Builds the result of a match from the players' profiles and carries it over the network. The
 * constructor copies what the ranking needs, so the message no longer depends on the profiles
 * afterwards. Serialize and Deserialize have to name the same fields in the same order and types,
 * since nothing in the data marks where a field begins.
 */
#include "match/manager/MatchEndInfoMessage.h"

#include "base/Fields.h"
#include "data/user/PublicProfile.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "match/TeamUtils.h"

DESCRIBE(MatchEndInfoMessage::RankingElement, FIELDS(userId, score, trophiesDelta, trueEloDelta, kills, deaths, hasVip))
DESCRIBE(MatchEndInfoMessage, FIELDS(victoriousTeam, victoriousTeamScore, defeatedTeamScore, ranking))

MatchEndInfoMessage::MatchEndInfoMessage(Team victoriousTeam, float victoriousTeamScore, float defeatedTeamScore,
                                         const std::vector<NetworkUserProfilePtr>& userProfiles)
    : victoriousTeam(victoriousTeam), victoriousTeamScore(victoriousTeamScore), defeatedTeamScore(defeatedTeamScore) {
    // The order of the profiles becomes the order of the ranking; nothing is sorted here, so the
    // caller has to pass them ranked. Each needs its public profile.
    for (const NetworkUserProfilePtr& profile : userProfiles)
        ranking.push_back({profile->UserId(), profile->score, profile->trophyDelta, profile->trueEloDelta,
                           profile->kills, profile->deaths, Require(profile->publicProfile).hasVip});
}

void MatchEndInfoMessage::Serialize(Engine::NetworkWriter& writer) const {
    // The line count goes ahead of the lines as 16 bits, which allows up to 65535 of them.
    writer.Write(TeamUtils::GetCode(victoriousTeam), victoriousTeamScore, defeatedTeamScore,
                 static_cast<uint16_t>(ranking.size()));
    for (const RankingElement& line : ranking)
        writer.Write(line.userId, line.score, line.trophiesDelta, line.trueEloDelta, line.kills, line.deaths,
                     line.hasVip);
}

void MatchEndInfoMessage::Deserialize(Engine::NetworkReader& reader) {
    // Any code other than A or B reads as no team, which is also how a tie arrives.
    victoriousTeam = TeamUtils::FromCode(reader.ReadText());
    reader.Read(victoriousTeamScore, defeatedTeamScore);
    // Lets a message object be read into again without keeping the lines of an earlier result.
    ranking.clear();
    for (int left = reader.ReadUInt16(); left > 0; --left) {
        RankingElement& line = ranking.emplace_back();
        reader.Read(line.userId, line.score, line.trophiesDelta, line.trueEloDelta, line.kills, line.deaths,
                    line.hasVip);
    }
}
