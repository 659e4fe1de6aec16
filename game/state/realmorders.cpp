/*
 * Carries out a country's orders on faith, tolerance, ideas, policies, government and capital, and
 * the dismantling of the empire. An order travels as its country plus a key, a number or an array;
 * ReadMember rebuilds it and leaves a null pointer when a name can't be looked up, which IsValid
 * then refuses. Execute asks IsValid again before it touches anything, stores the change,
 * refreshes figures derived from it and, where players should hear of it, sends a message through
 * Tell. Because Execute runs on every machine, the local player may steer messages and views but
 * never the game state. Several costs depend instead on whether a computer controls the country.
 */
#include "game/state/realmorders.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/country/empire.h"
#include "game/country/policy.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/map/province.h"
#include "game/messages/message.h"
#include "game/messages/messagehandler.h"
#include "game/rules/defines.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/papacy.h"
#include "game/rules/religion.h"
#include "game/rules/technologystatus.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"
#include "game/state/qrvidler.h"

namespace
{
CGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

bool IsComputer(CCountry const& country)
{
  return State().IsControllerAI(country.GetTag());
}

// Gives null when the local player's tag names no country, so callers test the result before using
// it.
CCountry* LocalPlayer()
{
  CCountryTag const& player = State().GetPlayer();
  return player.IsCountry() ? State().GetCountry(player) : nullptr;
}

// The acting country's player hears `own`; another player hears `other` once his country has
// discovered `seen`. A message about a province zooms to it.
void Tell(CCountry const& actor, char const* own, char const* other, CList<CMessageValue> const& values,
          CProvince const* about, CProvince const* seen)
{
  // Each machine picks the text for its own player. The key stays null, and nothing is shown, when
  // the player has no country, has not discovered `seen`, or the caller gave no text for others.
  char const* key = nullptr;
  if (actor.IsLocalPlayer())
    key = own;
  else if (other != nullptr && seen != nullptr && State().GetPlayer().IsCountry() &&
           seen->IsDiscoveredBy(State().GetPlayer()))
    key = other;
  if (key == nullptr)
    return;
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  CMessage const message(handler->GetMessageType(key), values, actor.GetTag(), about, CCountryTag());
  if (about != nullptr)
    handler->DoMessage(message, handler, &CMessageHandler::ZoomToProvince);
  else
    handler->DoMessage(message);
}

// Takes a copy of the country's standard values and adds the messenger title. Callers append their
// own values, such as the idea's name, before handing the list to Tell.
CList<CMessageValue> ChangeValues(CCountry& country)
{
  CList<CMessageValue> values = country.GetStandardMessageList();
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_CHAN")));
  return values;
}

// Policies may move again this many whole years of the government's efficiency from today.
void RestartPolicyDate(CCountry& country, CGovernment const& government)
{
  // The date stored lies ahead: it is the day the policies are free again, not the day they
  // changed. The efficiency is cut to whole years of 365 days, so 5.9 gives 5 years or 1825 days,
  // with leap days ignored. The cast comes first so that the whole product is worked out in 64
  // bits.
  CQRVDate date = CCountry::GetToday();
  date += static_cast<long long>(government.GetAdministrativeEfficiency().GetTruncated()) * 365 *
          CQRVDate::nMySecondsInDay;
  country.SetLastPolicyChange(date);
}

// Orders call this once their change is stored, so that modifiers and manpower are worked out from
// the new state.
void Recalculate(CCountry& country)
{
  country.CalculateModifier();
  country.CalcMaxManpower();
}

// Accepts null, so callers can pass on an alliance or marriage straight from a status without
// testing whether there is one.
void EndRelation(CRelation* relation)
{
  if (relation != nullptr)
    State().GetDiplomacy().EndRelation(relation);
}
} // namespace

// --- convert

CConvert::CConvert(CCountryTag const& country, CReligion* religion)
    : CCountryOrder(KW_convert, country), m_pReligion(religion)
{
}

