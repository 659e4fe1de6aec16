// The country's global modifier: the sum of every source in a fixed order (base values, ruler,
// religion, government, policies, ideas, advisors, provinces, the state of the country, timed
// modifiers, technology spread, triggered modifiers, the floor of diplomats, difficulty), and
// the timed and triggered modifiers that come and go. Scaled sources are kept as components.
#include <cstdint>
#include <cstdlib>

#include "engine/foundation/fixedpoint.h"
#include "game/country/controlledsum.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/country/monarch.h"
#include "game/country/policy.h"
#include "game/country/researchspread.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/rules/timedmodifier.h"
#include "game/rules/triggeredmodifier.h"
#include "game/state/gamestate.h"

namespace
{
CStaticModifier const* Role(EStaticModifierRole role)
{
  // The result may be null. AddRole and AddScaledRole both test for it, so that a role without a
  // modifier adds nothing.
  return CStaticModifierDataBase::AccessInstance()->GetRole(role);
}

// The difficulty roles of options 0, 1, 3 and 4; normal (2) has none.
EStaticModifierRole const PLAYER_DIFFICULTY[5] = {SM_very_easy_player, SM_easy_player, SM_ROLE_COUNT, SM_hard_player,
                                                  SM_very_hard_player};
// SM_ROLE_COUNT stands for "no role" here, and AddDifficulty skips it. The five entries are
// indexed by the option's value, so their order must not change.
EStaticModifierRole const AI_DIFFICULTY[5] = {SM_very_easy_ai, SM_easy_ai, SM_ROLE_COUNT, SM_hard_ai, SM_very_hard_ai};
#ifndef NDEBUG
// The count kept for all countries against a walk over them: a change that did not reach the
// count would move the research of every country in silence.
void CheckLevelsAhead(CCountry const& country, int table, int own, uint32_t ahead)
{
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  CTechnologyTable const* counted = CTechnologyDataBase::AccessInstance()->GetTables()[table];
  uint32_t walked = 0;
  for (int index = 0; index < database->GetNumberOfCountries(); ++index)
  {
    CCountry* other = database->FindCountry(index);
    // The conditions must match those by which the kept count includes a country: it exists, owns
    // land and shares the technology group.
    if (other == nullptr || other->GetOwnedProvinces().GetSize() <= 0 ||
        other->GetTechnologyGroup() != country.GetTechnologyGroup())
      continue;
    int const level = other->GetTechnologyStatus()->GetLevel(counted);
    // Levels are summed, not countries. With an own level of 5 and others at 7, 6 and 4 the walk
    // gives 2 + 1 = 3.
    if (level > own)
      walked += static_cast<uint32_t>(level - own);
  }
  if (walked != ahead)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "research spread of " << country.GetTag().GetTag() << " table " << table
                                       << ": counted " << ahead << ", walked " << walked << std::endl;
    std::abort();
  }
}

// A kept scaled copy against a fresh one: a change of the role's set that did not reach the copy
// would move the country's modifier in silence.
void CheckScaledComponent(CCountry const& country, CStaticModifier const& kept, CStaticModifier const& role,
                          CFixedPoint factor)
{
  CStaticModifier fresh;
  fresh.AssignScaled(role, factor);
  // The kept copy must have the key of a fresh one and no sources listed, and then agree in the
  // value of every defined modifier type. The loop stops at the first difference.
  bool same = kept.GetKey() == fresh.GetKey() && kept.GetSources().empty();
  for (int type = 0; same && type < CModifier::GetNumberOfDefinitions(); ++type)
    same = fresh.GetValue(static_cast<ModifierType>(type)) == kept.GetValue(static_cast<ModifierType>(type));
  if (!same)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "the kept copy of " << role.GetKey() << " in " << country.GetTag().GetTag()
                                       << " differs from a fresh one" << std::endl;
    std::abort();
  }
}

