/*
 * Turns province history statements into change entries, replays them on the province in either
 * direction, and records changes made in play. Reading goes through ReadMember, which builds one
 * leaf per key and files it under the top level or a dated block. Execute(true) keeps what the
 * province had and applies the new value, while Execute(false) puts the old state back, so a
 * backward run relies on an earlier forward one. Recording runs through CProvinceOwnHistory, where
 * most changes pass Record, which drops repeated values and wraps the rest in a dated block. The
 * setters are called with recording off, so that replay does not add to the history it is reading.
 */
#include "game/map/provincehistory.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/trademanagement.h"
#include "game/map/province.h"
#include "game/rules/advisor.h"
#include "game/rules/advisorpool.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/gamelog.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"

namespace
{
// Gives the value as plain text, which callers look up in a database or hand to atoi.
CString ValueText(CToken& value)
{
  CString text;
  value.ReadValue(text);
  return text;
}

// A tag names a country when its index is not 0 and its letters are not "XXX".
bool NamesCountry(CCountryTag const& tag)
{
  return tag.GetIndex() != 0 && std::strcmp(tag.GetTag(), "XXX") != 0;
}

// "XXX" stands for no country when a change runs.
CCountryTag Effective(CCountryTag const& tag)
{
  return std::strcmp(tag.GetTag(), "XXX") == 0 ? CCountryTag() : tag;
}

// The default date, 1.1.1. Replay passes it to the owner and controller setters in place of the
// entry's own date.
CQRVDate Beginning()
{
  return CQRVDate();
}

// The caller's text must end with the opening quote, since the closing one is added here after the
// value.
void LogUnknown(char const* what, CString const& value, CProvince const& province)
{
  Log(__FILE__, __LINE__, LOG_ERROR) << what << value << "'<==  for " << province.GetName() << std::endl;
}
} // namespace

// ---- blocks and the top level

int CProvinceHistoryEntry::GetToken() const
{
  return KW_province;
}

// Null has two meanings for the caller: the index is outside 0 to size - 1, or the child there is
// not a province entry.
TProvinceHistoryNode const* CProvinceHistoryEntry::GetEntry(int index) const
{
  if (index < 0 || index >= m_Entries.GetSize())
    return nullptr;
  CHistoryEntry* entry = *m_Entries.GetIteratorAt(index);
  return entry->GetProvinceHistoryEntry();
}

// Walks from the last child to the first and stops as soon as the visitor returns true, so the
// result tells whether the visitor stopped the walk. Children that are not province entries are
// passed over without a call.
bool CProvinceHistoryEntry::VisitEntriesFromLast(std::function<bool(TProvinceHistoryNode const&)> const& visit) const
{
  for (auto it = GetEntries().GetTail(); it.IsValid(); --it)
    if (TProvinceHistoryNode const* child = (*it)->GetProvinceHistoryEntry(); child != nullptr && visit(*child))
      return true;
  return false;
}

// Writes the children in the order they are filed and nothing for the node itself.
void CProvinceHistoryEntry::WriteMembers(CWriter& writer)
{
  for (CHistoryEntry* child : m_Entries)
    child->Write(writer);
}

