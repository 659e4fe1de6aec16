// A regiment or ship being recruited: it completes by raising a new army or navy that holds
// it, under the ids the order reserved, so every machine creates the same objects.
#include "game/country/construction.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/messages/messagehandler.h"
#include "game/military/combatcalls.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/airouter.h"
#include "game/state/gamestate.h"

namespace
{
// Recognises pirates by the text of their tag. OnCreation uses this to skip the animation, and
// OnFinish to set morale and warn the player.
bool IsPirate(CCountryTag const& tag)
{
  return CString(tag.GetTag()) == "PIR";
}

// The pirates' player neighbours hear of a new pirate ship once.
void WarnOfPirates(CProvince* location)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const& player = state.GetPlayer();
  CProvinceTemplate const* shape = location->GetTemplate();
  if (!player.IsCountry() || shape == nullptr)
    return;
  for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
  {
    int const id = shape->GetAdjacency(i).neighbour;
    // An adjacency without a usable province id is skipped, so the lookup below stays within
    // range.
    if (id <= 0 || id >= state.GetMaxNumberOfProvinces())
      continue;
    CProvince const* neighbour = state.GetProvince(id);
    if (neighbour == nullptr || neighbour->GetOwner().GetIndex() != player.GetIndex())
      continue;
    CCountry* country = state.GetCountry(player);
    if (country == nullptr)
      return;
    CList<CMessageValue> values = country->GetStandardMessageList();
    values.Append(CMessageValue("PROV", location->GetName()));
    values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_MARS")));
    CMessageHandler* handler = CMessageHandler::AccessInstance();
    // The message is sent in the pirates' name, while its standard values come from the player's
    // country.
    CMessage const message(handler->GetMessageType("PIRATES"), values, CCountryDataBase::AccessInstance()->GetTag("PIR"),
                           location, CCountryTag());
    handler->DoMessage(message, handler, &CMessageHandler::ZoomToProvince);
    // Leaving at the first match keeps it to one message, even if the player owns several of the
    // adjoining provinces.
    return;
  }
}
} // namespace

// Saves the definition by key and the mercenary source as a province id, each only when set. The
// two reserved ids are always written, so that a loaded order raises its unit under the same ids.
void CMilitaryConstruction::WriteMembers(CWriter& writer)
{
  CConstruction::WriteMembers(writer);
  if (m_pDefinition != nullptr)
    writer.Write(KW_type, m_pDefinition->GetKey());
  writer.Write(KW_unit, m_UnitID);
  writer.Write(KW_regiment, m_SubUnitID);
  if (m_pMercenary != nullptr)
    writer.Write(KW_mercenary, m_pMercenary->GetID());
}

void CMilitaryConstruction::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_type:
  {
    CString name;
    reader.Read(name);
    CSubUnitDefinition const* definition =
        CSubUnitDataBase::HasInstance() ? CSubUnitDataBase::AccessInstance()->GetSubUnit(name) : nullptr;
    // A name that is unknown or not valid leaves the definition null, and OnFinish then raises
    // nothing.
    m_pDefinition = definition != nullptr && definition->IsValid() ? definition : nullptr;
    return;
  }
  case KW_unit: reader.Read(m_UnitID); return;
  case KW_regiment: reader.Read(m_SubUnitID); return;
  case KW_mercenary:
  {
    int id = 0;
    reader.Read(id);
    // The mercenary entry holds a province, not a unit: OnFinish takes the regiment's name from
    // it.
    m_pMercenary = FindSavedProvince(id);
    return;
  }
  default: CConstruction::ReadMember(reader, token); return;
  }
}

int CMilitaryConstruction::GetToken() const
{
  return KW_military_construction;
}

// An order without a definition counts as land, so it gets the army animation and the army
// tooltip.
bool CMilitaryConstruction::IsNavalMilitary() const
{
  return m_pDefinition != nullptr && m_pDefinition->IsShip();
}

bool CMilitaryConstruction::OnCreation()
{
  if (IsPirate(GetCountry()))
    return true;
  SetAnimation(IsNavalMilitary() ? "build_navy" : "build_army");
  return true;
}

