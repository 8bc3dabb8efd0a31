#include "server/api/Routes.h"
#include "base/Files.h"
#include "base/Text.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

namespace {

const char* KindName(RouteKind kind) {
    switch (kind) {
    case RouteKind::Request: return "request";
    case RouteKind::Push: return "push";
    case RouteKind::MatchServer: return "match server";
    }
    return "?";
}

/// "route, kind" for each row of the table in docs/routes.md.
std::vector<std::string> DocumentedRoutes() {
    std::vector<std::string> rows;
    for (const std::string& line : Text::Split(Files::Read(SourceFolder() / "docs/routes.md"), '\n')) {
        if (!line.starts_with("| \"")) continue;
        const std::vector<std::string> cells = Text::Split(line, '|');
        if (cells.size() < 3) continue;
        const std::string route = Text::Trim(cells[1]);
        rows.push_back(route.substr(1, route.size() - 2) + ", " + Text::Trim(cells[2]));
    }
    return rows;
}

} // namespace

// The docs list each route of the game server once, with how it travels; a route added without its row fails here.
TEST(Routes, TheDocsListEachRouteOnce) {
    std::vector<std::string> listed;
    for (const auto& [route, kind] : GameServerRoutes) listed.push_back(std::string(route) + ", " + KindName(kind));
    EXPECT_THAT(DocumentedRoutes(), testing::UnorderedElementsAreArray(listed));
}

// Each constant names one route of its kind; a push may share a request's route, two requests never do.
TEST(Routes, NoRouteIsListedTwiceForOneKind) {
    std::set<std::pair<std::string_view, RouteKind>> seen;
    for (const auto& [route, kind] : GameServerRoutes) EXPECT_TRUE(seen.emplace(route, kind).second) << route;
}