// The key is written rather than the pointer, which means nothing in another process. Without a
// religion the member is left out, and the reader's order keeps its null.
void CConvert::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  if (m_pReligion != nullptr)
    writer.Write(KW_religion, m_pReligion->GetKey());
}

void CConvert::ReadMember(CReader& reader, int token)
{
  if (token != KW_religion)
  {
    CCountryOrder::ReadMember(reader, token);
    return;
  }
  CString name;
  reader.Read(name);
  // With no database the pointer becomes null, just as it should for a name that can't be
  // resolved, and IsValid turns the order down.
  m_pReligion = CReligionDataBase::HasInstance() ? CReligionDataBase::AccessInstance()->GetReligion(name) : nullptr;
}

bool CConvert::IsValid()
{
  CCountry* country = GetCountry();
  return country != nullptr && m_pReligion != nullptr && m_pReligion->IsValid() &&
         country->CanConvertToReligion(m_pReligion);
}

void CConvert::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *GetCountry();
  // Kept from before the change, because the relations, the player's reaction and the cardinals
  // below all compare the old faith with the new one.
  CReligion* const present = country.GetReligion();
  country.DecreaseStability(CFixedPoint(5));
  // Countries of the new faith move by +200 and those of the old one by -200; a country of a third
  // faith keeps its relation value. The loop runs over country slots and not over relations, so
  // ending an alliance on the way does not disturb it.
  for (int i = 1; i < State().GetMaxNumberOfCountries(); ++i)
  {
    CCountry* other = State().GetCountryAt(i);
    if (other == nullptr || other == &country)
      continue;
    if (other->GetReligion() == m_pReligion)
      country.ChangeRelation(other->GetTag(), CFixedPoint(200));
    else if (other->GetReligion() == present)
      country.ChangeRelation(other->GetTag(), CFixedPoint(-200));
    // This stands outside the faith tests: an alliance ends even with a country that already holds
    // the new faith.
    if (CDiplomacyStatus* status = country.GetRelation(other->GetTag()))
      EndRelation(status->GetAlliance());
  }
  CList<CMessageValue> values;
  values.Append(CMessageValue("COUNTRY", country.GetName()));
  values.Append(CMessageValue("RELIGION", m_pReligion->GetName()));
  if (!country.IsLocalPlayer())
  {
    CCountry const* player = LocalPlayer();
    // The reaction is that of the player at this machine, so it differs between machines and goes
    // into the message only. A player of the faith being left gets CONVERTBAD, one of the faith
    // being joined CONVERTGOOD; any other, or a machine without a player country, gets
    // CONVERTNEUTRAL.
    CReligion const* faith = player != nullptr ? player->GetReligion() : nullptr;
    char const* reaction = faith == present ? "CONVERTBAD" : faith == m_pReligion ? "CONVERTGOOD" : "CONVERTNEUTRAL";
    values.Append(CMessageValue("REACTION", GetLocalisedText(reaction)));
  }
  Tell(country, "WECONVERT", "OTHERCONVERT", values, nullptr, country.GetCapitalLocation());
  // Cardinals pass to the papacy when the new faith takes no part in it.
  if (present->CanPlayWithPapacy() && !m_pReligion->CanPlayWithPapacy())
    State().GetPapacy().TransferCardinals(country.GetTag(), CCountryDataBase::AccessInstance()->GetTag("PAP"));
  // Set last, after the steps above have dealt with the country as a member of its old faith.
  country.SetReligion(m_pReligion, true);
}

CCommand* CConvert::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- claimdefender

CClaimDefender::CClaimDefender(CCountryTag const& country) : CCountryOrder(KW_claimdefender, country) {}

bool CClaimDefender::IsValid()
{
  CCountry* country = GetCountry();
  return country != nullptr && country->GetReligion()->IsValid() && country->CanClaimDefenderOfFaith();
}