// The kept sum against a fresh one: a change that did not reach it would move the country's
// modifier in silence.
void CheckControlledSum(CCountry& country, CModifier const& kept)
{
  // The fresh sum must match in its sources as well as its values, because CalculateModifier takes
  // over the sources of the kept one.
  CModifier const fresh = ControlledSum::Fresh(country);
  bool same = fresh.GetSources() == kept.GetSources();
  for (int type = 0; same && type < CModifier::GetNumberOfDefinitions(); ++type)
    same = fresh.GetValue(static_cast<ModifierType>(type)) == kept.GetValue(static_cast<ModifierType>(type));
  if (!same)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "the kept province sum of " << country.GetTag().GetTag()
                                       << " differs from a fresh one" << std::endl;
    std::abort();
  }
}
#endif
} // namespace

void CCountry::AddRole(EStaticModifierRole role)
{
  if (CStaticModifier const* modifier = Role(role))
    m_GlobalModifier += *modifier;
}

// Adds a role multiplied by factor and keeps the scaled part in its component. Scaling is repeated
// only if the role's modifier, the database serial or the factor differs from what the part was
// made from. With prestige still at 20, the next calculation adds the kept part as it is.
void CCountry::AddScaledRole(EComponent component, EStaticModifierRole role, CFixedPoint factor)
{
  CStaticModifier const* modifier = Role(role);
  if (modifier == nullptr)
  {
    // Without this, the component would go on holding the values of a role that no longer has a
    // modifier, and the getters that copy components would return them.
    ClearScaledComponent(component);
    return;
  }
  CStaticModifier& part = m_Components[component];
  SScaledFrom& from = m_ScaledFrom[component];
  // The pointer alone does not show that a modifier was changed in place, so the serial is
  // compared as well.
  uint64_t const serial = CStaticModifierDataBase::AccessInstance()->GetSerial();
  if (from.source != modifier || from.serial != serial || from.factor != factor)
  {
    part.EraseAdded();
    part.AssignScaled(*modifier, factor);
    // Must name exactly what the part was just scaled from, or the next call would take an
    // outdated part for a current one.
    from = SScaledFrom{modifier, serial, factor};
  }
#ifndef NDEBUG
  else
    CheckScaledComponent(*this, part, *modifier, factor);
#endif
  m_GlobalModifier += part;
}

void CCountry::ClearScaledComponent(EComponent component)
{
  m_Components[component].Clear();
  // The record of the origin has to go together with the values. If it stayed, a later call with
  // the same factor would find nothing changed and add the emptied part.
  m_ScaledFrom[component] = SScaledFrom();
}

