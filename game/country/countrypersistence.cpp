// The text form of a country: the definition file read at start-up and the country block of a
// saved game share one ReadMember. The definition keys (names, colour, graphical culture,
// historical ideas and units) are read only; Clear keeps what they set.
#include "game/country/country.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/countrydatabase.h"
#include "game/country/countryhistory.h"
#include "game/country/datefield.h"
#include "game/country/leader.h"
#include "game/country/loan.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/country/monarch.h"
#include "game/rules/culture.h"
#include "game/rules/modifierdefinition.h"
#include "game/rules/religion.h"
#include "game/rules/gamelog.h"
#include "game/map/graphicalculture.h"
#include "game/state/gamestate.h"

namespace
{
// The fallback look of a definition that names none.
char const* const DEFAULT_GRAPHICAL_CULTURE = "latingfx";
} // namespace

// Appends to the list and never empties it, so a key given twice adds its names to those already
// there. Each name is a new heap string whose pointer goes into the list.
void CCountry::ReadNames(CReader& reader, CArray<CString*>& names)
{
  CArray<CString> texts;
  reader.ReadUniform(texts);
  for (int i = 0; i < texts.GetSize(); ++i)
    names.Add(new CString(texts[i]));
}

// Tries the readers in a fixed order: the keys listed here, then ReadSaveMember, then
// ReadRuleMember, and ReadOtherMember last. The first two fallbacks answer whether they took the
// key, and the next one runs only on false. ReadOtherMember answers nothing, because it handles or
// skips whatever is left.
void CCountry::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_color:
    m_MapColor.Read(reader);
    // The first unit colour follows the map colour, so any value it held before this key is
    // overwritten.
    m_UnitColors[UNIT_COLOR_1] = m_MapColor;
    m_bMapColorDefined = true;
    break;
  case KW_graphical_culture:
  {
    CString name;
    reader.Read(name);
    // An unknown name changes nothing: an earlier look stays, and if there is still none
    // InitPostRead sets the default.
    if (CGraphicalCultureType* type = CGraphicalCultureTypeDataBase::AccessInstance()->GetCultureType(name))
      m_pGraphicalCulture = type;
    break;
  }
  case KW_leader_names: ReadNames(reader, m_LeaderNames); break;
  case KW_ship_names: ReadNames(reader, m_ShipNames); break;
  case KW_monarch_names: reader.Read(m_MonarchNames); break;
  case KW_historical_ideas: ReadHistoricalIdeas(reader); break;
  case KW_historical_units: ReadHistoricalUnits(reader); break;
  case KW_human: reader.SkipToken(); break;  // the controller is the game state's business
  case KW_capital: m_nCapital = ReadProvinceId(reader, "capital"); break;
  default:
    if (!ReadSaveMember(reader, token) && !ReadRuleMember(reader, token))
      ReadOtherMember(reader, token);
    break;
  }
}

