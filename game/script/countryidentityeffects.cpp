/*
 * Carries out script effects that change what a country or province is: religion, government,
 * technology group, ideas, cultures, capital, flags, timed modifiers and elector status. Names are
 * resolved to database objects while the script is read, so those databases must be filled
 * beforehand. Execute later finds the target through the scope and applies the stored object. A
 * target or object that was not found makes the effect do nothing, so one bad name does not stop
 * the rest of a script.
 */
#include "game/script/countryidentityeffects.h"

#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/gamelog.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/technology.h"
#include "game/script/effectfamilies.h"
#include "game/script/effectoperations.h"
#include "game/script/eventscope.h"
#include "game/script/scriptworld.h"

namespace
{
CString Text(CToken const& token)
{
  return CString(token.GetString(), token.GetLength());
}

// The scope's country when the scope names one (the null record is never changed).
CCountry* Country(CEventScope const& scope)
{
  // Tests the tag before the lookup, so a scope without a country yields null here and each effect
  // needs just one check. The lookup itself may also find nothing.
  if (!scope.GetCountry().IsCountry())
    return nullptr;
  return CCountryDataBase::AccessInstance()->FindCountry(scope.GetCountry().GetIndex());
}

// A province conversion: an annexable old religion first hands the province its owner's
// primary culture; then the new religion (a heretic one drawn from the scope's generator).
void ConvertProvince(CProvince& province, CReligion* religion, bool heretic, CEventScope& scope)
{
  // The old religion is fetched first because it decides both the heretic draw and whether the
  // culture changes.
  CReligion* current = province.GetReligion();
  CReligion* next = heretic ? PickHereticReligion(current, scope.GetRandom()) : religion;
  // Null when the script's name was not found, or when a heretic draw starts from a province
  // without a religion. Leaving here keeps the culture unchanged as well.
  if (next == nullptr)
    return;
  if (current->CanBeAnnexed())
  {
    CCountry const* owner = CCountryDataBase::AccessInstance()->FindCountry(province.GetOwner().GetIndex());
    // A province without an owner keeps its culture and still gets the new religion. The cast is
    // needed because the owner is reached through a const pointer, while the province takes a
    // mutable culture.
    if (province.GetOwner().IsCountry() && owner != nullptr)
      province.SetCulture(const_cast<CCulture*>(owner->GetPrimaryCulture()), true);
  }
  province.SetReligion(next, true);
}
} // namespace

// ---- religion ----

CReligion* PickHereticReligion(CReligion* current, CSimpleRandom& random)
{
  // Without a group there is nothing to choose from, so the religion comes back as it was, null
  // included.
  if (current == nullptr || current->GetGroup() == nullptr)
    return current;
  std::vector<CReligion*> others;
  // Candidates are the enabled religions of the same group, apart from the current one.
  for (CReligion* religion : current->GetGroup()->GetReligions())
    if (religion != current && religion->IsEnabled())
      others.push_back(religion);
  // Keeps the remainder below from dividing by zero. It also returns before the draw, so the
  // generator advances only when there is a real choice.
  if (others.empty())
    return current;
  // The cast keeps the index from going negative. With three candidates a roll of 7 picks index 1,
  // and a roll of -1 becomes 4294967295 and picks index 0.
  unsigned int const roll = static_cast<unsigned int>(random.GetInteger());
  return others[roll % others.size()];
}

void CReligionEffect::Assign(CToken const& token)
{
  // Cleared first, so a heretic effect never carries a religion from an earlier Assign.
  m_pReligion = nullptr;
  m_bHeretic = token.Match(KW_heretic);
  if (!m_bHeretic)
    m_pReligion = CReligionDataBase::AccessInstance()->GetReligion(Text(token));
}