// Each case builds one change, fills it from the value and leaves it in change for the single
// AddHistory at the end. A case with nothing to file must return before that point and free what
// it made.
void CProvinceHistoryEntry::ReadMember(CReader& reader, int token)
{
  CProvinceHistoryEntry* change = nullptr;
  CToken& value = reader.GetValue();
  switch (token)
  {
  case KW_owner:
  case KW_controller:
  case KW_add_core:
  case KW_remove_core:
  {
    // One class serves these four keys: the token is stored in the change and later picks its
    // parsing, writing and execution.
    CProvinceTagChange* tag = new CProvinceTagChange(GetProvince(), token);
    if (!tag->AssignMember(value))
    {
      delete tag;  // logged as unknown: a core of no country is no change
      return;
    }
    change = tag;
    break;
  }
  case KW_culture:
  {
    CProvinceCultureChange* culture = new CProvinceCultureChange(GetProvince());
    culture->AssignMember(value);
    change = culture;
    break;
  }
  case KW_religion:
  {
    CProvinceReligionChange* religion = new CProvinceReligionChange(GetProvince());
    religion->AssignMember(value);
    change = religion;
    break;
  }
  case KW_trade_goods:
  {
    CTradeGoodsChange* goods = new CTradeGoodsChange(GetProvince());
    goods->AssignMember(value);
    change = goods;
    break;
  }
  case KW_hre:
  {
    CEmpireStatusChange* empire = new CEmpireStatusChange(GetProvince());
    // Only the word yes sets the flag; no and any other word give false.
    empire->AssignMember(value.Match(KW_yes));
    change = empire;
    break;
  }
  case KW_cot:
  {
    CCoTChange* center = new CCoTChange(GetProvince());
    center->AssignMember(value.Match(KW_yes));
    change = center;
    break;
  }
  case KW_base_tax:
  case KW_manpower:
  case KW_revolt_risk:
  {
    CFixedPoint amount;
    reader.Read(amount);
    // Quantity changes are built without a province. They find it through the node that files
    // them, so they cannot run before AddHistory below.
    CProvinceValueChange* quantity = nullptr;
    if (token == KW_base_tax)
      quantity = new CBaseTaxChange();
    else if (token == KW_manpower)
      quantity = new CManpowerChange();
    else
      quantity = new CRevoltRiskChange();
    quantity->AssignMember(amount);
    change = quantity;
    break;
  }
  case KW_citysize:
  {
    float size = 0.0f;
    reader.Read(size);
    // Rounds to the nearest thousandth, because a float seldom holds a decimal exactly: 2.9999
    // becomes (2.9999 + 0.0005) * 1000 = 3000.4, floored to 3000. Using floor and not a plain cast
    // rounds negative sizes the same way: -1.2346 gives -1234.1 and then -1235.
    double const raw = std::floor((static_cast<double>(size) + 0.0005) * 1000.0);
    CCitySizeChange* city = new CCitySizeChange();
    // The limits are applied before the cast because converting a double outside the int32_t range
    // is undefined. A size of 3000000 gives a raw 3.0e9, which is held at 2000000000, that is a
    // size of 2000000.
    city->AssignMember(CFixedPoint::FromRaw(raw > 2.0e9 ? 2000000000 : (raw < -2.0e9 ? -2000000000 : static_cast<int32_t>(raw))));
    change = city;
    break;
  }
  case KW_native_size:
  {
    CNativeSizeChange* natives = new CNativeSizeChange();
    natives->AssignMember(CFixedPoint(std::atoi(ValueText(value).GetCharPtr())));
    change = natives;
    break;
  }
  case KW_native_ferocity:
  {
    CNativeFerocityChange* ferocity = new CNativeFerocityChange();
    // atoi takes the leading whole number: "7" gives 7, and text that starts with no number gives
    // 0 without a log entry.
    ferocity->AssignMember(std::atoi(ValueText(value).GetCharPtr()));
    change = ferocity;
    break;
  }
  case KW_native_hostileness:
  {
    CNativeHostilenessChange* hostileness = new CNativeHostilenessChange();
    hostileness->AssignMember(std::atoi(ValueText(value).GetCharPtr()));
    change = hostileness;
    break;
  }
  case KW_capital:
  {
    CString name;
    reader.Read(name);
    CCapitalChange* capital = new CCapitalChange(GetProvince());
    capital->AssignMember(name);
    change = capital;
    break;
  }
  case KW_advisor:
  {
    // An advisor is a record in braces. A plain value is skipped and no entry is filed for it.
    if (!value.Match(TOKEN_OPEN_BRACE))
    {
      reader.SkipToken();
      return;
    }
    CAdvisorChange* advisor = new CAdvisorChange(GetProvince());
    advisor->ReadAdvisor(reader);
    change = advisor;
    break;
  }
  case KW_discovered_by:
  {
    CDiscoverChange* discovery = new CDiscoverChange(GetProvince());
    discovery->AssignMember(value);
    change = discovery;
    break;
  }
  default:
  {
    // Building names have no case of their own above, so a key that matches none is looked up in
    // the building database before it is called unknown.
    CString const key = reader.GetKey().GetString();
    CBuilding* building = CBuildingDataBase::AccessInstance()->GetBuilding(key);
    if (building == nullptr)
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown History Command ==>'" << key << "'<==  for province: "
                                         << reader.GetFileName() << std::endl;
      // A block value goes whole: its statements are not the history's own.
      reader.SkipToken();
      return;
    }
    CBuildingChange* built = new CBuildingChange(GetProvince(), building);
    // The match comes before the skip because value is a reference to the reader's token, which
    // may change once the reader moves on.
    built->AssignMember(value.Match(KW_yes));
    reader.SkipToken();
    change = built;
    break;
  }
  }
  // Reached only with a change in hand, as the cases that file nothing have already returned.
  AddHistory(change);
}

// Tells dated blocks from undated changes by the key alone, then either reads a whole block or
// leaves the key to the base class.
void CProvinceHistory::ReadMember(CReader& reader, int token)
{
  char const* key = reader.GetKey().GetString();
  // atoi stops at the first character that is not part of the number: "1500.1.1" gives 1500 and
  // opens a block, while "owner" gives 0 and is read as a change.
  if (std::atoi(key) == 0)
  {
    CProvinceHistoryEntry::ReadMember(reader, token);
    return;
  }
  CQRVDate date;
  // A date outside the accepted range is logged and no block is filed for it.
  if (!date.SetFromStringInRange(CString(key)))
  {
    LogDateOutOfRange(reader);
    return;
  }
  // This is the only place the parsed date goes, so it must come before AddHistory: the block
  // itself is created and read without being given a date.
  SetJustOurDate(date);
  CProvinceHistoryEntry* block = new CProvinceBoundEntry(m_Province);
  reader.Read(*block);
  AddHistory(block);
}

// ---- tags

COwnerChange::COwnerChange(CProvince& province) : CProvinceTagChange(province, KW_owner) {}
// The named kinds only fix the keyword; their behaviour lies in CProvinceTagChange and follows
// m_nToken. ReadMember and TagChange build the base class directly, so testing an entry for one of
// these types would miss such changes: compare GetToken instead.
CControllerChange::CControllerChange(CProvince& province) : CProvinceTagChange(province, KW_controller) {}
CAddCoreChange::CAddCoreChange(CProvince& province) : CProvinceTagChange(province, KW_add_core) {}
CRemoveCoreChange::CRemoveCoreChange(CProvince& province) : CProvinceTagChange(province, KW_remove_core) {}

