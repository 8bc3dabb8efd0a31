/*
 * Draws a clan's symbol and colour from its icon record, or shows the no-clan object in their
 * place when there is none.
 */
#include "social/ClanBadge.h"

#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "social/ClanRecords.h"
#include "ui/UiKit.h"

DESCRIBE(ClanBadge, FIELDS(_icon, _background, _colorGradient), OPTIONAL(_clanGroup, _noClanObject))

void ClanBadge::Setup(const std::shared_ptr<Clan::Icon>& badge) {
    SetShown(_clanGroup, badge != nullptr);
    SetShown(_noClanObject, badge == nullptr);
    if (!badge) return;

    const auto& symbols = GameCatalog::Get().GetGameData().ClanBadgeIconSprites();
    const int symbol = Math::Clamp(badge->icon, 0, static_cast<int>(symbols.size()) - 1);
    _icon->SetSprite(symbols.at(symbol));
    // Stored in the shared record, so the caller's icon keeps the colour: symbol 3 gives 1/4 =
    // 0.25.
    if (badge->colors.empty()) badge->colors = {1 / static_cast<float>(symbol + 1)};
    _background->SetColor(_colorGradient.Evaluate(badge->colors.front()));
}