void CClaimDefender::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *GetCountry();
  // The title is kept by the religion, not by the country, so it has to be set before the country
  // is recalculated.
  country.GetReligion()->SetDefender(country.GetTag());
  Recalculate(country);
  if (!IsComputer(country))
    country.AddExpense(EXPENSE_MISSIONARIES, country.GetDefenderOfFaithCost());
  CList<CMessageValue> values;
  if (!country.IsLocalPlayer())
    values.Append(CMessageValue("COUNTRY", country.GetName()));
  // The capital serves twice: it is the place the message zooms to, and the province another
  // player must have discovered to hear of the claim.
  CProvince const* capital = country.GetCapitalLocation();
  Tell(country, "CLAIM_DEFENDER", "CLAIM_DEFENDER_OTHER", values, capital, capital);
}

CCommand* CClaimDefender::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- changetolerance

CChangeTolerance::CChangeTolerance() : CCountryOrder(KW_changetolerance, CCountryTag()) {}

CChangeTolerance::CChangeTolerance(CCountryTag const& country, CArray<CFixedPoint> const& values)
    : CCountryOrder(KW_changetolerance, country), m_Values(values)
{
}

// An empty array writes no data member, so the order read back also holds an empty array and fails
// the size test in IsValid.
void CChangeTolerance::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  if (!m_Values.IsEmpty())
    writer.WriteUniformWithSpace(KW_data, m_Values);
}

void CChangeTolerance::ReadMember(CReader& reader, int token)
{
  if (token == KW_data)
  {
    // Cleared first, so that the array holds nothing but the values of this data member, even if
    // the order had some before.
    m_Values.RemoveAll();
    reader.ReadUniform(m_Values);
  }
  else
    CCountryOrder::ReadMember(reader, token);
}

// The sizes must agree because Execute uses one index for both arrays; a shorter or longer list
// from a peer is refused as a whole, not applied in part.
bool CChangeTolerance::IsValid()
{
  CCountry* country = GetCountry();
  return country != nullptr && CReligionDataBase::HasInstance() &&
         m_Values.GetSize() == country->GetTolerance().GetSize() &&
         m_Values.GetSize() == CReligionDataBase::AccessInstance()->GetNumberOfReligions();
}

void CChangeTolerance::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *GetCountry();
  // A reference into the country, so the assignments below change its own tolerance values.
  CArray<CFixedPoint>& tolerance = country.GetTolerance();
  for (int i = 0; i < m_Values.GetSize(); ++i)
    tolerance[i] = m_Values[i];
  // The provinces are recalculated after all the values are in place, so none of them works with a
  // mixture of old and new tolerance.
  for (int id : country.GetControlledProvinces())
    if (CProvince* province = State().GetProvince(id))
      province->CalculateModifier();
  // Redraws an open view for the player who gave the order; on other machines, or without a
  // graphics owner, there is nothing to show again.
  if (country.IsLocalPlayer() && country.GetGraphicsOwner() != nullptr)
    country.GetGraphicsOwner()->ReShowCurrentView();
}

CCommand* CChangeTolerance::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- changeidea

CChangeIdea::CChangeIdea(CCountryTag const& country, CIdea const* idea, int slot)
    : CCountryOrder(KW_changeidea, country), m_pIdea(idea), m_nSlot(slot)
{
}

void CChangeIdea::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  writer.Write(KW_value, m_nSlot);
  if (m_pIdea != nullptr)
    writer.Write(KW_idea, m_pIdea->GetKey());
}

void CChangeIdea::ReadMember(CReader& reader, int token)
{
  if (token == KW_value)
    reader.Read(m_nSlot);
  else if (token == KW_idea)
  {
    CString name;
    reader.Read(name);
    m_pIdea = CIdeaDataBase::HasInstance() ? CIdeaDataBase::AccessInstance()->GetIdea(name) : nullptr;
  }
  else
    CCountryOrder::ReadMember(reader, token);
}