// The outcome depends on the key. An unknown tag for an owner or controller is logged, yet the
// change is kept and true returned; for a core it is logged and refused, and the caller must
// delete the change.
bool CProvinceTagChange::AssignMember(CToken& value)
{
  CString const text = ValueText(value);
  m_Tag = CCountryDataBase::AccessInstance()->GetTag(text);
  // "XXX" is a valid way to say that a province has no owner or controller, so those two cases
  // accept it silently. A core needs a real country, so there it counts as unknown.
  bool const xxx = std::strcmp(m_Tag.GetTag(), "XXX") == 0;
  auto log = [&](char const* before, char const* after) {
    Log(__FILE__, __LINE__, LOG_ERROR) << before << text << after << m_Province.GetName() << std::endl;
  };
  switch (m_nToken)
  {
  case KW_owner:
    if (m_Tag.GetIndex() == 0 && !xxx)
      log("Unknown countrytag for ", " owner-change in ");
    break;
  case KW_controller:
    if (m_Tag.GetIndex() == 0 && !xxx)
      log("Unknown countrytag ", " for control-change in ");
    break;
  default:
    if (m_Tag.GetIndex() == 0 || xxx)
    {
      log("Unknown countrytag ", m_nToken == KW_add_core ? " for add-core in " : " for remove-core in ");
      return false;
    }
    break;
  }
  return true;
}

void CProvinceTagChange::Write(CWriter& writer)
{
  // Writes the stored letters and not the effective tag, so "XXX" comes out as it was read.
  writer.Write(m_nToken, CString(m_Tag.GetTag()));
}

void CProvinceTagChange::Execute(bool forward)
{
  // Owner and controller changes use this tag, in which "XXX" has become the empty tag. The core
  // cases below use the stored one.
  CCountryTag const tag = Effective(m_Tag);
  switch (m_nToken)
  {
  case KW_owner:
    if (forward)
    {
      // Both tags are read before Conquer runs, because going back sets the owner and the
      // controller separately. Read afterwards, they could already show the new state.
      m_PreviousOwner = m_Province.GetOwner();
      m_PreviousController = m_Province.GetController();
      m_Province.Conquer(tag, Beginning(), false);
    }
    else
    {
      m_Province.SetOwner(m_PreviousOwner, Beginning(), false, false);
      m_Province.SetController(m_PreviousController, Beginning(), false);
    }
    return;
  case KW_controller:
    if (forward)
    {
      // A controller without an owner is only reported; the change is still applied below.
      if (!NamesCountry(m_Province.GetOwner()) && NamesCountry(tag))
        Log(__FILE__, __LINE__, LOG_ERROR) << m_Province.GetName() << "has no owner set when " << tag.GetTag()
                                           << " is set as controller. " << std::endl;
      m_PreviousController = m_Province.GetController();
      m_Province.SetController(tag, Beginning(), false);
    }
    else
      m_Province.SetController(m_PreviousController, Beginning(), false);
    return;
  case KW_add_core:
  case KW_remove_core:
    // One comparison covers four cases. Running add_core forwards (true == true) or remove_core
    // backwards (false == false) adds the core; add_core backwards (false == true) or remove_core
    // forwards (true == false) removes it.
    if (forward == (m_nToken == KW_add_core))
      m_Province.AddAsCore(m_Tag, false);
    else
      m_Province.RemoveAsCore(m_Tag, false);
    return;
  default:
    return;
  }
}

// ---- rule entries

CProvinceCultureChange::CProvinceCultureChange(CProvince& province)
    : CProvinceBoundEntry(province), m_pNew(CNullCulture::GetNullCulture()), m_pPrevious(CNullCulture::GetNullCulture())
{
}

// Null is turned into the null culture, so m_pNew is never null and Write can call it without a
// check.
void CProvinceCultureChange::AssignCulture(CCulture const* culture)
{
  m_pNew = culture != nullptr ? const_cast<CCulture*>(culture) : CNullCulture::GetNullCulture();
}

// An unknown name is logged, but the change stays in the history holding the null culture, which
// it then sets when run.
void CProvinceCultureChange::AssignMember(CToken& value)
{
  CString const name = ValueText(value);
  CCulture* culture = CCultureDataBase::AccessInstance()->GetCulture(name);
  if (culture == nullptr)
    LogUnknown("Unknown Culture in ProvinceHistory ==>'", name, m_Province);
  AssignCulture(culture);
}

int CProvinceCultureChange::GetToken() const { return KW_culture; }

// The answer matters to Record: a culture equal to the one the newest culture entry gives comes
// back as SAME_VALUE, and the new change is dropped.
CHistoryEntry::EKeyMatch CProvinceCultureChange::MatchKey(CHistoryEntry const& older) const
{
  return MatchValue(older, &CProvinceCultureChange::m_pNew, *this);
}

void CProvinceCultureChange::Write(CWriter& writer)
{
  writer.WriteTokenValue(KW_culture, m_pNew->GetToken());
}

void CProvinceCultureChange::Execute(bool forward)
{
  if (forward)
  {
    // Must be read before SetCulture, or the new culture would be kept as the previous one. Each
    // forward run refreshes it, so a backward run undoes the latest one.
    m_pPrevious = m_Province.GetCulture();
    m_Province.SetCulture(m_pNew, false);
  }
  else
    m_Province.SetCulture(m_pPrevious, false);
}

