/*
 * Turns a clan's badge record into a symbol over a banded background. Setup chooses between the
 * clan and no-clan objects, picks the sprite, and fills a private copy of the background's
 * material through SetBands. The component owns that copy: each full set-up replaces and destroys
 * the one before, and the last goes with the component.
 */
#include "presentation/shell/ClanBadge.h"

#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "engine/render/Shader.h"
#include "presentation/shell/UiKit.h"
#include "server/api/ClanRecords.h"

DESCRIBE(ClanBadge,
         FIELDS(_icon, _backgroud, _horizontal, _vertical, _leftRange, _leftRangeVertical, _rightRange,
                _rightRangeVertical, _midRange, _midRangeVertical, _colorGradient),
         OPTIONAL(_clanGroup, _noClanObject))

void ClanBadge::Setup(const std::shared_ptr<Clan::Icon>& badge) {
    if (!badge) {
        SetShown(_clanGroup, false);
        SetShown(_noClanObject, true);
        return;
    }
    // Without a background nothing changes, not even which of the two groups is shown.
    if (!_backgroud) return;
    // Each set-up starts from the material drawn so far, so a one-colour badge keeps the other colours it had.
    const Ref<Engine::Material> previous = _material;
    const Ref<Engine::Material> current = _backgroud->GetMaterial();
    // A background without a material gets a new one; its shader is only a start, since the
    // direction below sets the final one.
    _material = current ? Engine::Material::CreateCopy(*current) : Engine::Material::Create(_horizontal);
    SetShown(_clanGroup, true);
    SetShown(_noClanObject, false);

    // The symbol index comes from other players' messages too: one outside the list draws no symbol.
    const auto& symbols = GameCatalog::Get().GetGameData().ClanBadgeIconSprites();
    const bool known = badge->icon >= 0 && badge->icon < std::ssize(symbols);
    _icon->SetSprite(known ? symbols[badge->icon] : Ref<Engine::Sprite>());
    SetShown(_icon, known);

    _material->SetShader(badge->isHorizontal ? _horizontal : _vertical);
    // A badge without colours takes one from its symbol; an unknown symbol takes the gradient's end.
    if (badge->colors.empty()) badge->colors = {known ? 1.0f / static_cast<float>(badge->icon + 1) : 1.0f};
    // There is at least one colour by now: symbol 3 without colours was given 1 / (3 + 1) = 0.25.
    SetBands(*_material, *badge);
    _backgroud->SetMaterial(_material);
    _backgroud->Invalidate();
    // The old material goes last, since the copy may have been made from it and the background
    // used it until the new one was set.
    if (previous) Engine::Destroy(Ref<Engine::Object>(previous));
}

void ClanBadge::SetBands(Engine::Material& material, const Clan::Icon& badge) const {
    // The record stores places on the gradient, not colours. Each case below reads only as many as
    // the badge has.
    const auto color = [&](size_t index) { return _colorGradient.Evaluate(badge.colors[index]); };
    const bool across = badge.isHorizontal;
    switch (badge.colors.size()) {
    case 1:
        material.SetFloat("_LeftRange", 1.0f);
        material.SetFloat("_RightRange", 1.0f);
        material.SetColor("_LeftColor", color(0));
        break;
    case 2:
        material.SetFloat("_LeftRange", across ? _midRange : _midRangeVertical);
        material.SetFloat("_RightRange", across ? _midRange : _midRangeVertical);
        material.SetColor("_LeftColor", color(0));
        material.SetColor("_RightColor", color(1));
        break;
    case 3:
        material.SetFloat("_LeftRange", across ? _leftRange : _leftRangeVertical);
        material.SetFloat("_RightRange", across ? _rightRange : _rightRangeVertical);
        material.SetColor("_LeftColor", color(0));
        material.SetColor("_MidColor", color(1));
        material.SetColor("_RightColor", color(2));
        break;
    // More than three colours leave the bands as they were in the copied material.
    default: break;
    }
}

void ClanBadge::OnDestroyed() {
    if (_material) Engine::Destroy(Ref<Engine::Object>(_material));
}
