// The map modes' colours on the province interfaces, their textures, and the refresh of the
// drawn map after game changes.
#include <algorithm>
#include <deque>

#include "engine/graphics/graphicalobject.h"
#include "game/map/map.h"
#include "game/map/mapcolours.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"
#include "game/worldmap/borders.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/viewstexture.h"

namespace
{
// A list of 100 provinces is still refreshed area by area; one of 101 is treated as the whole
// area.
constexpr std::size_t MAX_REFRESH_AREAS = 100;
// Pixels added on each side of a province's bounding box, so what is drawn just over its edge is
// refreshed too.
constexpr int AREA_MARGIN = 2;
// Bad ids are told once each, up to this many.
constexpr std::size_t MAX_LOGGED_IDS = 256;

// Without a game state the tag is a default one; the callers take index 0 as no player.
CCountryTag PlayerTag()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetPlayer() : CCountryTag();
}

// The owner of the province the province view shows, while it is open; none while it is
// closed, so the diplomatic colours follow the player.
CCountryTag ProvinceViewOwner()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  CQRVIdler* owner = state != nullptr ? state->GetGraphicsOwner() : nullptr;
  CProvince const* shown = owner != nullptr ? owner->GetShownProvince() : nullptr;
  return shown != nullptr ? shown->GetOwner() : CCountryTag();
}
}  // namespace

// Sets the two colours on each province interface and nothing more: the drawn map follows when
// UpdateColorTexture passes the interfaces to the views texture. Slots without an interface,
// template or province keep the colours they had.
void CProvinceManager::ApplyColourRule(int rule)
{
  CCountryTag const player = PlayerTag();
  CCountryTag const shown = ProvinceViewOwner();
  // With the province view open on another country's province, that owner is the reference; with
  // it closed, or on a province whose owner has index 0, it is the player.
  CCountryTag const reference = shown.GetIndex() != 0 ? shown : player;
  for (std::size_t id = 1; id < _Provinces.size(); ++id)
  {
    CProvinceInterface* interface = _Provinces[id];
    if (interface == nullptr || interface->GetTemplate() == nullptr)
      continue;
    CProvince const* province = _Map.GetProvince(interface->GetTemplate()->GetID());
    if (province == nullptr)
      continue;
    SMapColours const colours =
        ProvinceMapColours(static_cast<EMapColourRule>(rule), *province, player, reference);
    interface->SetPrimaryColor(colours.primary);
    interface->SetSecondaryColor(colours.secondary);
  }
}

// The setters differ only in the rule they pass, and none of them updates the texture, so several
// changes can share one update.
void CProvinceManager::SetCountryColors() { ApplyColourRule(static_cast<int>(EMapColourRule::POLITICAL)); }
void CProvinceManager::SetFrontendColors() { ApplyColourRule(static_cast<int>(EMapColourRule::FRONTEND)); }
void CProvinceManager::SetAllyColors() { ApplyColourRule(static_cast<int>(EMapColourRule::DIPLOMATIC)); }
void CProvinceManager::SetReligionColors() { ApplyColourRule(static_cast<int>(EMapColourRule::RELIGION)); }
void CProvinceManager::SetTradeColors() { ApplyColourRule(static_cast<int>(EMapColourRule::TRADE)); }
void CProvinceManager::SetEmpireColors() { ApplyColourRule(static_cast<int>(EMapColourRule::EMPIRE)); }

void CProvinceManager::UpdateColorTexture()
{
  if (_pViewsTextureManager != nullptr)
    _pViewsTextureManager->Update(_Provinces);
}

// The models are only switched on or off, never made or destroyed here; a province without one is
// passed over. The three methods below work the same way.
void CProvinceManager::ShowCities()
{
  for (CProvinceInterface* interface : _Provinces)
    if (interface != nullptr && interface->GetCity() != nullptr)
      interface->GetCity()->Activate();
}

void CProvinceManager::HideCities()
{
  for (CProvinceInterface* interface : _Provinces)
    if (interface != nullptr && interface->GetCity() != nullptr)
      interface->GetCity()->Deactivate();
}

void CProvinceManager::ShowTradeGoods()
{
  for (CProvinceInterface* interface : _Provinces)
    if (interface != nullptr && interface->GetTradeGoods() != nullptr)
      interface->GetTradeGoods()->Activate();
}