void CReligionEffect::Execute(CEventScope& scope)
{
  // A province in the scope takes precedence over the country. The return applies even if the
  // province is not found, so the effect never falls through to converting the whole country.
  if (scope.GetProvince() != 0)
  {
    if (CProvince* province = CScriptWorld::FindProvince(scope.GetProvince()))
      ConvertProvince(*province, m_pReligion, m_bHeretic, scope);
    return;
  }
  // A heretic movement needs a province: for a country it names no religion.
  CCountry* country = Country(scope);
  if (country != nullptr && m_pReligion != nullptr)
    country->SetReligion(m_pReligion, true);
}

void CEnableReligionEffect::Assign(CToken const& token)
{
  m_pReligion = CReligionDataBase::AccessInstance()->GetReligion(Text(token));
}

void CEnableReligionEffect::Execute(CEventScope&)
{
  // Acts on the shared religion object, not on a country, so the scope plays no part.
  if (m_pReligion != nullptr)
    m_pReligion->Enable();
}

// ---- government, technology group, ideas ----

void CGovernmentEffect::Assign(CToken const& token)
{
  m_pGovernment = CGovernmentDataBase::AccessInstance()->GetGovernment(Text(token));
}

void CGovernmentEffect::Execute(CEventScope& scope)
{
  CCountry* country = Country(scope);
  if (country != nullptr && m_pGovernment != nullptr)
    country->SetGovernment(m_pGovernment, true);
}

void CTechnologyGroupEffect::Assign(CToken const& token)
{
  m_pGroup = CTechnologyDataBase::AccessInstance()->GetGroup(Text(token));
}

void CTechnologyGroupEffect::Execute(CEventScope& scope)
{
  CCountry* country = Country(scope);
  if (country != nullptr && m_pGroup != nullptr)
    country->SetTechnologyGroup(m_pGroup, true);
}

void CIdeaEffect::Assign(CToken const& token)
{
  // Shared by the adding and the removing effect, which differ only in Execute.
  m_pIdea = CIdeaDataBase::AccessInstance()->GetIdea(Text(token));
}

void CAddIdeaEffect::Execute(CEventScope& scope)
{
  CCountry* country = Country(scope);
  if (country != nullptr && m_pIdea != nullptr)
    country->AddIdea(m_pIdea, true);
}

void CRemIdeaEffect::Execute(CEventScope& scope)
{
  CCountry* country = Country(scope);
  if (country != nullptr && m_pIdea != nullptr)
    country->RemoveIdea(m_pIdea);
}

// ---- cultures ----

void CCultureEffect::Assign(CToken const& token)
{
  m_pCulture = nullptr;
  m_bThis = token.Match(KW_this);
  if (!m_bThis)
    m_pCulture = CCultureDataBase::AccessInstance()->GetCulture(Text(token));
}

// The three culture effects share one Assign and differ in the country method they call.
void CPrimaryCultureEffect::Execute(CEventScope& scope)
{
  CCountry* country = Country(scope);
  if (country != nullptr && m_pCulture != nullptr)
    country->SetPrimaryCulture(m_pCulture, true);
}

void CAddAcceptedCultureEffect::Execute(CEventScope& scope)
{
  CCountry* country = Country(scope);
  if (country != nullptr && m_pCulture != nullptr)
    country->AddAcceptedCulture(m_pCulture, true);
}

void CRemAcceptedCultureEffect::Execute(CEventScope& scope)
{
  CCountry* country = Country(scope);
  if (country != nullptr && m_pCulture != nullptr)
    country->RemAcceptedCulture(m_pCulture, true);
}

// ---- capital and flags ----

void CCapitalEffect::Execute(CEventScope& scope)
{
  // The number may carry a fraction, which is cut off: 183.9 becomes 183.
  if (CCountry* country = Country(scope))
    country->SetCapital(m_Value.GetTruncated(), true);
}

void CSetCountryFlagEffect::Execute(CEventScope& scope)
{
  // These are the flags that CHasCountryFlagTrigger tests, reached through the same GetFlags.
  if (CCountry* country = Country(scope))
    country->GetFlags().SetFlag(m_Value);
}

