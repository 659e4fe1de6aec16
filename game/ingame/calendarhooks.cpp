// The running game's answers to the calendar: the player's fog of war after every day, the
// autosave of the settings' interval and the tax texts at a month's and a year's turn.
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/frame/settings.h"
#include "engine/graphics/animatedmaptext.h"
#include "engine/session/session.h"
#include "game/ingame/fogofwar.h"
#include "game/ingame/ingameidler.h"
#include "game/map/province.h"
#include "game/script/eventmanager.h"
#include "game/state/gamestate.h"
#include "game/state/ingamempcommands.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/qrvgraphics.h"

namespace
{
// How far above the ground the tax texts and a battle's losses start.
constexpr float TAX_TEXT_LIFT = 3.0f;
} // namespace

void CInGameIdler::DetermineFogOfWar()
{
  FogOfWar::Apply(GetPlayer());
  // The game state asks for the fog once a day: the day's turn of the event windows too.
  if (CEventManager::HasInstance())
    CEventManager::AccessInstance()->UpdateEventWindows();
}

void CInGameIdler::OnMonthlyUpdate()
{
  m_bAutosaveRequested = false;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  bool const due = FogOfWar::IsAutosaveDue(CSettings::AccessInstance()->GetAutosave(), state.GetDate());
  CSession* session = GetSession();
  switch (FogOfWar::AutosaveAction(due, state.IsTutorial(), IsMultiplayer(), session != nullptr && session->IsHost()))
  {
  case FogOfWar::EAutosave::POST_COMMAND:
    // Every machine arms the request through the command.
    session->Post(new CAutosave(true));
    break;
  case FogOfWar::EAutosave::SET_FLAG:
    Autosave(true);
    break;
  case FogOfWar::EAutosave::NONE:
    break;
  }
  AddTaxTexts("ProvinceTaxText", FogOfWar::MonthlyTaxTexts(GetPlayer()));
}

void CInGameIdler::OnYearlyUpdate()
{
  AddTaxTexts("ProvinceDirectTaxText", FogOfWar::YearlyTaxTexts(GetPlayer()));
}

void CInGameIdler::AddTaxTexts(char const* typeName, std::vector<std::pair<int, CString>> const& texts)
{
  CQRVGraphicalMap* map = GetGraphicalMap();
  if (map == nullptr || texts.empty())
    return;
  auto* type = dynamic_cast<CAnimatedMapTextType*>(m_Graphics.GetType(CString(typeName)));
  if (type == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No map text type \"" << typeName << "\"" << std::endl;
    return;
  }
  for (auto const& [id, text] : texts)
    if (CProvinceInterface* province = map->GetProvince(id))
    {
      CTextBlock block = type->GetTextBlock();
      block.SetText(text);
      if (CAnimatedMapText* rising = province->AddText(type, *map, true, block))
      {
        // From a little above the ground, as the other texts over a province rise.
        CMatrix4<float> place = rising->GetRelativeMatrix();
        place.m[3][1] += TAX_TEXT_LIFT;
        rising->SetWorldMatrix(place);
      }
      Trace("map text %s %d %s", typeName, id, text.GetCharPtr());
    }
}

void CInGameIdler::AddCombatLossText(CProvince const* province, CString const& text, float shift)
{
  CQRVGraphicalMap* map = GetGraphicalMap();
  if (map == nullptr || province == nullptr)
    return;
  auto* type = dynamic_cast<CAnimatedMapTextType*>(m_Graphics.GetType(CString("CombatLoss")));
  if (type == nullptr)
  {
    if (!m_bMissingCombatLossLogged)
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No map text type \"CombatLoss\"" << std::endl;
    m_bMissingCombatLossLogged = true;
    return;
  }
  CProvinceInterface* shown = map->GetProvince(province->GetID());
  if (shown == nullptr)
    return;
  CTextBlock block = type->GetTextBlock();
  block.SetText(text);
  // Both sides' numbers rise at once, not one after the other.
  if (CAnimatedMapText* rising = shown->AddText(type, *map, false, block))
  {
    CMatrix4<float> place = rising->GetRelativeMatrix();
    place.m[3][0] += shift;
    place.m[3][1] += TAX_TEXT_LIFT;
    place.m[3][2] += shift;
    rising->SetWorldMatrix(place);
  }
  Trace("map text CombatLoss %d %s", province->GetID(), text.GetCharPtr());
}