void CCountry::CalculateModifier()
{
  // The sum is rebuilt from nothing, so repeated calls do not pile up. Other code sees changed
  // values such as stability or prestige in the modifier only after the next call.
  m_GlobalModifier.Clear();
  AddRole(SM_base_values);
  m_pCurrentMonarch->CalculateModifier(m_MonarchModifier);
  m_GlobalModifier += m_MonarchModifier;
  m_GlobalModifier += m_pReligion->GetGlobalModifier();
  m_GlobalModifier += *m_pGovernment;
  m_pGovernment->ApplyLimit(*this, m_Components[COMPONENT_POLICY_LIMIT]);
  m_GlobalModifier += m_Components[COMPONENT_POLICY_LIMIT];
  for (CPolicy* policy : m_Policies)
  {
    policy->SetPosition(policy->GetPosition());
    m_GlobalModifier += *policy;
  }
  for (CIdea const* idea : m_Ideas)
    m_GlobalModifier += *idea;
  AddAdvisorModifiers();
  // The provinces' share comes from a kept sum rather than a new walk over them. Builds without
  // NDEBUG compare it with a fresh one before use.
  CModifier const& provinces = ControlledSum::Of(*this);
#ifndef NDEBUG
  CheckControlledSum(*this, provinces);
#endif
  m_GlobalModifier.AddSourcesOf(provinces);

  if (IsDuringBankruptcy())
    AddRole(SM_bankruptcy);
  if (HasWartaxes())
    AddRole(SM_war_taxes);
  if (m_bLucky)
    AddRole(SM_luck);
  AddRole(m_bAtWar ? SM_war : SM_peace);
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // Index 0 is ruled out so that a country with that index is not made emperor when the emperor's
  // tag has index 0 as well. The test for the defender of the faith follows the same rule.
  if (state != nullptr && state->GetEmperor().GetIndex() == m_Tag.GetIndex() && m_Tag.GetIndex() != 0)
  {
    AddRole(SM_emperor);
    AddPrincesModifier();
  }
  if (m_Tag.GetIndex() != 0 && m_pReligion->GetDefender().GetIndex() == m_Tag.GetIndex())
    AddRole(SM_defender_of_faith);
  if (IsCuriaController())
    AddRole(SM_curia_controller);
  // Counts serve as factors: three cardinals add three times the role's values.
  AddScaledRole(COMPONENT_CARDINALS, SM_controlled_cardinals, CFixedPoint(m_nCardinals));
  AddScaledRole(COMPONENT_TRADE_REFUSAL, SM_trade_refusal, CFixedPoint(m_nTradeEmbargoes));
  AddScaledRole(COMPONENT_TRADE_AGREEMENT, SM_trade_agreement, CFixedPoint(m_nTradeAgreements));
  // One monopoly and five have the same effect, as the factor is 1 in both cases. Without any, the
  // component is cleared so that it keeps nothing from an earlier calculation.
  if (m_nMonopolies > 0)
    AddScaledRole(COMPONENT_MONOPOLY, SM_monopoly, CFixedPoint(1));
  else
    ClearScaledComponent(COMPONENT_MONOPOLY);
  AddScaledRole(COMPONENT_LAND_MAINTENANCE, SM_land_maintenance, m_LandMaintenance);
  AddScaledRole(COMPONENT_NAVAL_MAINTENANCE, SM_naval_maintenance, m_NavalMaintenance);
  AddScaledRole(COMPONENT_WAR_EXHAUSTION, SM_war_exhaustion, m_WarExhaustion);
  AddScaledRole(COMPONENT_BADBOY, SM_badboy, m_Badboy);
  AddScaledRole(COMPONENT_PRESTIGE, SM_prestige, m_Prestige);
  AddScaledRole(COMPONENT_STABILITY, SM_stability, m_Stability);
  // At most one of the two holds anything.
  if (m_Stability > CFixedPoint(0))
    AddScaledRole(COMPONENT_POSITIVE_STABILITY, SM_positive_stability, m_Stability);
  else
    ClearScaledComponent(COMPONENT_POSITIVE_STABILITY);
  // The factor keeps its sign. At a stability of -2 a role value of 0.5 becomes -1, so the role's
  // values must be written for a negative factor. At exactly 0 both signed components are cleared.
  if (m_Stability < CFixedPoint(0))
    AddScaledRole(COMPONENT_NEGATIVE_STABILITY, SM_negative_stability, m_Stability);
  else
    ClearScaledComponent(COMPONENT_NEGATIVE_STABILITY);
  AddScaledRole(COMPONENT_INFLATION, SM_inflation, m_Inflation);
  AddScaledRole(COMPONENT_BANK_LOAN, SM_bank_loan, CFixedPoint(GetCurrentNumberOfBankLoans()));
  AddScaledRole(COMPONENT_CANCELLED_LOAN, SM_cancelled_loan, CFixedPoint(m_nCancelledLoans));
  AddScaledRole(COMPONENT_TRADE_EFFICIENCY, SM_trade_efficiency, GetTradeEfficiency());
  AddScaledRole(COMPONENT_PRODUCTION_EFFICIENCY, SM_production_efficiency, GetProductionEfficiency());
  // Besides adding, this step ends and deletes timed modifiers that have run out, so a calculation
  // can change the list.
  AddTimedModifiers();
  AddTechnologySpread();
  for (CTriggeredModifier const* modifier : m_TriggeredModifiers)
    m_GlobalModifier += *modifier;

  CStaticModifier& diplomats = m_Components[COMPONENT_MINIMUM_DIPLOMATS];
  // The top-up of an earlier calculation must not survive when the other sources now reach the
  // floor by themselves.
  diplomats.Clear();
  // This reads the sum built so far, so a source of diplomats has to be added above this point to
  // count towards the floor. Difficulty comes later and can still move the value.
  CFixedPoint const yearly = m_GlobalModifier.GetValue(MT_diplomats);
  if (yearly < CFixedPoint(1))
  {
    // With 0.4 diplomats a year the part holds 0.6 and the sum reaches 1. From 1 upwards nothing
    // is added.
    diplomats.SetValue(MT_diplomats, CFixedPoint(1) - yearly);
    m_GlobalModifier += diplomats;
  }
  AddDifficulty();
}