// Answers false only for a key it does not know, and then without having touched the reader, so
// that the next reader in ReadMember can still take the value. A known key answers true even when
// its value was refused or dropped.
bool CCountry::ReadSaveMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_treasury: reader.Read(m_Treasury); break;
  case KW_current_income: reader.Read(m_CurrentIncome); break;
  case KW_estimated_monthly_income: reader.Read(m_EstimatedMonthlyIncome); break;
  case KW_inflation: reader.Read(m_Inflation); break;
  case KW_stability: reader.Read(m_Stability); break;
  case KW_stability_investment: reader.Read(m_StabilityInvestment); break;
  case KW_prestige: reader.Read(m_Prestige); break;
  case KW_badboy: reader.Read(m_Badboy); break;
  case KW_war_exhaustion: reader.Read(m_WarExhaustion); break;
  case KW_land_maintenance: reader.Read(m_LandMaintenance); break;
  case KW_naval_maintenance: reader.Read(m_NavalMaintenance); break;
  case KW_army_tradition: reader.Read(m_ArmyTradition); break;
  case KW_navy_tradition: reader.Read(m_NavyTradition); break;
  case KW_manpower: reader.Read(m_Manpower); break;
  case KW_last_bankrupt: ReadDate(reader, m_LastBankrupt); break;
  case KW_wartax: ReadDate(reader, m_WarTaxDate); break;
  case KW_last_policy_change: ReadDate(reader, m_LastPolicyChange); break;
  case KW_flags: reader.Read(m_Flags); break;
  case KW_history: GetHistory()->Read(reader); break;
  case KW_ledger: reader.Read(m_Ledger); break;
  case KW_cancelled_loans:
  {
    int count = 0;
    reader.Read(count);
    // A negative count is taken as 0: -3 in the file gives 0, while 4 stays 4.
    m_nCancelledLoans = count < 0 ? 0 : count;
    break;
  }
  case KW_loan_size:
  {
    // Out of range (below 1 or above 100) becomes 1, not the nearer bound.
    int size = 0;
    reader.Read(size);
    // So 0 and 101 both give 1, while 100 stays 100.
    m_nLoanSize = size < 1 || size > 100 ? 1 : size;
    break;
  }
  case KW_auto_send_merchants: reader.Read(m_bAutoSendMerchants); break;
  case KW_luck:
    // Only "yes" has an effect; any other value leaves the flag as it was instead of clearing it.
    // WriteMembers matches this by writing the key only when the flag is set. KW_convert works the
    // same way.
    if (reader.GetValue().Match(KW_yes))
      m_bLucky = true;
    break;
  case KW_convert:
    if (reader.GetValue().Match(KW_yes))
      m_bForceConverted = true;
    break;
  case KW_elector:
    // Re-joins the electors, unrecorded; a block read twice gives no second vote.
    if (reader.GetValue().Match(KW_yes) && !IsElector())
      if (CCurrentGameState* state = CCurrentGameState::GetInstance())
        state->GetEmpire().AddElector(m_Tag, false);
    break;
  case KW_primary_culture:
  case KW_accepted_culture:
  {
    CString name;
    reader.Read(name);
    // A name the database does not know is passed over without a log line, and the cultures set so
    // far stay.
    if (CCulture* culture = CCultureDataBase::AccessInstance()->GetCulture(name))
    {
      if (token == KW_primary_culture)
        SetPrimaryCulture(culture, false);
      else
        AddAcceptedCulture(culture, false);
    }
    break;
  }
  case KW_religion:
  {
    CString name;
    reader.Read(name);
    if (CReligion* religion = CReligionDataBase::AccessInstance()->GetReligion(name))
      SetReligion(religion, false);
    break;
  }
  case KW_distribution: ReadShares(reader, false); break;
  case KW_tolerance: ReadShares(reader, true); break;
  case KW_colonists:
  case KW_merchants:
  case KW_missionaries:
  case KW_spies:
  case KW_diplomats:
  {
    // The five envoy keys share one path: the entry of m_Envoys whose own token equals the key
    // takes the amount. If none matches, the amount has still been read, so the reader stands at
    // the next key.
    CFixedPoint amount;
    reader.Read(amount);
    for (CEnvoy* envoy : m_Envoys)
      if (envoy->GetToken() == token)
        envoy->SetAmount(amount);
    break;
  }
  case KW_monarch:
    // Only the id is kept here, as the ruler it names may not have been read yet. Previous rulers
    // and leaders wait in the same way, and InitPostRead tries to turn the ids into objects.
    m_SavedMonarch = ReadID(reader);
    m_bSavedReferences = true;
    break;
  case KW_previous_monarch:
    m_SavedPreviousMonarchs.Append(ReadID(reader));
    m_bSavedReferences = true;
    break;
  case KW_leader:
    m_SavedLeaders.Append(ReadID(reader));
    m_bSavedReferences = true;
    break;
  // Court ids have a list and a resolving step of their own, so they do not set
  // m_bSavedReferences.
  case KW_advisor: m_SavedCourt.Append(ReadID(reader)); break;
  case KW_army:
  case KW_navy: ReadUnit(reader, token); break;
  case KW_loan:
  {
    // A loan not read whole, or without an id of its own, is dropped with a log line.
    CLoan* loan = new CLoan();
    // The id is looked at only once the whole block has been read. On success the list holds the
    // loan; otherwise it is deleted here, so nothing else may keep a pointer to it before this
    // test.
    if (ReadWholeBlock(reader, *loan, "loan") && AcceptSavedId(reader, *loan, "loan"))
      m_Loans.Append(loan);
    else
      delete loan;
    break;
  }
  default: return false;
  }
  return true;
}