// The slot has to lie within the country's array and below the number the technology allows: with
// 2 allowed ideas, only slots 0 and 1 pass. The default slot of -1 is refused before it can be
// used as an index.
bool CChangeIdea::IsValid()
{
  CCountry* country = GetCountry();
  // An idea held in another slot would count twice.
  if (country == nullptr || m_pIdea == nullptr || !m_pIdea->IsValid() || m_nSlot < 0 ||
      m_nSlot >= country->GetIdeas().GetSize() || country->HasIdea(m_pIdea))
    return false;
  // The slots the technology opens, the idea's own condition, and no replacement while the
  // country is unstable: what the policies page offers.
  CTechnologyStatus const* technology = country->GetTechnologyStatus();
  if (technology == nullptr || m_nSlot >= technology->GetAllowedIdeas())
    return false;
  CCountryTag tag = country->GetTag();
  if (!m_pIdea->MayTake(tag))
    return false;
  // An empty slot can be filled at any stability. Replacing a valid idea needs stability of at
  // least 0: at 0 it passes, at -1 it is refused.
  CIdea const* held = country->GetIdeas()[m_nSlot];
  return !(held != nullptr && held->IsValid() && country->GetStability() < CFixedPoint());
}

// Three is the stability a replacement costs, so this measures how far below zero the country
// ends. From stability 1 the result is -2 and the bonus 2; from 0 the bonus is 3; from 3 or more
// the minimum is zero and there is no bonus. Fractions are dropped, so 1.5 gives 1.
int CChangeIdea::ReplacementRevoltBonus(CFixedPoint stability)
{
  return (-std::min(stability - CFixedPoint(3), CFixedPoint())).GetTruncated();
}

void CChangeIdea::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *GetCountry();
  CArray<CIdea const*>& slots = country.GetIdeas();
  if (slots[m_nSlot]->IsValid())
  {
    // Read before the decrease, because ReplacementRevoltBonus takes off the 3 points itself. At
    // stability 1 the value after the decrease would be -2 and would give a bonus of 5 instead of
    // 2.
    CFixedPoint const before = country.GetStability();
    country.DecreaseStability(CFixedPoint(3));
    country.DoRevoltCheck(ReplacementRevoltBonus(before));
  }
  slots[m_nSlot] = m_pIdea;
  if (COpponentStats::IsComputer(m_Country))
    ++COpponentStats::Access().ideas;
  // Must follow the assignment to the slot, or the modifiers would still be those of the old idea.
  Recalculate(country);
  CList<CMessageValue> values = ChangeValues(country);
  values.Append(CMessageValue("IDEA", m_pIdea->GetName()));
  values.Append(CMessageValue("COUNTRY", country.GetName()));
  Tell(country, "NEWIDEAWE", "NEWIDEAOTHER", values, nullptr, country.GetCapitalLocation());
}

CCommand* CChangeIdea::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- changepolicies

CChangePolicies::CChangePolicies() : CCountryOrder(KW_changepolicies, CCountryTag()) {}

CChangePolicies::CChangePolicies(CCountryTag const& country, CArray<int> const& positions)
    : CCountryOrder(KW_changepolicies, country), m_Positions(positions)
{
}

// Positions go out in policy order without names, so the sender and the receiver must agree on
// that order.
void CChangePolicies::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  if (!m_Positions.IsEmpty())
    writer.WriteUniformWithSpace(KW_data, m_Positions);
}

void CChangePolicies::ReadMember(CReader& reader, int token)
{
  if (token == KW_data)
  {
    m_Positions.RemoveAll();
    reader.ReadUniform(m_Positions);
  }
  else
    CCountryOrder::ReadMember(reader, token);
}

// The size test guards the indexing in Execute, which walks the country's policies and reads a
// position for each. CanChangePolicy holds the order back until the country may move its policies
// again.
bool CChangePolicies::IsValid()
{
  CCountry* country = GetCountry();
  return country != nullptr && m_Positions.GetSize() == country->GetPolicies().GetSize() &&
         country->CanChangePolicy();
}

void CChangePolicies::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *GetCountry();
  CArray<CPolicy*> const& policies = country.GetPolicies();
  for (int i = 0; i < policies.GetSize(); ++i)
    policies[i]->SetPosition(m_Positions[i]);
  // Every accepted order starts the waiting time anew, even if the positions it carries equal the
  // present ones.
  RestartPolicyDate(country, *country.GetGovernment());
  // A human country pays 1 stability for the whole order, however many policies move; a computer
  // pays nothing.
  if (!IsComputer(country))
    country.DecreaseStability(CFixedPoint(1));
  Recalculate(country);
}

