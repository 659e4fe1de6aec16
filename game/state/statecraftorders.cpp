/*
 * Carries out four orders: releasing a landless country as a vassal, starting a succession war,
 * revealing a capital and renaming a province. Their fields travel as keyed members, country tags
 * as letters, and ReadMember fills a received order before it runs. Execute calls IsValid again
 * and returns without effect when it fails, so the dereferences after that check rest on what
 * IsValid has proved. All four act on the one current game state, and display work comes after the
 * state has changed.
 */
#include "game/state/statecraftorders.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
#include "game/map/province.h"
#include "game/map/revolts.h"
#include "game/messages/messagehandler.h"
#include "game/military/unitorders.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
CCurrentGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

// Gives null when no game state exists, the tag is no country or its index lies beyond the table:
// with 300 slots, index 299 is looked up and 300 is refused. Callers test the result before using
// it.
CCountry* CountryIn(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.IsCountry() && tag.GetIndex() < state->GetMaxNumberOfCountries() ? state->GetCountry(tag)
                                                                                                   : nullptr;
}

// The letters are looked up in the country database, which must therefore be loaded before an
// order is read.
CCountryTag ReadTag(CReader& reader)
{
  CString letters;
  reader.Read(letters);
  return CCountryDataBase::AccessInstance()->GetTag(letters);
}

void WriteTag(CWriter& writer, int key, CCountryTag const& tag)
{
  writer.Write(key, tag.GetTag());
}

bool IsReligious(CCountry const& country)
{
  return country.GetGovernment() != nullptr && country.GetGovernment()->IsReligious();
}

// Their relation holds a war.
bool AtWar(CCountry const& country, CCountryTag const& other)
{
  CDiplomacyStatus const* status = country.GetRelation(other);
  return status != nullptr && status->GetWar() != nullptr;
}

// Slot 0 is left out, and a country without provinces does not count, whatever capital id it still
// holds.
bool IsCapitalOfSomeCountry(int province)
{
  CCurrentGameState const& state = State();
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = state.GetCountryAt(index))
      if (!country->GetOwnedProvinces().IsEmpty() && country->GetCapital() == province)
        return true;
  return false;
}
} // namespace

// --- createvassal

CCreateVassalCommand::CCreateVassalCommand(CCountryTag const& vassal, CCountryTag const& overlord)
    : CPlayerOrder(KW_createvassal), m_Vassal(vassal), m_Overlord(overlord)
{
}

void CCreateVassalCommand::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  WriteTag(writer, KW_from, m_Vassal);
  WriteTag(writer, KW_to, m_Overlord);
}

void CCreateVassalCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_from)
    m_Vassal = ReadTag(reader);
  else if (token == KW_to)
    m_Overlord = ReadTag(reader);
  else
    CCommand::ReadMember(reader, token);
}

bool CCreateVassalCommand::IsValid()
{
  CCountry* vassal = CountryIn(m_Vassal);
  CCountry* overlord = CountryIn(m_Overlord);
  // The vassal must own nothing: the order brings a country onto the map and does not enlarge one
  // that already stands there.
  if (vassal == nullptr || overlord == nullptr || vassal == overlord || !vassal->GetOwnedProvinces().IsEmpty())
    return false;
  // What the release dialog offers.
  return overlord->MayReleaseVassals() && overlord->GetPossibleVassals().Contains(m_Vassal);
}

void CCreateVassalCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& vassal = *CountryIn(m_Vassal);
  CCountry& overlord = *CountryIn(m_Overlord);
  CList<CProvince*> released;
  // The list is completed before CreateCountry receives it. A core is left out when it is the
  // overlord's capital, has another owner or is occupied: with cores 10, 11 and 12, the capital at
  // 10 and an enemy controlling 12, just 11 is released.
  for (int id : vassal.GetCoreProvinces())
  {
    CProvince* province = State().GetProvince(id);
    if (province != nullptr && id != overlord.GetCapital() && province->GetOwner() == m_Overlord &&
        province->GetController() == m_Overlord)
      released.Append(province);
  }
  // Releasing a country whose religion cannot be annexed lowers the overlord's badboy by one per
  // province: four released provinces add 0 - 4 = -4.
  if (vassal.GetReligion() != nullptr && !vassal.GetReligion()->CanBeAnnexed())
    overlord.AddBadboy(CFixedPoint() - CFixedPoint(released.GetSize()));
  CRevoltManager::AccessInstance()->CreateCountry(m_Vassal, released);
  CDiplomacy& registry = State().GetDiplomacy();
  // The bond gets its parties and date before it joins the registry, and OnEnable runs last, once
  // the registry knows it. It is not deleted here; the pointer stays with the registry.
  auto* vassalage = new CVassal();
  vassalage->Init(m_Overlord, m_Vassal, State().GetDate());
  registry.AddActive(vassalage);
  vassalage->OnEnable();
  overlord.ChangeRelation(m_Vassal, CFixedPoint(500));
  vassal.ChangeRelation(m_Overlord, CFixedPoint(500));
  // Under an overlord without a religious government, a religious vassal takes over the overlord's
  // government. In the other cases the vassal keeps its own.
  if (!IsReligious(overlord) && IsReligious(vassal))
    vassal.SetGovernment(overlord.GetGovernment(), true);
  if (State().GetGamePlaySettings().GetValue(CGamePlaySettings::MONARCH) == 0)
    vassal.CreateNewMonarch(nullptr);
  vassal.RefreshKnowledge();
  overlord.RefreshKnowledge();
}

CCommand* CCreateVassalCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- create_succession_war

CCreateSuccessionWarCommand::CCreateSuccessionWarCommand(CCountryTag const& target, CCountryTag const& first,
                                                         CCountryTag const& second)
    : CPlayerOrder(KW_create_succession_war), m_Target(target), m_First(first), m_Second(second)
{
}

void CCreateSuccessionWarCommand::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  WriteTag(writer, KW_target, m_Target);
  WriteTag(writer, KW_first, m_First);
  WriteTag(writer, KW_second, m_Second);
}

void CCreateSuccessionWarCommand::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_target:
    m_Target = ReadTag(reader);
    break;
  case KW_first:
    m_First = ReadTag(reader);
    break;
  case KW_second:
    m_Second = ReadTag(reader);
    break;
  default:
    CCommand::ReadMember(reader, token);
  }
}

bool CCreateSuccessionWarCommand::IsValid()
{
  CCountry* target = CountryIn(m_Target);
  CCountry* first = CountryIn(m_First);
  CCountry* second = CountryIn(m_Second);
  if (target == nullptr || first == nullptr || second == nullptr || first == second || target == first ||
      target == second)
    return false;
  // The dialog and the death check offer it only while a regent rules the contested country.
  CMonarch const* ruler = target->GetCurrentMonarch();
  if (ruler == nullptr || !ruler->IsRegent())
    return false;
  // Execute takes whatever war it finds between the claimants and makes it the succession war. A
  // war already running between them would be converted that way, so it is ruled out here.
  return !first->GetOwnedProvinces().IsEmpty() && !second->GetOwnedProvinces().IsEmpty() &&
         !AtWar(*first, m_Second);
}

void CCreateSuccessionWarCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& target = *CountryIn(m_Target);
  CCountry& first = *CountryIn(m_First);
  {
    // The declaration runs at once as a local object instead of being posted as an order of its
    // own, so the war can be looked up directly afterwards.
    CDeclareWarAction declaration(m_First, m_Second, true, State().GetDate());
    declaration.Execute();
  }
  CDiplomacyStatus const* status = first.GetRelation(m_Second);
  // The war is fetched through the relation because the declaration does not hand it back. If none
  // came about, joining and naming are skipped. The name is generated last, when the contested
  // country and the succession target are already set in the war.
  if (CWar* war = status != nullptr ? status->GetWar() : nullptr)
  {
    war->AddAttacker(m_Target, true, false);
    war->SetSuccessionTarget(m_Target);
    war->GenerateName(true, false, false);
  }
  // The contested country now stands against the second claimant, so an alliance between the two
  // is ended.
  if (CDiplomacyStatus const* bond = target.GetRelation(m_Second); bond != nullptr && bond->GetAlliance() != nullptr)
    State().GetDiplomacy().EndRelation(bond->GetAlliance());

  // From here on the code just informs the local player, who differs from machine to machine. The
  // early return below therefore has to stay behind the last change to the game state; a change
  // placed after it would happen on some machines and not on others.
  CCountry* player = CountryIn(State().GetPlayer());
  CProvince const* capital = target.GetCapitalLocation();
  if (player == nullptr || capital == nullptr || !capital->IsDiscoveredBy(player->GetTag()))
    return;
  CList<CMessageValue> values = player->GetStandardMessageList();
  values.Append(CMessageValue("MESSENGER", GetLocalisedText("MESSAGE_HEAD_MARS")));
  values.Append(CMessageValue("FIRST", m_First.GetName()));
  values.Append(CMessageValue("SECOND", m_Second.GetName()));
  values.Append(CMessageValue("TARGET", m_Target.GetAdjective()));
  values.Append(CMessageValue("NATION", target.GetName()));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  handler->DoMessage(CMessage(handler->GetMessageType("SUCCESSIONWAR"), values, m_Target, nullptr, CCountryTag()),
                     handler, &CMessageHandler::ZoomToProvince);
}

CCommand* CCreateSuccessionWarCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- discovercommand

CDiscoverCommand::CDiscoverCommand(CCountryTag const& country, int province)
    : CCountryOrder(KW_discovercommand, country), m_nProvince(province)
{
}

void CDiscoverCommand::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  writer.Write(KW_province, m_nProvince);
}

void CDiscoverCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_province)
    reader.Read(m_nProvince);
  else
    CCountryOrder::ReadMember(reader, token);
}

bool CDiscoverCommand::IsValid()
{
  CProvince const* province = ProvinceInWorld(m_nProvince);
  // A province the country already knows makes the order invalid, so a repeated order does
  // nothing.
  return province != nullptr && GetCountry() != nullptr && !province->IsDiscoveredBy(m_Country) &&
         IsCapitalOfSomeCountry(m_nProvince);
}

void CDiscoverCommand::Execute()
{
  if (!IsValid())
    return;
  ProvinceInWorld(m_nProvince)->Discover(m_Country, State().GetDate(), true, false);
}

CCommand* CDiscoverCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- change_province_name

CChangeProvinceNameCommand::CChangeProvinceNameCommand(CString const& name, CProvince const* province)
    : CPlayerOrder(KW_change_province_name), m_Name(name), m_nProvince(province != nullptr ? province->GetID() : 0)
{
}

void CChangeProvinceNameCommand::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_name, m_Name);
  writer.Write(KW_location, m_nProvince);
}

void CChangeProvinceNameCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_name)
    reader.Read(m_Name);
  else if (token == KW_location)
    reader.Read(m_nProvince);
  else
    CCommand::ReadMember(reader, token);
}

// The owner is read from the province at the moment of asking and is not carried in the order, so
// after a change of hands the new owner is the acting country. An id outside the world gives a
// default tag.
CCountryTag CChangeProvinceNameCommand::GetActingCountry() const
{
  CProvince const* province = ProvinceInWorld(m_nProvince);
  return province != nullptr ? province->GetOwner() : CCountryTag();
}

bool CChangeProvinceNameCommand::IsAcceptableName(CString const& name)
{
  int const size = name.GetSize();
  if (size <= 0 || size > MAX_NAME_BYTES)
    return false;
  for (char const c : name.GetStdString())
  {
    // Where char is signed, byte 0xE9 would compare as -23, fall below 0x20 and be refused as a
    // control character. The cast keeps accented letters acceptable.
    unsigned char const byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || byte == '"' || byte == '{' || byte == '}')
      return false;
  }
  return true;
}

bool CChangeProvinceNameCommand::IsValid()
{
  return ProvinceInWorld(m_nProvince) != nullptr && IsAcceptableName(m_Name);
}

void CChangeProvinceNameCommand::Execute()
{
  if (!IsValid())
    return;
  ProvinceInWorld(m_nProvince)->SetName(m_Name);
  // A machine that draws nothing has no graphics owner; the province itself has its new name by
  // then.
  if (CQRVIdler* idler = State().GetGraphicsOwner())
    idler->ChangeProvinceName(m_nProvince, m_Name);
}

CCommand* CChangeProvinceNameCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// The prototypes are built with the constructors' default tags and ids; real values arrive through
// ReadMember.
void AddStatecraftOrderPrototypes()
{
  CCommandFactory::AddPrototype(new CCreateVassalCommand());
  CCommandFactory::AddPrototype(new CCreateSuccessionWarCommand());
  CCommandFactory::AddPrototype(new CDiscoverCommand());
}

void AddProvinceNamePrototype()
{
  CCommandFactory::AddPrototype(new CChangeProvinceNameCommand());
}