namespace
{
// The values of a modifier that are not 0, each under its definition's keyword.
class CModifierValues : public CPersistent
{
public:
  explicit CModifierValues(CModifier const& modifier) : m_Modifier(modifier) {}
  // Zero values are left out, so a type absent from the block means 0. ReadSavedModifier relies on
  // this and empties its target before it reads.
  void WriteMembers(CWriter& writer) override
  {
    for (int type = 0; type < CModifier::GetNumberOfDefinitions(); ++type)
    {
      CModifierDefinition const* definition = CModifier::GetDefinition(type);
      CFixedPoint const value = m_Modifier.GetValue(static_cast<ModifierType>(type));
      if (definition != nullptr && value != CFixedPoint(0))
        writer.Write(definition->GetKeyword(), value);
    }
  }

private:
  // A reference, not a copy: the modifier must outlive this wrapper, which WriteSavedModifier
  // makes for a single write.
  CModifier const& m_Modifier;
};
} // namespace

void CCountry::WriteSavedModifier(CWriter& writer, CString const& key)
{
  // Read and not put back yet: the values as they were read, so that load and save agree.
  CModifierValues values(m_bModifierSaved ? m_SavedModifier : m_GlobalModifier);
  writer.Write(key, &values);
}

// Puts the block aside in m_SavedModifier and leaves m_GlobalModifier alone until
// RestoreSavedModifier. A value that does not open with a brace is reported, and whatever was put
// aside earlier stays.
void CCountry::ReadSavedModifier(CReader& reader)
{
  if (!reader.GetValue().Match(TOKEN_OPEN_BRACE))
  {
    reader.ReportMalformed();
    return;
  }
  m_SavedModifier.Clear();
  reader.Read(m_SavedModifier);
  m_bModifierSaved = true;
}

// Replaces the global values with those put aside, rather than adding to them. It works once per
// block read: the flag falls first, so a second call returns at once and cannot wipe the values
// with an emptied m_SavedModifier.
void CCountry::RestoreSavedModifier()
{
  if (!m_bModifierSaved)
    return;
  m_bModifierSaved = false;
  m_GlobalModifier.ClearValues();
  for (int type = 0; type < CModifier::GetNumberOfDefinitions(); ++type)
  {
    ModifierType const kind = static_cast<ModifierType>(type);
    // Zeros need no copying, since the global values were cleared just before.
    if (m_SavedModifier.GetValue(kind) != CFixedPoint(0))
      m_GlobalModifier.SetValue(kind, m_SavedModifier.GetValue(kind));
  }
  m_SavedModifier.Clear();
}

// Forgets the block without applying it; from then on WriteSavedModifier writes the live
// m_GlobalModifier again.
void CCountry::DiscardSavedModifier()
{
  m_bModifierSaved = false;
  m_SavedModifier.Clear();
}

void CCountry::ReadShares(CReader& reader, bool tolerance)
{
  CArray<CFixedPoint> values;
  reader.ReadUniform(values);
  if (tolerance)
  {
    // Stops at the shorter of the two lists. With 3 values for a table of 5, entries 0 to 2 change
    // and 3 and 4 keep what they had; values beyond the table are ignored.
    for (int i = 0; i < values.GetSize() && i < m_Tolerance.GetSize(); ++i)
      m_Tolerance[i] = values[i];
    return;
  }
  SetDistributionShares(values);
}

CID CCountry::ReadID(CReader& reader)
{
  CID id;
  reader.Read(id);
  return id;
}