void CCountry::AddTimedModifiers()
{
  CQRVDate const today = GetToday();
  for (auto it = m_TemporaryModifiers.GetHead(); it.IsValid();)
  {
    auto const current = it;
    ++it;  // advance first: an expired entry leaves the list
    CTimedModifier* timed = *current;
    if (!timed->IsInForce(today))
    {
      m_TemporaryModifiers.Remove(current);
      // The country owns the entries that AddTemporaryModifier creates, so an expired one is
      // deleted as well as removed from the list. The static modifier it refers to is left alone.
      delete timed;
    }
    else if (timed->GetModifier() != nullptr)
      m_GlobalModifier += *timed->GetModifier();
  }
}

void CCountry::AddTechnologySpread()
{
  CStaticModifier& bonus = m_Components[COMPONENT_NEIGHBOR_BONUS];
  bonus.Clear();
  CDefines const* defines = CDefines::AccessInstance();
  CFixedPoint const perLevel = defines->GetValue(COUNTRY_RESEARCH_BONUS_PER_LEVEL);
  CFixedPoint const most = defines->GetValue(COUNTRY_RESEARCH_BONUS_MAX);
  CArray<CTechnologyTable*> const& tables = CTechnologyDataBase::AccessInstance()->GetTables();
  // Each country that counts (a land owner of the same group) adds perLevel for every level it
  // is ahead. Those products of whole numbers wrap in 32 bits like the sum of them, so a
  // table's sum is its count of levels ahead times perLevel.
  uint32_t const step = static_cast<uint32_t>(perLevel.GetRaw());
  // The index t has to follow the order of GetTables, because LevelsAhead is asked by index while
  // the own level is asked by table.
  for (int t = 0; t < tables.GetSize(); ++t)
  {
    int const own = m_pTechnology->GetLevel(tables[t]);
    uint32_t const ahead = ResearchSpread::LevelsAhead(m_pTechnologyGroup, t, own);
#ifndef NDEBUG
    CheckLevelsAhead(*this, t, own, ahead);
#endif
    // With a raw step of 50 and 3 levels ahead the product is raw 150, which is 0.15. A maximum of
    // 0.1 would then cut it to 0.1. The maximum applies to each table by itself, not to all of
    // them together.
    CFixedPoint sum = CFixedPoint::FromRaw(static_cast<int32_t>(ahead * step));
    if (sum > most)
      sum = most;
    bonus.SetValue(tables[t]->GetSpeedModifier(), sum);
  }
  m_GlobalModifier += bonus;
}

void CCountry::AddDifficulty()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  int const difficulty = state->GetGamePlaySettings().GetValue(CGamePlaySettings::DIFFICULTY);
  // The option is used as an index into tables of five, so values outside 0 to 4 must stop here.
  if (difficulty < 0 || difficulty > 4)
    return;
  EStaticModifierRole const role = IsHumanControlled() ? PLAYER_DIFFICULTY[difficulty] : AI_DIFFICULTY[difficulty];
  if (role != SM_ROLE_COUNT)
    AddRole(role);
}

