/*
 * Builds religion groups and religions from the rule text and works out what a religion is worth
 * to a country. InitFromFile drives the load: it empties the tables, enters the null pair, has
 * ReadRuleEntries create each religion and read its block, then resolves the conversion names and
 * installs the name lookup. The rule table owns the religions and the database owns the groups;
 * group lists and conversion lists only point at them. The null religion and null group stand
 * outside that ownership, so a reload leaves them alone.
 */
#include "game/rules/religion.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/ruletext.h"
#include "game/script/trigger.h"
#include "game/script/rulelookuptriggers.h"

std::unique_ptr<CNullReligion> CNullReligion::_pNullReligion;

CReligion::CReligion(CReligionGroup* group, int index, CString const& name)
    : m_nIndex(index), m_nBelievers(0), m_Name(name), m_DisplayName(GetRuleText(name)),
      m_nKeyword(CLexer::AddDynamicToken(name)), m_pGroup(group), m_bEnabled(true), m_bPapacy(false), m_bAnnex(false),
      m_ProvinceModifier(name), m_CountryModifier(name)
{
}

CReligion::~CReligion() = default;

void CReligion::ReadMember(CReader& reader, int token)
{
  bool const block = IsScriptBlockValue(reader);
  switch (token)
  {
  case KW_color:
    if (block)
      m_Color.Read(reader);
    return;
  case KW_allowed_conversion:
    if (block)
      reader.ReadUniform(m_PendingConversions);
    return;
  case KW_province:
    if (block)
      m_ProvinceModifier.Read(reader);
    return;
  case KW_country:
    if (block)
      m_CountryModifier.Read(reader);
    return;
  case KW_date:
    if (!block)
      m_Date.SetFromString(CString(reader.GetValue().GetString()));
    // A date entry disables the religion whatever form its value has, and it stays so until Enable
    // is called; without one the constructor's true stands.
    m_bEnabled = false;
    break;
  case KW_papacy:
    m_bPapacy = reader.GetValue().Match(KW_yes);
    break;
  case KW_annex:
    m_bAnnex = reader.GetValue().Match(KW_yes);
    break;
  default:
    break;
  }
  // Anything else is passed over, a block whole, so the file stays in step.
  reader.SkipToken();
}

void CReligion::PostReadConvertList()
{
  for (CString const& name : m_PendingConversions)
  {
    // The lookup goes through the singleton, so InitFromFile must run on that instance for these
    // names to be found. An unknown name is dropped without a log line.
    CReligion* religion = CReligionDataBase::AccessInstance()->GetReligion(name);
    if (religion != nullptr && religion != this)
      m_Conversions.Append(religion);
  }
  m_PendingConversions.RemoveAll();
}

bool CReligion::IsHistoricallyRestricted() const
{
  // Whole-number division: day 364 gives 0 and false, day 365 gives 1 and true. Whether the
  // religion is enabled plays no part.
  return m_Date.GetJulianDay() / 365 > 0;
}

CFixedPoint CReligion::GetBadboyFactor(CReligion const* other) const
{
  bool const annex = m_bAnnex || (other != nullptr && other->CanBeAnnexed());
  return annex ? CFixedPoint::FromRaw(200) : CFixedPoint(1);
}

CFixedPoint CReligion::GetQualityFor(CCountryTag const& tag) const
{
  CCountry* country = tag.IsCountry() ? tag.GetCountry() : nullptr;
  CFixedPoint const modifierQuality = m_CountryModifier.GetQualityFor(tag);
  // A tag that is no country still gets an answer: 0 of 0 provinces counts as a share of -0.001,
  // so the result is 0.049 of the modifier's worth.
  if (country == nullptr)
    return CombineQuality(modifierQuality, 0, 0, 0, false);
  CProvince const* capital = country->GetCapitalLocation();
  bool const capitalOfThis = capital != nullptr && capital->GetReligion() == this;
  return CombineQuality(modifierQuality, country->GetNumOfReligionProvinces(this),
                        country->GetOwnedProvinces().GetSize(), country->GetNumOfCardinals(),
                        capitalOfThis);
}

