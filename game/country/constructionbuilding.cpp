// A building under construction: it completes by joining the province's buildings, whoever
// owns the province then.
#include "game/country/construction.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/rules/building.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

// The building is saved as its index in the building database, and left out when none is set;
// ReadMember turns the index back into a pointer.
void CBuildingConstruction::WriteMembers(CWriter& writer)
{
  CConstruction::WriteMembers(writer);
  if (m_pBuilding != nullptr)
    writer.Write(KW_building, m_pBuilding->GetIndex());
}

void CBuildingConstruction::ReadMember(CReader& reader, int token)
{
  if (token != KW_building)
  {
    CConstruction::ReadMember(reader, token);
    return;
  }
  int index = -1;
  reader.Read(index);
  // Without a building database, or with an entry that is not valid, the pointer becomes null. The
  // order then still runs its course, but OnFinish adds nothing.
  CBuilding* building =
      CBuildingDataBase::HasInstance() ? CBuildingDataBase::AccessInstance()->GetBuildingChecked(index) : nullptr;
  m_pBuilding = building != nullptr && building->IsValid() ? building : nullptr;
}

int CBuildingConstruction::GetToken() const
{
  return KW_building_construction;
}

bool CBuildingConstruction::OnCreation()
{
  SetAnimation("build");
  return true;
}

bool CBuildingConstruction::OnFinish()
{
  CProvince* location = GetLocation();
  if (location == nullptr || m_pBuilding == nullptr)
    return true;
  // The building is added before ownership is looked at, so the checks below decide only whether a
  // message is sent, never whether the province gets the building.
  location->AddBuilding(m_pBuilding, true);
  CCountryTag const owner = location->GetOwner();
  CCountryTag const& player = CCurrentGameState::AccessInstance().GetPlayer();
  // Both tags must be countries before their indices are compared, so an unowned province cannot
  // match a player without a country.
  if (owner.IsCountry() && player.IsCountry() && owner.GetIndex() == player.GetIndex())
  {
    CList<CMessageValue> values;
    values.Append(CMessageValue("NAME", m_pBuilding->GetName()));
    values.Append(CMessageValue("PROV", location->GetName()));
    CMessageHandler* handler = CMessageHandler::AccessInstance();
    // Acting on it (its log line, its pop-up) is the game screen's: it opens the province's
    // buildings page.
    handler->DoMessage(CMessage(handler->GetMessageType("BUILDING_DONE"), values, owner, location, owner),
                       GetCurrentMessageIdler(), &CQRVIdler::OnMessageAction);
  }
  return true;
}

// The province argument is not used: the text depends on the order alone. Without a building the
// name stays empty and the delayed part, the full description, is not set.
CToolTip CBuildingConstruction::GetTooltip(CProvince*)
{
  CToolTip tip;
  CText text = CCreateText(__FILE__, __LINE__)("BUILD_CONST_TIP");
  text.Set("BUILDING", m_pBuilding != nullptr ? m_pBuilding->GetName() : CString());
  text.Set("DATE", GetFinishedDate().GetLongQRVString());
  tip.m_Instant = FinishText(text);
  if (m_pBuilding != nullptr)
    tip.m_Delayed = m_pBuilding->GetFullDescription();
  return tip;
}