// Brings the list of triggered modifiers up to date but leaves the global modifier as it is.
// MonthlyUpdate therefore calls this just before CalculateModifier, which adds the listed ones.
void CCountry::MaintainTriggeredModifiers()
{
  // The Contains test keeps a modifier from being listed twice, which would double its effect, and
  // from being announced again each month while it stays valid.
  for (CTriggeredModifier* modifier : CTriggeredModifierDataBase::AccessInstance()->GetTriggeredModifiers())
    if (!m_TriggeredModifiers.Contains(modifier) && modifier->IsValid(m_Tag))
    {
      m_TriggeredModifiers.Append(modifier);
      SendTriggeredModifierMessage("TRIGMOD", modifier);
    }
  for (auto it = m_TriggeredModifiers.GetHead(); it.IsValid();)
  {
    auto const current = it;
    ++it;  // advance first: a lost modifier leaves the list
    CTriggeredModifier* modifier = *current;
    if (!modifier->IsValid(m_Tag))
    {
      m_TriggeredModifiers.Remove(current);
      // The modifier can still be read here: it comes from the database and is taken off the list
      // without being deleted.
      SendTriggeredModifierMessage("TRIGMODLOST", modifier);
    }
  }
}

void CCountry::SendTriggeredModifierMessage(char const* type, CTriggeredModifier const* modifier)
{
  // For other countries the lists still change, but nothing is announced.
  if (!IsLocalPlayer())
    return;
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  // This is a copy on purpose: the values appended below must not end up in the country's shared
  // standard list.
  CList<CMessageValue> values = GetStandardMessageList();
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_GOV")));
  values.Append(CMessageValue("NAME", modifier->GetName()));
  values.Append(CMessageValue("EFFECT", modifier->GetFullDescription()));
  // The comparison goes through CString because two char pointers would be compared by address,
  // not by text. The explanation goes only with a modifier that was gained.
  if (CString(type) == "TRIGMOD")
    values.Append(CMessageValue("EXPLANATION", modifier->GetExplanation()));
  handler->DoMessage(CMessage(handler->GetMessageType(type), values, m_Tag, nullptr, CCountryTag()));
}

// Appends without looking for an entry of the same name, so adding a name twice gives two entries
// that both count until their own end dates. Unlike RemoveTemporaryModifier it brings the modifier
// up to date at once.
void CCountry::AddTemporaryModifier(CString name, int days)
{
  CQRVDate end = GetToday();
  // The days are widened before the multiplication, so a long duration does not overflow an int.
  end += static_cast<long long>(days) * CQRVDate::nMySecondsInDay;
  m_TemporaryModifiers.Append(new CTimedModifier(CStaticModifierDataBase::AccessInstance()->GetStaticModifier(name), end));
  CalculateModifier();
  // Has to follow CalculateModifier, because the maximum is worked out from the global manpower in
  // the new sum.
  CalcMaxManpower();
}

// Takes out all entries with this modifier, not just the first. The global modifier is not
// recalculated here, so the effect lasts until the next CalculateModifier.
void CCountry::RemoveTemporaryModifier(CStaticModifier const* modifier)
{
  for (auto it = m_TemporaryModifiers.GetHead(); it.IsValid();)
  {
    auto const current = it;
    ++it;
    if ((*current)->GetModifier() == modifier)
    {
      delete *current;
      m_TemporaryModifiers.Remove(current);
    }
  }
}

// Returns a copy of the part as the last CalculateModifier left it; a stability changed since then
// does not show yet. The three getters below work the same way.
CStaticModifier CCountry::GetStabilityModifier() const
{
  return m_Components[COMPONENT_STABILITY];
}

CStaticModifier CCountry::GetPosStabilityModifier() const
{
  return m_Components[COMPONENT_POSITIVE_STABILITY];
}

CStaticModifier CCountry::GetNegStabilityModifier() const
{
  return m_Components[COMPONENT_NEGATIVE_STABILITY];
}

CStaticModifier CCountry::GetPrestigeModifier() const
{
  return m_Components[COMPONENT_PRESTIGE];
}