CFixedPoint CReligion::CombineQuality(CFixedPoint modifierQuality, int provincesOfThis, int ownedProvinces,
                                      int cardinals, bool capitalOfThis) const
{
  // With a modifier worth of 2 and 3 of 4 provinces this gives 2 * (0.05 + 0.75) = 1.6. Two
  // cardinals of a papal religion add 20, making 21.6, and the capital then doubles the whole sum
  // to 43.2, cardinals included. The 0.05 lets the modifier count even where no province follows
  // the religion.
  CFixedPoint const share = CFixedPoint(provincesOfThis) / CFixedPoint(ownedProvinces);
  CFixedPoint quality = modifierQuality * (CFixedPoint::FromRaw(50) + share);
  if (m_bPapacy)
    quality = quality + CFixedPoint(10) * CFixedPoint(cardinals);
  if (capitalOfThis)
    quality = quality * CFixedPoint(2);
  return quality;
}

CReligionGroup::CReligionGroup(CString const& name, int index)
    : m_Name(name), m_DisplayName(name == "none" ? CString() : GetRuleText(name)), m_nIndex(index)
{
}

CNullReligionGroup* CNullReligionGroup::GetNullReligionGroup()
{
  // Never deleted: religions made at any time name it as their group.
  static CNullReligionGroup* const group = new CNullReligionGroup();
  return group;
}

CNullReligion::CNullReligion() : CReligion(CNullReligionGroup::GetNullReligionGroup(), 0, "noreligion")
{
}

CNullReligion::~CNullReligion()
{
  // The null group holds a plain pointer to this object, which would dangle if it stayed. The
  // group itself is never deleted, so it can still be reached when the static pointer is destroyed
  // at process exit.
  CNullReligionGroup::GetNullReligionGroup()->GetReligions().Remove(this);
}

CNullReligion* CNullReligion::GetNullReligion()
{
  if (!_pNullReligion)
  {
    _pNullReligion = std::make_unique<CNullReligion>();
    CNullReligionGroup::GetNullReligionGroup()->GetReligions().Append(_pNullReligion.get());
  }
  return _pNullReligion.get();
}

CReligionDataBase::CReligionDataBase() = default;

CReligionDataBase::~CReligionDataBase()
{
  // The lookup goes first, while the religions still exist; the table frees them only after this
  // body has run.
  RemoveRuleNameLookup(CTrigger::LOOKUP_RELIGION);
  DeleteGroups();
}

void CReligionDataBase::DeleteGroups()
{
  for (CReligionGroup* group : m_Groups)
    if (group != CNullReligionGroup::GetNullReligionGroup())
      delete group;
  m_Groups.RemoveAll();
}

CReligionGroup* CReligionDataBase::GetGroup(CString const& name) const
{
  for (CReligionGroup* group : m_Groups)
    if (group->GetKey() == name)
      return group;
  return nullptr;
}

int CReligionDataBase::InitFromFile(CReader* reader)
{
  m_Religions.DeleteEntries();
  DeleteGroups();
  m_Names.RemoveAll();
  // Entered before anything is read, because a new religion's index is the table's current size:
  // this one takes 0 and the file's start at 1.
  m_Religions.AddNull(CNullReligion::GetNullReligion());
  m_Groups.Add(CNullReligionGroup::GetNullReligionGroup());

  while (!reader->IsAtFileEnd())
  {
    reader->ReadSimpleStatement();
    if (!reader->IsStatementComplete() || !IsBlockStatement(*reader))
      continue;
    // Group indices also start at 1, as the null group already fills position 0. Groups of two
    // religions and one get indices 1 and 2, while their religions get 1, 2 and 3, the count
    // running on across groups. The final true below makes the inner loop consume the group's
    // closing brace, so this loop resumes at the next group.
    auto* group = new CReligionGroup(GetStatementName(*reader), m_Groups.GetSize());
    m_Groups.Add(group);
    ReadRuleEntries(*reader, m_Religions, [this, group](CString const& name, int index) {
      auto* religion = new CReligion(group, index, name);
      group->GetReligions().Append(religion);
      m_Names.Append(name);
      return religion;
    }, true);
  }

  for (CReligionGroup* group : m_Groups)
    for (CReligion* religion : group->GetReligions())
      religion->PostReadConvertList();

  for (int i = 0; i < m_Groups.GetSize(); ++i)
  {
    CString members;
    for (CReligion const* religion : m_Groups[i]->GetReligions())
      members += religion->GetName() + " ";
    LogRuleEntry("Religion Group #", i, m_Groups[i]->GetKey(), m_Groups[i]->GetName(), CString(" ===>") + members);
  }
  // Religion names serve as condition keys from now on.
  InstallRuleNameLookup(CTrigger::LOOKUP_RELIGION);
  return m_Groups.GetSize();
}