CProvinceReligionChange::CProvinceReligionChange(CProvince& province)
    : CProvinceBoundEntry(province), m_pNew(CNullReligion::GetNullReligion()), m_pPrevious(CNullReligion::GetNullReligion())
{
}

// As with cultures, null becomes the null object, which keeps m_pNew usable in Write and Execute
// without a check.
void CProvinceReligionChange::AssignReligion(CReligion const* religion)
{
  m_pNew = religion != nullptr ? const_cast<CReligion*>(religion) : CNullReligion::GetNullReligion();
}

// A name the database does not know is logged and leaves an entry that sets the null religion.
void CProvinceReligionChange::AssignMember(CToken& value)
{
  CString const name = ValueText(value);
  CReligion* religion = CReligionDataBase::AccessInstance()->GetReligion(name);
  if (religion == nullptr)
    LogUnknown("Unknown Religion in ProvinceHistory ==>'", name, m_Province);
  AssignReligion(religion);
}

int CProvinceReligionChange::GetToken() const { return KW_religion; }

CHistoryEntry::EKeyMatch CProvinceReligionChange::MatchKey(CHistoryEntry const& older) const
{
  return MatchValue(older, &CProvinceReligionChange::m_pNew, *this);
}

void CProvinceReligionChange::Write(CWriter& writer)
{
  // The religion is identified in the file by its keyword, where cultures and trade goods use
  // their token.
  writer.WriteTokenValue(KW_religion, m_pNew->GetKeyword());
}

void CProvinceReligionChange::Execute(bool forward)
{
  if (forward)
  {
    m_pPrevious = m_Province.GetReligion();
    m_Province.SetReligion(m_pNew, false);
  }
  else
    m_Province.SetReligion(m_pPrevious, false);
}

CTradeGoodsChange::CTradeGoodsChange(CProvince& province)
    : CProvinceBoundEntry(province), m_pNew(CNullTradeGoods::GetNullTradeGoods()),
      m_pPrevious(CNullTradeGoods::GetNullTradeGoods())
{
}

// Null stands for no goods and is stored as the null object, the same value the constructor starts
// with.
void CTradeGoodsChange::AssignGoods(CTradeGoods const* goods)
{
  m_pNew = goods != nullptr ? const_cast<CTradeGoods*>(goods) : CNullTradeGoods::GetNullTradeGoods();
}

void CTradeGoodsChange::AssignMember(CToken& value)
{
  CString const name = ValueText(value);
  CTradeGoods* goods = CTradeGoodsDataBase::AccessInstance()->GetTradeGoods(name);
  if (goods == nullptr)
    LogUnknown("Unknown TradeGoods in ProvinceHistory ==>'", name, m_Province);
  AssignGoods(goods);
}

int CTradeGoodsChange::GetToken() const { return KW_trade_goods; }

CHistoryEntry::EKeyMatch CTradeGoodsChange::MatchKey(CHistoryEntry const& older) const
{
  return MatchValue(older, &CTradeGoodsChange::m_pNew, *this);
}

void CTradeGoodsChange::Write(CWriter& writer)
{
  writer.WriteTokenValue(KW_trade_goods, m_pNew->GetToken());
}

void CTradeGoodsChange::Execute(bool forward)
{
  if (forward)
  {
    // Kept before the setter replaces it, so that the backward run has the goods found on the way
    // forwards.
    m_pPrevious = m_Province.GetTradeGoods();
    m_Province.SetTradeGoods(m_pNew, false);
  }
  else
    m_Province.SetTradeGoods(m_pPrevious, false);
}

// ---- flags

int CEmpireStatusChange::GetToken() const { return KW_hre; }

CHistoryEntry::EKeyMatch CEmpireStatusChange::MatchKey(CHistoryEntry const& older) const
{
  return MatchValue(older, &CEmpireStatusChange::m_bMember, *this);
}

void CEmpireStatusChange::Write(CWriter& writer)
{
  writer.WriteTokenValue(KW_hre, m_bMember ? KW_yes : KW_no);
}

void CEmpireStatusChange::Execute(bool forward)
{
  // Equal values mean that the province joins: a yes run forwards, or a no run backwards. The
  // mixed cases take it out, for example a yes run backwards.
  if (forward == m_bMember)
    m_Province.AddToEmpire(false);
  else
    m_Province.RemoveFromEmpire(false);
}

int CCoTChange::GetToken() const { return KW_cot; }

void CCoTChange::Write(CWriter& writer)
{
  writer.WriteTokenValue(KW_cot, m_bCenter ? KW_yes : KW_no);
}

// Replaying history founds or removes the centre without recording it again.
void CCoTChange::Execute(bool forward)
{
  // Without a game state there is no trade management to act on, so the change does nothing in
  // either direction.
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  // The same test as for the empire: yes forwards and no backwards add the centre, the other two
  // remove it.
  if (forward == m_bCenter)
    state->GetTradeManagement().AddCenter(&m_Province, false);
  else
    state->GetTradeManagement().RemoveCenter(&m_Province, false);
}

// ---- quantities