// Each key written here needs a reader reached from ReadMember, or loading logs it as unknown and
// loses the value. Flags such as luck are written only when set, and a culture, religion or ruler
// only when valid. Those pointers are followed without a null test, so "none" must be an invalid
// object and not a null pointer.
void CCountry::WriteMembers(CWriter& writer)
{
  // ReadMember skips this key, so writing it does not by itself restore who controls the country.
  if (IsHumanControlled() && m_Tag.IsReal())
    writer.WriteTokenValue(KW_human, KW_yes);
  WriteHistoryBlock(writer);
  writer.Write(KW_flags, m_Flags);
  writer.Write(KW_capital, m_nCapital);
  if (m_pPrimaryCulture->IsValid())
    writer.WriteTokenValue(KW_primary_culture, m_pPrimaryCulture->GetToken());
  for (CCulture const* culture : m_AcceptedCultures)
    writer.WriteTokenValue(KW_accepted_culture, culture->GetToken());
  if (m_pReligion->IsValid())
    writer.WriteTokenValue(KW_religion, m_pReligion->GetKeyword());
  WriteRuleState(writer);  // technology group, technology
  if (m_bLucky)
    writer.WriteTokenValue(KW_luck, KW_yes);
  if (m_bForceConverted)
    writer.WriteTokenValue(KW_convert, KW_yes);
  if (IsElector())
    writer.WriteTokenValue(KW_elector, KW_yes);
  writer.Write(KW_auto_send_merchants, m_bAutoSendMerchants);
  writer.Write(KW_prestige, m_Prestige);
  writer.Write(KW_stability, m_Stability);
  writer.Write(KW_stability_investment, m_StabilityInvestment);
  writer.Write(KW_treasury, m_Treasury);
  writer.Write(KW_current_income, m_CurrentIncome);
  writer.Write(KW_estimated_monthly_income, m_EstimatedMonthlyIncome);
  writer.Write(KW_inflation, m_Inflation);
  WriteDate(writer, KW_last_bankrupt, m_LastBankrupt);
  WriteDate(writer, KW_wartax, m_WarTaxDate);
  writer.Write(KW_war_exhaustion, m_WarExhaustion);
  writer.Write(KW_land_maintenance, m_LandMaintenance);
  writer.Write(KW_naval_maintenance, m_NavalMaintenance);
  writer.Write(KW_army_tradition, m_ArmyTradition);
  writer.Write(KW_navy_tradition, m_NavyTradition);
  writer.WriteUniformWithSpace(KW_distribution, GetDistributionShares());
  writer.WriteUniformWithSpace(KW_tolerance, m_Tolerance);
  writer.Write(KW_ledger, m_Ledger);
  writer.Write(KW_cancelled_loans, m_nCancelledLoans);
  writer.Write(KW_loan_size, m_nLoanSize);
  // Loans are written whole, since ReadSaveMember builds them from this block; leaders and rulers
  // below are written as ids only.
  for (CLoan* loan : m_Loans)
    writer.Write(KW_loan, *loan);
  writer.Write(KW_badboy, m_Badboy);
  WriteIdeasAndCourt(writer);
  WriteGovernment(writer);
  // The envoy's token is the key, the same one ReadSaveMember matches to find the envoy again.
  for (CEnvoy* envoy : m_Envoys)
    writer.Write(envoy->GetToken(), envoy->GetAmount());
  WriteDate(writer, KW_last_policy_change, m_LastPolicyChange);
  WritePolicies(writer);
  WriteTimedModifiers(writer);
  writer.Write(KW_manpower, m_Manpower);
  WriteForces(writer);
  WriteUnits(writer);
  WriteDiplomacyBlocks(writer);
  for (CDiplomaticAction* action : m_IncomingActions)
    writer.Write(action->GetToken(), action);
  for (CLeader* leader : m_ActiveLeaders)
    writer.Write(KW_leader, leader->GetID());
  if (m_pCurrentMonarch->IsValid())
    writer.Write(KW_monarch, m_pCurrentMonarch->GetID());
  // List order matters: reading appends the ids one by one, so the previous rulers come back in
  // the order written here.
  for (CMonarch* monarch : m_PreviousMonarchs)
    if (monarch->IsValid())
      writer.Write(KW_previous_monarch, monarch->GetID());
}