CCommand* CChangePolicies::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- changefog

CChangeFoG::CChangeFoG(CCountryTag const& country, CGovernment const* government)
    : CCountryOrder(KW_changefog, country), m_pGovernment(government)
{
}

void CChangeFoG::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  if (m_pGovernment != nullptr)
    writer.Write(KW_government, m_pGovernment->GetKey());
}

void CChangeFoG::ReadMember(CReader& reader, int token)
{
  if (token != KW_government)
  {
    CCountryOrder::ReadMember(reader, token);
    return;
  }
  CString name;
  reader.Read(name);
  m_pGovernment =
      CGovernmentDataBase::HasInstance() ? CGovernmentDataBase::AccessInstance()->GetGovernment(name) : nullptr;
}

// The order must pass two separate tests: the present government must allow the conversion, and
// the technology must have opened the new form. Without a technology status no change is possible.
bool CChangeFoG::IsValid()
{
  CCountry* country = GetCountry();
  if (country == nullptr || m_pGovernment == nullptr || !m_pGovernment->IsValid() ||
      !country->GetGovernment()->IsConversionAllowed(m_pGovernment))
    return false;
  // Only the forms the technology opens: what the policies page lists and the computer picks.
  CTechnologyStatus const* technology = country->GetTechnologyStatus();
  return technology != nullptr && technology->IsGovernmentAvailable(m_pGovernment);
}

int CChangeFoG::StabilityCost(CGovernment const& from, CGovernment const& to, bool computer)
{
  if (computer)
    return 1;
  // The floor of 1 is applied before the fraction is cut, so the result can't fall to 0. A
  // modifier of 1.25 makes 2.5 and costs 2; a modifier of 0.25 makes 0.5, is raised to 1 and costs
  // 1.
  CFixedPoint const cost = CFixedPoint(2) * from.GetConversionCostModifier(&to);
  return std::max(cost, CFixedPoint(1)).GetTruncated();
}

void CChangeFoG::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *GetCountry();
  // Bound to the government object held now, so it goes on naming the old form after SetGovernment
  // below.
  CGovernment const& current = *country.GetGovernment();
  // Royal marriages end only on the step from a form without a republican name to one with it. A
  // change between two republics, or back to a monarchy, leaves them alone.
  if (!current.IsRepublicanName() && m_pGovernment->IsRepublicanName())
    for (int i = 0; i < State().GetMaxNumberOfCountries(); ++i)
    {
      CCountry* other = State().GetCountryAt(i);
      if (other == nullptr || other == &country)
        continue;
      if (CDiplomacyStatus* status = country.GetRelation(other->GetTag()))
        EndRelation(status->GetRoyalMarriage());
    }
  // Worked out from the old and the new form together, before the country takes the new one.
  int const cost = StabilityCost(current, *m_pGovernment, IsComputer(country));
  country.SetGovernment(m_pGovernment, true);
  country.DecreaseStability(CFixedPoint(cost));
  // The waiting time comes from the new government's efficiency, and the policies are held for it
  // although this order does not move them.
  RestartPolicyDate(country, *m_pGovernment);
  Recalculate(country);
  CList<CMessageValue> values = ChangeValues(country);
  values.Append(CMessageValue("FOG", m_pGovernment->GetName()));
  values.Append(CMessageValue("COUNTRY", country.GetName()));
  Tell(country, "NEWFOGWE", "NEWFOGOTHER", values, nullptr, country.GetCapitalLocation());
}

CCommand* CChangeFoG::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- move_capital

CMoveCapitalCommand::CMoveCapitalCommand(CCountryTag const& country, CProvince const* province)
    : CMoveCapitalCommand(country, province != nullptr ? province->GetID() : 0)
{
}