CHistoryEntry::EKeyMatch CProvinceValueChange::MatchKey(CHistoryEntry const& older) const
{
  // The cast only shows that the older entry is some quantity. The token must be compared too, or
  // a manpower of 3 would match a base tax of 3 and Record would drop it as a repeat.
  CProvinceValueChange const* same = dynamic_cast<CProvinceValueChange const*>(&older);
  if (same == nullptr || same->GetToken() != GetToken())
    return EKeyMatch::OTHER_KEY;
  return same->m_New == m_New ? EKeyMatch::SAME_VALUE : EKeyMatch::OTHER_VALUE;
}

void CProvinceValueChange::Write(CWriter& writer)
{
  // Picks the overload: a ferocity of 5 goes out as the integer 5, while kinds that are not whole
  // go out as fixed-point numbers.
  if (IsWhole())
    writer.Write(GetToken(), m_New.GetTruncated());
  else
    writer.Write(GetToken(), m_New);
}

// Follows the owner without a check, so the change must be filed first. Callers that cannot be
// sure ask IsFiled, as Execute does.
CProvince& CProvinceValueChange::GetProvince() const
{
  return m_pOwner->GetProvinceHistoryEntry()->GetProvince();
}

// Having an owner is not enough: the owner must also be a province entry, since the province is
// taken from it.
bool CProvinceValueChange::IsFiled() const
{
  return m_pOwner != nullptr && m_pOwner->GetProvinceHistoryEntry() != nullptr;
}

// The value replaced is kept whole, decimals included, so that undoing restores it exactly.
void CProvinceValueChange::Execute(bool forward)
{
  // Unfiled, the change knows no province to act on.
  if (!IsFiled())
    return;
  if (forward)
  {
    // GetValue and SetValue are supplied by each kind below. The old value has to be read before
    // the new one is set.
    m_Previous = GetValue();
    SetValue(m_New);
  }
  else
    SetValue(m_Previous);
}

CNativeSizeChange::CNativeSizeChange() = default;
int CNativeSizeChange::GetToken() const { return KW_native_size; }
CFixedPoint CNativeSizeChange::GetValue() const { return GetProvince().GetNativeSize(); }
// Each setter in this group gets its recording argument as false; otherwise replaying a change
// would file a further one.
void CNativeSizeChange::SetValue(CFixedPoint value) { GetProvince().SetNativeSize(value, false); }

CNativeFerocityChange::CNativeFerocityChange() = default;
int CNativeFerocityChange::GetToken() const { return KW_native_ferocity; }
// The province keeps ferocity as a whole number. It is wrapped here and cut back in SetValue, so
// that the shared Execute can treat each kind as fixed-point.
CFixedPoint CNativeFerocityChange::GetValue() const { return CFixedPoint(GetProvince().GetNativeFerocity()); }
void CNativeFerocityChange::SetValue(CFixedPoint value) { GetProvince().SetNativeFerocity(value.GetTruncated(), false); }

CNativeHostilenessChange::CNativeHostilenessChange() = default;
int CNativeHostilenessChange::GetToken() const { return KW_native_hostileness; }
CFixedPoint CNativeHostilenessChange::GetValue() const { return CFixedPoint(GetProvince().GetNativeHostileness()); }
void CNativeHostilenessChange::SetValue(CFixedPoint value) { GetProvince().SetNativeHostileness(value.GetTruncated(), false); }

CCitySizeChange::CCitySizeChange() = default;
int CCitySizeChange::GetToken() const { return KW_citysize; }
CFixedPoint CCitySizeChange::GetValue() const { return GetProvince().GetCitySize(); }
void CCitySizeChange::SetValue(CFixedPoint value) { GetProvince().SetCitySize(value, false, false); }

CRevoltRiskChange::CRevoltRiskChange() = default;
int CRevoltRiskChange::GetToken() const { return KW_revolt_risk; }
// Reads the base risk because SetValue writes the base risk: the two must name the same figure for
// undoing to restore it.
CFixedPoint CRevoltRiskChange::GetValue() const { return GetProvince().GetBaseRevoltRisk(); }
void CRevoltRiskChange::SetValue(CFixedPoint value) { GetProvince().SetBaseRevoltRisk(value, false); }

CManpowerChange::CManpowerChange() = default;
int CManpowerChange::GetToken() const { return KW_manpower; }
CFixedPoint CManpowerChange::GetValue() const { return GetProvince().GetManpower(); }
void CManpowerChange::SetValue(CFixedPoint value) { GetProvince().SetManpower(value, false); }

CBaseTaxChange::CBaseTaxChange() = default;
int CBaseTaxChange::GetToken() const { return KW_base_tax; }
CFixedPoint CBaseTaxChange::GetValue() const { return GetProvince().GetBaseTax(); }
void CBaseTaxChange::SetValue(CFixedPoint value) { GetProvince().SetBaseTax(value, false); }

// ---- buildings, capital, discovery

int CBuildingChange::GetToken() const { return KW_building; }

// The key written is the building's own token and not KW_building, which only tells the kind of
// entry. On reading, that key reaches the default case of ReadMember, which looks the building up
// again.
void CBuildingChange::Write(CWriter& writer)
{
  writer.WriteTokenValue(m_pBuilding->GetToken(), m_bBuilt ? KW_yes : KW_no);
}