// Reads one number and answers it only if it names a province, else 0 for none. The key serves the
// log line alone.
int CCountry::ReadProvinceId(CReader& reader, char const* key)
{
  int id = 0;
  reader.Read(id);
  if (!IsProvinceId(id))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << m_Tag.GetTag() << ": " << key << " = " << id
                                               << " names no province; taken as none, in " << reader.GetFileName()
                                               << " # " << reader.GetLineNumber() << std::endl;
    return 0;
  }
  return id;
}

// Call it once the country's block has been read in full, because it judges the collected ids as a
// set. Rulers and leaders are resolved apart from the court, so one group can be settled while the
// other still waits.
void CCountry::InitPostRead()
{
  if (m_pGraphicalCulture == nullptr)
  {
    m_pGraphicalCulture = CGraphicalCultureTypeDataBase::AccessInstance()->GetCultureType(DEFAULT_GRAPHICAL_CULTURE);
    Log(__FILE__, __LINE__, LOG_ERROR) << "No gfxculturetype set for " << m_Tag.GetTag() << std::endl;
  }
  ApplyTechnologiesAfterRead();
  // A block whose rulers and leaders all exist already resolves at once; otherwise the ids
  // wait for the pass after every country block (a union's ruler may come later).
  if (SavedReferencesResolve())
    ResolveSavedReferences();
  // All or nothing: one id without an object leaves the entire court waiting. A null id does not
  // hold it up, and an empty list counts as resolved.
  bool courtResolves = true;
  for (CID const& id : m_SavedCourt)
    courtResolves = courtResolves && (id.IsNull() || CReferenceObject::GetObjectFromID(id) != nullptr);
  if (courtResolves)
    ResolveSavedCourt();
}

// Only looks and changes nothing. A null id is accepted for the current ruler alone, meaning none
// was saved; ids of previous rulers and leaders must each lead to an object. Without any saved ids
// the answer is true.
bool CCountry::SavedReferencesResolve() const
{
  auto resolves = [](CID const& id) { return CReferenceObject::GetObjectFromID(id) != nullptr; };
  if (!m_SavedMonarch.IsNull() && !resolves(m_SavedMonarch))
    return false;
  for (CID const& id : m_SavedPreviousMonarchs)
    if (!resolves(id))
      return false;
  for (CID const& id : m_SavedLeaders)
    if (!resolves(id))
      return false;
  return true;
}

// Takes the keys that no fixed list covers, trying a policy or idea, then a country tag, then a
// diplomatic action. The order decides which meaning wins if a key could fit more than one.
void CCountry::ReadOtherMember(CReader& reader, int token)
{
  if (ReadPolicyOrIdea(reader, token))
    return;
  CString const key = reader.GetKey().GetString();
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(key);
  // The key must also be exactly three characters long; any other length goes on to the action
  // test even if the database finds a country for it.
  if (tag.IsCountry() && key.GetSize() == 3)
  {
    ReadDiplomacyStatus(reader, tag);
    return;
  }
  // For a token that is no action the answer is the shared _Null object, recognised by its
  // address. It must be neither appended nor deleted, so it has to be ruled out before the block
  // below.
  if (CDiplomaticAction* action = CreateEmptyAction(token); action != &CNullDiplomaticAction::_Null)
  {
    // A request read whole belongs to m_IncomingActions; one cut short is deleted here.
    if (ReadWholeBlock(reader, *action, "request"))
      m_IncomingActions.Append(action);
    else
      delete action;
    return;
  }
  Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown tag ==>'" << key << "'<==  in country file " << reader.GetFileName()
                                             << " # " << reader.GetLineNumber() << std::endl;
  // The unknown value still has to be consumed, or its contents would be taken for the country's
  // next keys.
  reader.SkipToken();
}