CMoveCapitalCommand::CMoveCapitalCommand(CCountryTag const& country, int provinceId)
    : CCountryOrder(KW_move_capital, country), m_nProvince(provinceId)
{
}

void CMoveCapitalCommand::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  // The id is written even when it is 0, unlike the optional members of the other orders.
  writer.Write(KW_location, m_nProvince);
}

void CMoveCapitalCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_location)
    reader.Read(m_nProvince);
  else
    CCountryOrder::ReadMember(reader, token);
}

// The range is tested before the id is used for the lookup. A human country is then judged by
// CanMoveCapital alone, while a computer country needs a core province other than its present
// capital, and peace.
bool CMoveCapitalCommand::IsValid()
{
  CCountry* country = GetCountry();
  // Province 0 is no province; the id comes from a peer.
  if (country == nullptr || m_nProvince < 1 || m_nProvince >= State().GetMaxNumberOfProvinces())
    return false;
  CProvince* province = State().GetProvince(m_nProvince);
  if (province == nullptr)
    return false;
  // A human country passes what the province screen tests, the treasury included.
  if (!IsComputer(*country))
    return country->CanMoveCapital(province);
  return m_nProvince != country->GetCapital() && province->IsCore(country->GetTag()) && !country->IsAtWar();
}

void CMoveCapitalCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *GetCountry();
  CProvince* province = State().GetProvince(m_nProvince);
  CDefines const* defines = CDefines::AccessInstance();
  // The capital is stored first, since the knowledge and the modifiers refreshed below should
  // reflect the new seat.
  country.SetCapital(m_nProvince);
  if (!IsComputer(country))
    country.AddExpense(EXPENSE_MOVE_CAPITAL, defines->GetValue(ECONOMY_CAPITAL_MOVE_COST));
  // The define is a cost given as a positive number, hence the minus sign: a value of 1 lowers
  // stability by 1.
  country.IncreaseStability(-defines->GetValue(ECONOMY_CAPITAL_MOVE_STABILITY));
  country.RefreshKnowledge();
  country.CalculateModifier();
  // The standard values come from the local player's country here, not from the acting one as in
  // ChangeValues; without a player country the list starts empty.
  CCountry* player = LocalPlayer();
  CList<CMessageValue> values = player != nullptr ? player->GetStandardMessageList() : CList<CMessageValue>();
  values.Append(CMessageValue("COUNTRY", country.GetName()));
  values.Append(CMessageValue("PROVINCE", province->GetName()));
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_CHAN")));
  Tell(country, "CAPITALMOVED", "CAPITALMOVEDOTHER", values, province, province);
}

CCommand* CMoveCapitalCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- dismantleHRE

CDismantleHRECommand::CDismantleHRECommand(CCountryTag const& country) : CCountryOrder(KW_dismantleHRE, country) {}

bool CDismantleHRECommand::IsValid()
{
  CCountry* country = GetCountry();
  return country != nullptr && country->CanDismantleHRE();
}

// The prestige goes to the acting country after the empire has been dismantled. Validity is tested
// before that, as the dismantling may change the answer.
void CDismantleHRECommand::Execute()
{
  if (!IsValid())
    return;
  State().GetEmpire().PerformDismantle();
  GetCountry()->AddPrestige(CFixedPoint(1));
}

CCommand* CDismantleHRECommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// The prototypes are built from default arguments: an empty tag and, where the order has a target,
// a null pointer, an empty array, slot -1 or province 0. The real values arrive later through
// ReadMember. A new kind of order needs its own line here.
void AddRealmOrderPrototypes()
{
  CCommandFactory::AddPrototype(new CConvert());
  CCommandFactory::AddPrototype(new CClaimDefender());
  CCommandFactory::AddPrototype(new CChangeTolerance());
  CCommandFactory::AddPrototype(new CChangeIdea());
  CCommandFactory::AddPrototype(new CChangePolicies());
  CCommandFactory::AddPrototype(new CChangeFoG());
  CCommandFactory::AddPrototype(new CMoveCapitalCommand());
  CCommandFactory::AddPrototype(new CDismantleHRECommand());
}