void CProvinceManager::HideTradeGoods()
{
  for (CProvinceInterface* interface : _Provinces)
    if (interface != nullptr && interface->GetTradeGoods() != nullptr)
      interface->GetTradeGoods()->Deactivate();
}

void CProvinceManager::InitialiseFlags(CQRVGraphicalMap& map)
{
  _pQRVCamera = nullptr;
  for (std::size_t id = 1; id < _Provinces.size(); ++id)
  {
    CProvinceInterface* interface = _Provinces[id];
    if (interface == nullptr || interface->GetTemplate() == nullptr)
      continue;
    CProvince const* province = _Map.GetProvince(interface->GetTemplate()->GetID());
    if (province == nullptr)
      continue;
    // Flag, city and port are dressed for the controller, so a province no country controls gets
    // none of them, while the trade goods are updated either way.
    if (province->GetController().IsCountry())
    {
      interface->SetFlag(province->GetController(), map);
      interface->UpdateCitySprite(province, map);
      interface->UpdatePortSprite(province, map);
    }
    interface->UpdateTradeGoodsSprite(province, map);
  }
}

// The request is recorded even when there is no border manager, so _LastBorderRefresh tells what
// was asked for, not what was drawn.
void CProvinceManager::RefreshBorders(unsigned int mask, std::vector<SMapArea> const& areas, bool wholeMap)
{
  if (_pBorderManager != nullptr)
  {
    std::deque<CRect<int>> rects;
    for (SMapArea const& area : areas)
      rects.emplace_back(area.left, area.top, area.width, area.height);
    _pBorderManager->UpdateBorders(mask, rects, wholeMap);
  }
  _LastBorderRefresh.mask = mask;
  _LastBorderRefresh.areas = areas;
  _LastBorderRefresh.wholeMap = wholeMap;
  ++_LastBorderRefresh.count;
}

// The rectangle and the mask test must stay equal to those of UpdateMap, or the work prepared here
// would not fit the update that follows.
void CProvinceManager::PrepareWholeMapUpdate(unsigned int mask)
{
  // The area UpdateMap gives a whole-map request, and the rectangle RefreshBorders makes of it.
  if ((mask & 7u) != 0 && _pBorderManager != nullptr)
    _pBorderManager->PrepareBuildUpdate(mask, CRect<int>(1, 1, _Map.GetWidth() - 2, _Map.GetHeight() - 2));
}