void CClrCountryFlagEffect::Execute(CEventScope& scope)
{
  if (CCountry* country = Country(scope))
    country->GetFlags().ClearFlag(m_Value);
}

// ---- timed modifiers ----

CStaticModifier const* FindEffectModifier(CString const& name)
{
  // Used by both the adding and the removing effects, so an unknown name is logged as the script
  // is read and their Execute sees a null pointer.
  CStaticModifier const* modifier = CStaticModifierDataBase::AccessInstance()->GetStaticModifier(name);
  if (modifier == nullptr)
    Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown modifier-type '" << name << "'." << std::endl;
  return modifier;
}

void CAddModifierEffect::ReadMember(CReader& reader, int token)
{
  // Called for one member at a time. Each case fills its own field, so name and duration can come
  // in either order, and an unknown member is skipped.
  switch (token)
  {
  case KW_name:
    m_pModifier = FindEffectModifier(Text(reader.GetValue()));
    reader.SkipToken();
    break;
  case KW_duration:
    reader.Read(m_nDuration);
    break;
  default:
    reader.SkipToken();
    break;
  }
}

void CRemoveModifierEffect::Assign(CToken const& token)
{
  m_pModifier = FindEffectModifier(Text(token));
}

void CAddCountryModifierEffect::Execute(CEventScope& scope)
{
  CCountry* country = Country(scope);
  // The null check must come before the key is read from the modifier. Adding goes by key and
  // duration, whereas removal below passes the modifier itself.
  if (country != nullptr && m_pModifier != nullptr)
    country->AddTemporaryModifier(m_pModifier->GetKey(), m_nDuration);
}

void CRemoveCountryModifierEffect::Execute(CEventScope& scope)
{
  CCountry* country = Country(scope);
  if (country != nullptr && m_pModifier != nullptr)
    country->RemoveTemporaryModifier(m_pModifier);
}

// ---- electors ----

void CElectorEffect::Execute(CEventScope& scope)
{
  CCountry* country = Country(scope);
  // The operations take the country by reference, so a missing one has to stop here.
  if (country == nullptr)
    return;
  // One keyword serves both directions: a true value adds the elector, a false one removes it.
  if (m_bValue)
    CEffectOperations::Access().AddElector(*country);
  else
    CEffectOperations::Access().RemoveElector(*country);
}

// ---- registration ----

void RegisterCountryIdentityEffects(CScriptKeywordTable<CEffect>& table)
{
  // Every factory returns a new effect, so each use in a script holds its own operand.
  table.Register(KW_religion, [] { return new CReligionEffect(); });
  table.Register(KW_enable_religion, [] { return new CEnableReligionEffect(); });
  table.Register(KW_government, [] { return new CGovernmentEffect(); });
  table.Register(KW_technology_group, [] { return new CTechnologyGroupEffect(); });
  table.Register(KW_add_idea, [] { return new CAddIdeaEffect(); });
  table.Register(KW_remove_idea, [] { return new CRemIdeaEffect(); });
  table.Register(KW_primary_culture, [] { return new CPrimaryCultureEffect(); });
  table.Register(KW_add_accepted_culture, [] { return new CAddAcceptedCultureEffect(); });
  table.Register(KW_remove_accepted_culture, [] { return new CRemAcceptedCultureEffect(); });
  table.Register(KW_capital, [] { return new CCapitalEffect(); });
  table.Register(KW_set_country_flag, [] { return new CSetCountryFlagEffect(); });
  table.Register(KW_clr_country_flag, [] { return new CClrCountryFlagEffect(); });
  // The one entry here that passes true; its effect reads separate name and duration members
  // through ReadMember rather than a single token.
  table.Register(KW_add_country_modifier, [] { return new CAddCountryModifierEffect(); }, true);
  table.Register(KW_remove_country_modifier, [] { return new CRemoveCountryModifierEffect(); });
  table.Register(KW_elector, [] { return new CElectorEffect(); });
}