// Going back returns to what was there before, not to the opposite of the change. If the province
// already had the building when a yes ran, m_bHadIt is true and undoing leaves the building in
// place.
void CBuildingChange::Execute(bool forward)
{
  bool build = m_bBuilt;
  if (forward)
    m_bHadIt = m_Province.HasBuilding(m_pBuilding);
  else
    build = m_bHadIt;
  if (build)
    m_Province.AddBuilding(m_pBuilding, false);
  else
    m_Province.RemoveBuilding(m_pBuilding, false);
  // A building only a capital may have stays where history puts it, with a word in the log.
  CCountry const* owner = CCountryDataBase::AccessInstance()->FindCountry(m_Province.GetOwner().GetIndex());
  // Looks at the province after the change, in either direction. A province whose owner is not
  // found counts as no capital, so the building is reported there as well.
  if (m_pBuilding->IsOnlyInCapital() && m_Province.HasBuilding(m_pBuilding) &&
      (owner == nullptr || owner->GetCapitalLocation() != &m_Province))
    Log(__FILE__, __LINE__, LOG_ERROR) << "A capital-only building '" << m_pBuilding->GetName()
                                       << "' has been added to " << m_Province.GetName() << std::endl;
}

int CCapitalChange::GetToken() const { return KW_capital; }

CHistoryEntry::EKeyMatch CCapitalChange::MatchKey(CHistoryEntry const& older) const
{
  return MatchValue(older, &CCapitalChange::m_New, *this);
}

void CCapitalChange::Write(CWriter& writer)
{
  writer.Write(KW_capital, m_New);
}

void CCapitalChange::Execute(bool forward)
{
  if (forward)
  {
    // The name is saved first, since SetCapitalName replaces it.
    m_Previous = m_Province.GetOwnCapitalName();
    m_Province.SetCapitalName(m_New, false);
  }
  else
    m_Province.SetCapitalName(m_Previous, false);
}

// Starting from the null group keeps m_pGroup non-null, so Write can ask it IsValid whichever way
// the entry is filled.
CDiscoverChange::CDiscoverChange(CProvince& province)
    : CProvinceBoundEntry(province), m_pGroup(CNullTechnologyGroup::GetNullTechnologyGroup())
{
}

// Group names are tried first, so a name that is both a group and a tag is read as the group. In
// that case m_Tag keeps its default.
void CDiscoverChange::AssignMember(CToken& value)
{
  CString const name = ValueText(value);
  if (CTechnologyGroup const* group = CTechnologyDataBase::AccessInstance()->GetGroup(name))
  {
    m_pGroup = group;
    return;
  }
  m_Tag = CCountryDataBase::AccessInstance()->GetTag(name);
}

int CDiscoverChange::GetToken() const { return KW_discovered_by; }

void CDiscoverChange::Write(CWriter& writer)
{
  // A valid group means the entry was read by group name. An entry filled through AssignTag still
  // has the null group and is written by its tag.
  if (m_pGroup->IsValid())
    writer.Write(KW_discovered_by, m_pGroup->GetKey());
  else
    writer.Write(KW_discovered_by, CString(m_Tag.GetTag()));
}

// A country's discovery is the country's, its group's and its religion's; any other tag moves the
// stored group's date only. Going back restores the dates and takes the mark away again only
// when the entry made it.
void CDiscoverChange::Execute(bool forward)
{
  // The country stays null for an empty tag, for "XXX" and for a tag the database cannot find. The
  // entry then works on the stored group alone.
  CCountry const* country = NamesCountry(m_Tag) ? CCountryDataBase::AccessInstance()->FindCountry(m_Tag.GetIndex())
                                                : nullptr;
  // A country's current group takes the place of the stored one. It is looked up on each run,
  // forwards and backwards.
  CTechnologyGroup const* group = country != nullptr ? country->GetTechnologyGroup() : m_pGroup;
  CReligion const* religion = country != nullptr ? country->GetReligion() : nullptr;
  if (forward)
  {
    // The old dates and the discovery mark are gathered before Discover or ChangeDiscoverDate can
    // alter them.
    m_PreviousDate = m_Province.GetDiscoverDate(group);
    m_PreviousReligionDate = m_Province.GetReligionDiscoverDate(religion);
    m_bWasDiscovered = country != nullptr && m_Province.IsDiscoveredBy(m_Tag);
    if (country != nullptr)
      m_Province.Discover(m_Tag, GetDate(), false, false);
    else
      m_Province.ChangeDiscoverDate(group, GetDate(), false);
    return;
  }
  m_Province.ChangeDiscoverDate(group, m_PreviousDate, true);
  if (religion != nullptr)
    m_Province.ChangeDiscoverDate(religion, m_PreviousReligionDate, true);
  // If the country knew the province before this entry ran, only the dates go back and the mark
  // stays.
  if (country != nullptr && !m_bWasDiscovered)
    m_Province.UnDiscover(m_Tag);
}

// ---- advisors

CAdvisorChange::~CAdvisorChange()
{
  delete m_pAdvisor;
}

// Frees the advisor held so far, unless the same pointer is handed in again: deleting it then
// would leave the entry with a dangling one.
void CAdvisorChange::AssignAdvisor(CAdvisor* advisor)
{
  if (advisor != m_pAdvisor)
    delete m_pAdvisor;
  m_pAdvisor = advisor;
}