bool CMilitaryConstruction::OnFinish()
{
  CProvince* location = GetLocation();
  CCountryTag const tag = GetCountry();
  CCountry* country = tag.IsCountry() ? CCurrentGameState::AccessInstance().GetCountry(tag) : nullptr;
  // Without a place, a definition or a country nothing is raised, and the reserved ids go unused.
  if (location == nullptr || m_pDefinition == nullptr || country == nullptr)
    return true;
  // A country that lost every province raises nothing; rebels, natives and pirates own none.
  if (tag.IsReal() && country->GetOwnedProvinces().IsEmpty())
    return true;

  // Ids a unit or regiment already holds (a damaged save's) are not shared: the new ones are fresh.
  if (CReferenceObject::GetObjectFromID(m_UnitID) != nullptr)
  {
    CID const fresh = CUnit::GetNextID();
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "A unit holds id " << m_UnitID.GetNumber()
                                                     << " already: the one raised takes " << fresh.GetNumber()
                                                     << std::endl;
    m_UnitID = fresh;
  }
  // Both ids are tested before either object is created, so neither test can find the unit or
  // regiment that this call itself raises. A replaced id is stored in the order and used in the
  // Create calls below.
  if (CReferenceObject::GetObjectFromID(m_SubUnitID) != nullptr)
  {
    CID const fresh = CUnit::GetNextID();  // the same count on every machine
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "A regiment holds id " << m_SubUnitID.GetNumber()
                                                     << " already: the one raised takes " << fresh.GetNumber()
                                                     << std::endl;
    m_SubUnitID = fresh;
  }
  bool const ship = m_pDefinition->IsShip();
  // The cast gives both branches of the conditional a common type; CNavy and CArmy pointers have
  // none between them. The same holds for CShip and CRegiment below.
  CUnit* unit = ship ? static_cast<CUnit*>(new CNavy()) : new CArmy();
  unit->Create(m_UnitID, CString());
  country->AddUnit(unit);
  unit->SetLocation(location);

  bool const hired = m_pMercenary != nullptr;
  // A mercenary is named after the province it was hired from, other recruits after the place they
  // are raised in.
  CString const name = country->GenerateName(m_pDefinition, hired ? m_pMercenary : location, hired);
  unit->SetName(country->GenerateUnitName(ship));

  CSubUnit* subUnit = ship ? static_cast<CSubUnit*>(new CShip()) : new CRegiment();
  subUnit->Create(m_SubUnitID, CString());
  subUnit->SetName(name);
  subUnit->SetSubUnitType(m_pDefinition);
  // Home is the place of recruitment even for a mercenary; only the name comes from its source
  // province.
  subUnit->SetHome(location);
  subUnit->SetMercenary(hired);
  unit->AddSubUnit(subUnit);

  if (IsPirate(tag))
  {
    // Pirates alone have their morale set here, to the naval value of their country.
    subUnit->SetMorale(country->GetNavalMorale());
    WarnOfPirates(location);
  }
  // The owner's opponent and every subscriber hear of the unit the day it is raised, as they do
  // of one an order creates: first that it exists, then where it stands.
  if (ship)
  {
    CAIRouter::NotifyFleetCreated(unit);
    CAIRouter::NotifyFleetMoved(unit);
  }
  else
  {
    CAIRouter::NotifyArmyCreated(unit);
    CAIRouter::NotifyArmyMoved(unit);
  }
  // Comes last, when the unit has its owner, its place and its regiment or ship, so that combat
  // meets a complete unit.
  CombatNewUnitArrived(unit, location);
  return true;
}

CToolTip CMilitaryConstruction::GetTooltip(CProvince* province)
{
  CToolTip tip;
  CText text = CCreateText(__FILE__, __LINE__)(IsNavalMilitary() ? "SMIL_CONST_TIP" : "MIL_CONST_TIP");
  text.Set("TYPE", m_pDefinition != nullptr ? m_pDefinition->GetName() : CString());
  text.Set("DATE", GetFinishedDate().GetLongQRVString());
  tip.m_Instant = FinishText(text);
  // Starting at -1 leaves one order, the one the tip describes, out of the count. Three military
  // orders in the province show 2, a single one gives 0 and adds no line, and without a province
  // the count stays at -1. Land and naval orders are counted together.
  int queued = -1;
  if (province != nullptr)
    for (CConstruction const* construction : province->GetConstructions())
      if (construction->IsMilitary())
        ++queued;
  if (queued > 0)
  {
    CText more = CCreateText(__FILE__, __LINE__)("CURRENTLY_QUEUED");
    more.Set("SIZE", queued);
    tip.m_Instant += CString("\n") + FinishText(more);
  }
  return tip;
}