// Each bit of the mask starts one or more steps: 16 the winter texture, 1, 2 and 4 the borders, 4
// and 8 the trees, 2 and 4 the visibility, 4 also the shown texts. A mask of 8 thus touches only
// trees, while 4 runs every step but winter. The list of provinces limits the borders and the
// freed trees; visibility and texts are redone for the whole map.
void CProvinceManager::UpdateMap(unsigned int mask, std::deque<int> const& provinces)
{
  if ((mask & 16u) != 0 && _pViewsTextureManager != nullptr)
    _pViewsTextureManager->UpdateWinter();
  int const width = _Map.GetWidth(), height = _Map.GetHeight();
  // The outermost pixels are left out: on a map 100 wide the area starts at 1 and is 98 wide,
  // ending at 99, the same limits the single areas are clamped to.
  SMapArea const wholeArea{1, 1, width - 2, height - 2};
  std::vector<SMapArea> areas;
  bool wholeMap = false;
  // Three cases give the whole area, but only a leading -1 also sets wholeMap. An empty or
  // overlong list covers the same ground as an ordinary area.
  if (provinces.empty() || provinces.front() == -1 || provinces.size() > MAX_REFRESH_AREAS)
  {
    areas.push_back(wholeArea);
    wholeMap = !provinces.empty() && provinces.front() == -1;
  }
  else
  {
    for (int id : provinces)
    {
      if (id == -1)
      {
        // A later -1 abandons the list: the whole map, not the whole-map request.
        areas.assign(1, wholeArea);
        break;
      }
      // Negative ids other than -1 never reach the map's lookup; they end up in the same log
      // branch as unknown ones.
      CProvinceTemplate const* province = id >= 0 ? _Map.GetProvinceTemplate(id) : nullptr;
      if (province == nullptr)
      {
        // Ids come from game changes: one of no province is passed over, and told once.
        if (_LoggedRefreshIds.size() < MAX_LOGGED_IDS && _LoggedRefreshIds.insert(id).second)
          Log(__FILE__, __LINE__, LOG_ERROR) << "Map refresh of province " << id << ", which does not exist"
                                             << std::endl;
        continue;
      }
      // Clamping comes before the size is taken: a box from x 0 to 10 gives left 1 and right 12,
      // so a width of 11.
      int const left = std::max(province->GetBoundingBoxTopLeft().x - AREA_MARGIN, 1);
      int const top = std::max(province->GetBoundingBoxTopLeft().y - AREA_MARGIN, 1);
      int const right = std::min(province->GetBoundingBoxBottomRight().x + AREA_MARGIN, width - 1);
      int const bottom = std::min(province->GetBoundingBoxBottomRight().y + AREA_MARGIN, height - 1);
      areas.push_back(SMapArea{left, top, right - left, bottom - top});
    }
  }
  if ((mask & 7u) != 0)
    RefreshBorders(mask, areas, wholeMap);
  if ((mask & 12u) != 0)
  {
    // A quad of -1 marks a tree buffer as free; UpdateProvinceTrees fills the freed ones further
    // down.
    if (wholeMap)
      for (STreeQuad& tree : _TreeQuads)
        tree.quad = -1;
    else
    {
      // Every listed area gives up the tree buffers of the quads it meets (edges touching).
      std::vector<bool> touched(static_cast<std::size_t>(GetNumQuads()), false);
      for (SMapArea const& area : areas)
        for (int q = 0; q < GetNumQuads(); ++q)
        {
          // Quads are numbered row by row: with four to a row, quad 6 lies in column 2 of row 1.
          int const left = _nQuadWidth * (q % _nQuadsX), top = _nQuadHeight * (q / _nQuadsX);
          // The comparisons include equality, so an area ending exactly on a quad's edge also
          // frees the neighbour's trees, which may reach over that edge.
          if (left <= area.left + area.width && area.left <= left + _nQuadWidth && top <= area.top + area.height &&
              area.top <= top + _nQuadHeight)
            touched[static_cast<std::size_t>(q)] = true;
        }
      // The range is tested before the lookup because a buffer may already be free, and -1 would
      // index outside the list.
      for (STreeQuad& tree : _TreeQuads)
        if (tree.quad >= 0 && tree.quad < GetNumQuads() && touched[static_cast<std::size_t>(tree.quad)])
          tree.quad = -1;
    }
  }
  CCountryTag const player = PlayerTag();
  // Without a player there is nobody to discover anything, so the templates keep the visibility
  // they had.
  if ((mask & 6u) != 0 && player.GetIndex() != 0)
    for (std::size_t id = 1; id < _Provinces.size(); ++id)
    {
      CProvinceInterface* interface = _Provinces[id];
      if (interface == nullptr || interface->GetTemplate() == nullptr)
        continue;
      CProvince const* province = _Map.GetProvince(interface->GetTemplate()->GetID());
      if (province == nullptr)
        continue;
      // Discovery is asked first: an undiscovered province stays undiscovered whether or not it
      // has fog of war.
      interface->GetTemplate()->SetVisibility(!province->IsDiscovered(player) ? VISIBILITY_UNDISCOVERED
                                              : province->HasFOW()            ? VISIBILITY_FOG_OF_WAR
                                                                              : VISIBILITY_VISIBLE);
    }
  // The freed tree buffers refill after the visibility step: newly discovered land shows its
  // forest at once rather than when its quad next leaves the view.
  if ((mask & 12u) != 0)
    UpdateProvinceTrees();
  // A text whose province does not exist is hidden, as is one the player has not discovered.
  if ((mask & 4u) != 0 && player.GetIndex() != 0 && _pQuads != nullptr)
    for (int q = 0; q < GetNumQuads(); ++q)
      for (SProvinceText& text : _pQuads[static_cast<std::size_t>(q)].texts)
      {
        CProvince const* province = _Map.GetProvince(text.provinceId);
        text.shown = province != nullptr && province->IsDiscovered(player);
      }
}