void CAdvisorChange::ReadAdvisor(CReader& reader)
{
  CAdvisor* advisor = new CAdvisor();
  reader.Read(*advisor);
  // Asked only after the record is read, because the record may bring an id of its own; a new
  // historical id is then not needed.
  if (!advisor->IsCreated())
    advisor->SetHistoricalID();
  AssignAdvisor(advisor);
}

int CAdvisorChange::GetToken() const { return KW_advisor; }

// An entry without an advisor writes nothing, not even its key.
void CAdvisorChange::Write(CWriter& writer)
{
  if (m_pAdvisor != nullptr)
    writer.Write(KW_advisor, *m_pAdvisor);
}

void CAdvisorChange::Execute(bool forward)
{
  if (m_pAdvisor == nullptr)
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CAdvisorManagement& management = state.GetAdvisorManagement();
  // While history is replayed before the game starts, the advisor enters or leaves the pools
  // without a message. Once the game runs, its modifier is computed before the message shows it.
  if (state.HasGameStarted())
  {
    m_pAdvisor->CalculateModifier();
    management.ShowMessageForNewAdvisor(m_pAdvisor);
  }
  if (forward)
    management.AddAdvisor(m_pAdvisor);
  else
    management.RemoveAdvisor(m_pAdvisor);
}

// ---- the province's own history

void CProvinceOwnHistory::Record(CProvinceHistoryEntry* change, CQRVDate const& date)
{
  // Compares with the newest entry of the same key, city size points included. Recording a base
  // tax of 5 when the newest entry already says 5 adds nothing.
  if (m_History.MatchNewestWithCitySizes(*change) == CHistoryEntry::EKeyMatch::SAME_VALUE)
  {
    // Record takes the change over in both outcomes, destroyed here or filed below, so callers
    // must not use the pointer afterwards.
    delete change;
    return;
  }
  // A new block is made for each change, even when another one already has this date.
  CProvinceHistoryEntry* block = new CProvinceBoundEntry(m_History.GetProvince());
  block->SetJustOurDate(date);
  block->AddHistory(change);
  // The top level takes the date before the block is filed, the same order as when a dated block
  // is read.
  m_History.SetJustOurDate(date);
  m_History.AddHistory(block);
}

namespace
{
// Searches depth first. A node with children is judged by those children and not by its own token,
// so a filled block does not count as a change itself.
bool HoldsChangeOf(CHistoryEntry const& node, int token)
{
  for (CHistoryEntry const* entry : node.GetEntries())
    if (entry->HasEntries() ? HoldsChangeOf(*entry, token) : entry->GetToken() == token)
      return true;
  return false;
}

// Stores the tag directly, without the lookup and logging that AssignMember does for tags read
// from a file.
CProvinceTagChange* TagChange(CProvince& province, int token, CCountryTag const& tag)
{
  CProvinceTagChange* change = new CProvinceTagChange(province, token);
  change->AssignTag(tag);
  return change;
}

// For kinds whose AssignMember takes a fixed-point value. Ferocity and hostileness declare one
// that takes an int, which hides the inherited version, so their recorders build the change
// themselves.
template <class Change>
Change* Quantity(CFixedPoint value)
{
  Change* change = new Change();
  change->AssignMember(value);
  return change;
}
} // namespace

// City sizes held as points are not children, so the search through the entries would miss them
// and the series is asked first.
bool CProvinceOwnHistory::HasChangeOf(int token) const
{
  return (token == KW_citysize && !m_History.GetCitySizes().IsEmpty()) || HoldsChangeOf(m_History, token);
}

// The new entry becomes the advisor's owner, and Record then takes over the entry, so the caller
// must not delete the advisor.
bool CProvinceOwnHistory::RecordAdvisor(CAdvisor* advisor, CQRVDate const& date)
{
  CAdvisorChange* change = new CAdvisorChange(m_History.GetProvince());
  change->AssignAdvisor(advisor);
  Record(change, date);
  return true;
}

// The caller keeps nothing: TagChange allocates the change and Record either files or destroys it.
// The controller and core recorders work the same way.
void CProvinceOwnHistory::RecordOwner(CCountryTag const& tag, CQRVDate const& date)
{
  Record(TagChange(m_History.GetProvince(), KW_owner, tag), date);
}

void CProvinceOwnHistory::RecordController(CCountryTag const& tag, CQRVDate const& date)
{
  Record(TagChange(m_History.GetProvince(), KW_controller, tag), date);
}

void CProvinceOwnHistory::RecordAddCore(CCountryTag const& tag, CQRVDate const& date)
{
  Record(TagChange(m_History.GetProvince(), KW_add_core, tag), date);
}

void CProvinceOwnHistory::RecordRemoveCore(CCountryTag const& tag, CQRVDate const& date)
{
  Record(TagChange(m_History.GetProvince(), KW_remove_core, tag), date);
}

// A null culture is accepted and recorded as the null culture.
void CProvinceOwnHistory::RecordCulture(CCulture const* culture, CQRVDate const& date)
{
  CProvinceCultureChange* change = new CProvinceCultureChange(m_History.GetProvince());
  change->AssignCulture(culture);
  Record(change, date);
}

void CProvinceOwnHistory::RecordReligion(CReligion const* religion, CQRVDate const& date)
{
  CProvinceReligionChange* change = new CProvinceReligionChange(m_History.GetProvince());
  change->AssignReligion(religion);
  Record(change, date);
}

