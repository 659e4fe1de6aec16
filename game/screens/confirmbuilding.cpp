/*
 * Builds the question shown before a construction order and, on agreement, posts the matching
 * command to the session. The constructor fills title, description and position once; OnAccept
 * later uses the stored building and province pointers, so both must still exist when the player
 * answers.
 */
#include "game/screens/confirmbuilding.h"

#include <cstdio>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/graphics/graphics.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/state/constructionorders.h"
#include "game/state/gamestate.h"

namespace
{
STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

CText TextOf(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key));
}
} // namespace

// The amount goes through a fixed buffer with two decimals, so a cost of 12.5 reads "12.50";
// snprintf cuts anything longer than the buffer instead of overrunning it.
CString ConfirmBuildingTexts::CostMonths(CCountry& country, CBuilding* building)
{
  char amount[64];
  std::snprintf(amount, sizeof amount, "%.2f", static_cast<double>(country.GetBuildCost(building).Get()));
  CText text = TextOf("COST_MONTHS");
  text.Set(CString("AMOUNT"), CString(amount));
  text.Set(CString("TIME"), CString(country.GetBuildTimeInMonth(building)));
  return text.GetString(Condition());
}

CConfirmBuilding::CConfirmBuilding(CQRVIdler* idler, CBuilding* building, CProvince* province)
  : CQRVDialog(idler, CString("DefaultConfirm")), m_pBuilding(building), m_pProvince(province)
{
  SetTitle(TextOf("CONFIRMBUILDTITLE").GetString(Condition()));
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  // Without a building or a province the dialog gets no description, and IsValid then stops
  // OnAccept from posting.
  if (building != nullptr && province != nullptr)
  {
    CText text = TextOf("CONFIRMBUILDTEXTLEDGER");
    text.Set(CString("BUILDING"), building->GetName());
    text.Set(CString("PROVINCE"), province->GetName());
    CString description = text.GetString(Condition()) + CString(" ") + building->GetName() + CString("\n");
    if (player.IsCountry())
      description += ConfirmBuildingTexts::CostMonths(*player.GetCountry(), building);
    SetDescription(description);
  }
  // Centred as the other confirmations of the game screen.
  auto* windows = dynamic_cast<CQRVWindowIdler*>(idler);
  CGraphics* graphics = windows != nullptr ? windows->GetGraphics() : nullptr;
  if (CQRVDialogGui* window = GetWindow(); window != nullptr && graphics != nullptr)
  {
    CPoint<int> const screen = graphics->GetResolution();
    CVector2<short> const size = window->GetSize();
    // On a 1024 by 768 screen a 400 by 200 window lands at 312, 284.
    MoveTo(CVector2<short>(static_cast<short>(screen.x / 2 - size.x / 2), static_cast<short>(screen.y / 2 - size.y / 2)));
  }
  MoveToFront();
}

void CConfirmBuilding::OnAccept()
{
  // An answered dialog posts no second order. The command takes the province's ID, and the base
  // class runs last, whether or not an order went out.
  if (!IsAnswered() && IsValid())
    if (CSession* session = GetIdler() != nullptr ? GetIdler()->GetSession() : nullptr)
      session->Post(new CConstructBuildingCommand(m_pBuilding, m_pProvince->GetID()), false);
  CQRVDialog::OnAccept();
}