void CProvinceOwnHistory::RecordTradeGoods(CTradeGoods const* goods, CQRVDate const& date)
{
  CTradeGoodsChange* change = new CTradeGoodsChange(m_History.GetProvince());
  change->AssignGoods(goods);
  Record(change, date);
}

void CProvinceOwnHistory::RecordEmpireStatus(bool member, CQRVDate const& date)
{
  CEmpireStatusChange* change = new CEmpireStatusChange(m_History.GetProvince());
  change->AssignMember(member);
  Record(change, date);
}

void CProvinceOwnHistory::RecordCenterOfTrade(bool center, CQRVDate const& date)
{
  CCoTChange* change = new CCoTChange(m_History.GetProvince());
  change->AssignMember(center);
  Record(change, date);
}

void CProvinceOwnHistory::RecordNativeSize(CFixedPoint size, CQRVDate const& date)
{
  Record(Quantity<CNativeSizeChange>(size), date);
}

// The change is filled through its own int overload, which turns the whole number into a
// fixed-point value.
void CProvinceOwnHistory::RecordNativeFerocity(int ferocity, CQRVDate const& date)
{
  CNativeFerocityChange* change = new CNativeFerocityChange();
  change->AssignMember(ferocity);
  Record(change, date);
}

void CProvinceOwnHistory::RecordNativeHostileness(int hostileness, CQRVDate const& date)
{
  CNativeHostilenessChange* change = new CNativeHostilenessChange();
  change->AssignMember(hostileness);
  Record(change, date);
}

void CProvinceOwnHistory::RecordBuilding(CBuilding const* building, bool built, CQRVDate const& date)
{
  // CBuildingChange uses its building without a null check when writing and running, so a null one
  // must be stopped here.
  if (building == nullptr)
    return;
  CBuildingChange* change = new CBuildingChange(m_History.GetProvince(), const_cast<CBuilding*>(building));
  change->AssignMember(built);
  Record(change, date);
}

void CProvinceOwnHistory::RecordCapital(CString const& name, CQRVDate const& date)
{
  CCapitalChange* change = new CCapitalChange(m_History.GetProvince());
  change->AssignMember(name);
  Record(change, date);
}

// A city size stands alone at the top under its date (written as the block of one change): a
// point of the series where one can stand, else a node.
void CProvinceOwnHistory::RecordCitySize(CFixedPoint size, CQRVDate const& date)
{
  // A change dated 1.1.1 at the top would be written undated: it keeps its block.
  if (date.GetCount() == CQRVDate().GetCount())
  {
    // Record gives the change a block, and the block carries the date.
    Record(Quantity<CCitySizeChange>(size), date);
    return;
  }
  // A local change that is never filed or run; it only lends its key and value to the comparison,
  // so a repeated size costs no allocation.
  CCitySizeChange probe;
  probe.AssignMember(size);
  // Record is bypassed from here on, so its rule against repeated values has to be applied here
  // too.
  if (m_History.MatchNewestWithCitySizes(probe) == CHistoryEntry::EKeyMatch::SAME_VALUE)
    return;
  m_History.SetJustOurDate(date);
  // True means that the series now holds the size and no node is needed. False means that nothing
  // was stored, so the size is filed as a node below.
  if (m_History.AddCitySize(size, date))
    return;
  CCitySizeChange* change = Quantity<CCitySizeChange>(size);
  // No block surrounds this change, so it must carry the date itself before it is filed.
  change->SetJustOurDate(date);
  m_History.AddDatedChange(change);
}

void CProvinceOwnHistory::RecordRevoltRisk(CFixedPoint risk, CQRVDate const& date)
{
  Record(Quantity<CRevoltRiskChange>(risk), date);
}

void CProvinceOwnHistory::RecordManpower(CFixedPoint manpower, CQRVDate const& date)
{
  Record(Quantity<CManpowerChange>(manpower), date);
}

void CProvinceOwnHistory::RecordBaseTax(CFixedPoint tax, CQRVDate const& date)
{
  Record(Quantity<CBaseTaxChange>(tax), date);
}

// Discoveries in play are recorded by country. The group stays the null group, so the entry is
// written by its tag and finds the country's group when it runs.
void CProvinceOwnHistory::RecordDiscovery(CCountryTag const& tag, CQRVDate const& date)
{
  CDiscoverChange* change = new CDiscoverChange(m_History.GetProvince());
  change->AssignTag(tag);
  Record(change, date);
}

namespace
{
std::unique_ptr<TProvinceHistoryRecorder> MakeOwnHistory(CProvince& province)
{
  return std::make_unique<CProvinceOwnHistory>(province);
}
} // namespace

void InstallProvinceHistory()
{
  // Hands over the function only; a recorder is made each time the province code calls it.
  CProvince::SetHistoryFactory(&MakeOwnHistory);
}

CProvinceHistory* GetOwnProvinceHistory(CProvince& province)
{
  // The cast tells this recorder from any other kind. The pointer returned leads into the
  // recorder, so it must not be deleted or used after the recorder is gone.
  CProvinceOwnHistory* own = dynamic_cast<CProvinceOwnHistory*>(&province.AccessHistory());
  return own != nullptr ? &own->GetHistory() : nullptr;
}
