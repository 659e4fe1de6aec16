/*
 * Reads governments with their modifiers, policy limit and allowed conversions, and answers what a
 * country under one may do. Reading has two passes: conversions are first kept by name, and once
 * the whole table is filled PostReadConvertLists turns them into costs indexed by government. The
 * limit compares a country's slider with one position and turns the distance into revolt risk. The
 * monarch option of the running game can override both royal marriages and conversions, so those
 * answers depend on the game state as well as on the file.
 */
#include "game/rules/government.h"

#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "game/country/country.h"
#include "game/country/policy.h"
#include "game/rules/gamelog.h"
#include "game/rules/ruletext.h"
#include "game/state/gamestate.h"

namespace
{
// The first game-play option of the running game (the monarch option).
int MonarchOption()
{
  // Without a running game the option counts as 0, so while rules load at start-up the file's own
  // values decide.
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetGamePlaySettings().GetValue(CGamePlaySettings::MONARCH) : 0;
}

// The position of the country's slider of a policy; 0 when it has none at that index.
int SliderPosition(CCountry const& country, int index)
{
  CPolicy const* slider = country.GetPolicy(index);
  return slider != nullptr ? slider->GetPosition() : 0;
}

// Skips what stands before the "}" of a block whose "{" was read, then the "}" itself.
void FinishBlock(CReader& reader)
{
  // A nested block is skipped whole by counting braces; otherwise its "}" would be taken for the
  // end of the outer block.
  while (!reader.IsAtListEnd())
  {
    reader.ReadToken();
    if (reader.GetLast()->Match(TOKEN_OPEN_BRACE))
      for (int depth = 1; depth > 0 && reader.ReadToken() != 0;)
        depth += reader.GetLast()->Match(TOKEN_OPEN_BRACE) ? 1 : reader.GetLast()->Match(TOKEN_CLOSE_BRACE) ? -1 : 0;
  }
  reader.ReadToken();
}
} // namespace

// The null policy means no limit, so a government whose block names none never has an excess.
CGovernment::CGovernment(CString const& name, int index)
    : m_pLimitingPolicy(CNullPolicy::GetNullPolicy()), m_bMaxPolicy(false), m_nLimitingPosition(0),
      m_nToken(CLexer::AddDynamicToken(name)), m_Name(name), m_nIndex(index), m_bRepublicanName(false),
      m_bRoyalMarriage(true), m_bReligious(false)
{
}

CGovernment::~CGovernment() = default;

void CGovernment::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_adm_efficiency:
    reader.Read(m_AdmEfficiency);
    break;
  case KW_religion:
    // For these three flags any value other than yes reads as no. Only royal marriage starts out
    // true, so leaving its key out allows marriages.
    m_bReligious = reader.GetValue().Match(KW_yes);
    break;
  case KW_republican_name:
    m_bRepublicanName = reader.GetValue().Match(KW_yes);
    break;
  case KW_royal_marriage:
    m_bRoyalMarriage = reader.GetValue().Match(KW_yes);
    break;
  case KW_minimum_policy:
  case KW_maximum_policy:
    ReadLimit(reader, token == KW_maximum_policy);
    break;
  case KW_allowed_conversion:
    if (!IsBlockStatement(reader))
      break;
    reader.GetValue().Clear();
    while (!reader.IsAtListEnd())
    {
      reader.ReadSimpleStatement();
      if (!reader.IsStatementComplete())
        continue;
      if (reader.GetValue().Match(TOKEN_OPEN_BRACE))
      {
        // A conversion is a name with a number. A block in place of the number is reported and
        // skipped so that the entries after it are still read.
        reader.ReportMalformed();
        reader.SkipToken();
        continue;
      }
      // The name is kept instead of a pointer, because the target may stand later in the file and
      // not exist yet.
      FoGConversion conversion{GetStatementName(reader), CFixedPoint()};
      reader.Read(conversion.m_Cost);
      m_Conversions.push_back(conversion);
    }
    reader.ReadToken();
    break;
  default:
    CModifier::ReadMember(reader, token);
    break;
  }
}

// One limit is kept per government: a later minimum or maximum block with a known policy replaces
// the policy, the position and the direction of an earlier one.
void CGovernment::ReadLimit(CReader& reader, bool maximum)
{
  if (!IsBlockStatement(reader))
    return;
  reader.GetValue().Clear();
  if (reader.IsAtListEnd())
  {
    // An empty block names no policy and leaves the limit as it was.
    reader.ReadToken();
    return;
  }
  reader.ReadSimpleStatement();
  if (reader.IsStatementComplete() && !reader.GetValue().Match(TOKEN_OPEN_BRACE))
  {
    CString const name = GetStatementName(reader);
    // In a government with no earlier limit an unknown name leaves the null policy in place, so
    // the position read below has no effect.
    if (CPolicyDefinition const* policy = CPolicyDataBase::AccessInstance()->GetPolicy(name))
      m_pLimitingPolicy = policy;
    else
      Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown policy >'" << name << "'<==  as limiter for government."
                                         << GetName() << std::endl;
    reader.Read(m_nLimitingPosition);
    m_bMaxPolicy = maximum;
  }
  else
    reader.SkipToken();
  // Only the first line counts; whatever follows it in the block is passed over.
  FinishBlock(reader);
}

CString CGovernment::GetName() const
{
  // Looked up on each call and not stored; m_Name stays the text key.
  return GetRuleText(m_Name);
}

CString CGovernment::GetDesc() const
{
  return GetRuleText(m_Name + "_desc");
}

CString CGovernment::GetRulerTitle(bool female) const
{
  // For a government tagged "x" the keys are "x_ruler" and "x_ruler_female".
  return GetRuleText(female ? m_Name + "_ruler" + "_female" : m_Name + "_ruler");
}

CString CGovernment::GetFullDescription() const
{
  return GetRuleText("ADM_EFF_EFFECT") + " : " + CString(GetAdministrativeYears()) + "\n" +
         CModifier::GetFullDescription();
}

bool CGovernment::AllowRoyalMarriage() const
{
  // Any option above 0 forbids royal marriages, whereas conversions are shut off by option 1
  // alone.
  return MonarchOption() > 0 ? false : m_bRoyalMarriage;
}

bool CGovernment::IsConversionAllowed(CGovernment const* target) const
{
  if (MonarchOption() == 1)
    return false;
  // A cost of zero stands for "not allowed", so a conversion listed with cost 0 is refused just
  // like one that is not listed.
  return GetConversionCostModifier(target) > CFixedPoint();
}

CFixedPoint CGovernment::GetConversionCostModifier(CGovernment const* target) const
{
  if (target == nullptr)
    return CFixedPoint();
  // The cast turns a negative index into a huge number, so the one comparison below covers both
  // ends. Before PostReadConvertLists has run the vector is empty and every cost is 0.
  std::size_t const index = static_cast<std::size_t>(target->GetIndex());
  return index < m_ConversionCosts.size() ? m_ConversionCosts[index] : CFixedPoint();
}

int CGovernment::GetLimitExcess(CCountry const& country) const
{
  if (!m_pLimitingPolicy->IsValid())
    return 0;
  return GetLimitExcess(SliderPosition(country, m_pLimitingPolicy->GetIndex()));
}

// The distance beyond the limit, never negative: with a maximum of 2, position 4 gives 2 and
// position 2 gives 0; with a minimum of 2, position -1 gives 3.
int CGovernment::GetLimitExcess(int position) const
{
  if (!m_pLimitingPolicy->IsValid())
    return 0;
  if (m_bMaxPolicy)
    return position > m_nLimitingPosition ? position - m_nLimitingPosition : 0;
  return position < m_nLimitingPosition ? m_nLimitingPosition - position : 0;
}

namespace
{
// Shared by the two functions below, so that ApplyLimit recognises a penalty made by
// GetLimitApplied and reuses it.
char const POLICY_LIMIT_NAME[] = "policy_restricted";
}

CStaticModifier CGovernment::GetLimitApplied(CCountry const& country) const
{
  CStaticModifier penalty(POLICY_LIMIT_NAME);
  // One point of revolt risk for each step beyond the limit; a country within it gets a penalty of
  // 0, not an empty modifier.
  penalty.SetValue(MT_global_revolt_risk, CFixedPoint(GetLimitExcess(country)));
  return penalty;
}

// Updates the caller's modifier in place to the same name and value that GetLimitApplied would
// return. The static name is built once, and a penalty that already bears it is not constructed
// again.
void CGovernment::ApplyLimit(CCountry const& country, CStaticModifier& penalty) const
{
  static CString const s_Name(POLICY_LIMIT_NAME);
  if (penalty.GetKey() != s_Name)
    penalty = CStaticModifier(s_Name);
  // Assigning a fresh set leaves the name and this one value; the sources stay.
  penalty.ClearValues();
  penalty.SetValue(MT_global_revolt_risk, CFixedPoint(GetLimitExcess(country)));
}

void CGovernment::PostReadConvertLists()
{
  // Names are resolved through the singleton, so the database being filled must be that instance
  // and must already hold all its governments.
  CGovernmentDataBase const* database = CGovernmentDataBase::AccessInstance();
  // Starts every cost at 0, so running this again leaves nothing of an earlier table. If a target
  // is listed twice, the later cost wins.
  m_ConversionCosts.assign(static_cast<std::size_t>(database->GetSize()), CFixedPoint());
  for (FoGConversion const& conversion : m_Conversions)
  {
    CGovernment const* target = database->GetGovernment(conversion.m_Government);
    if (target != nullptr)
      m_ConversionCosts[static_cast<std::size_t>(target->GetIndex())] = conversion.m_Cost;
    else
      Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown government ==>'" << conversion.m_Government
                                         << "'<==  as allowed conversion for." << GetName() << std::endl;
  }
}

CNullGovernment* CNullGovernment::_pNullGovernment = nullptr;

// Index 0 matches its place as the first entry of the table.
CNullGovernment::CNullGovernment() : CGovernment("nogovernment", 0) {}

CNullGovernment* CNullGovernment::GetNullGovernment()
{
  if (_pNullGovernment == nullptr)
  {
    static CNullGovernment s_Government;
    _pNullGovernment = &s_Government;
  }
  return _pNullGovernment;
}

void CGovernmentDataBase::InitFromFile(CReader* reader)
{
  // Read once at start-up; a second reading starts afresh like every other table.
  m_Table.DeleteEntries();
  // Added before the file's entries so that it comes first, at the index its constructor states.
  m_Table.AddNull(CNullGovernment::GetNullGovernment());
  ReadRuleEntries(*reader, m_Table, [](CString const& name, int index) { return new CGovernment(name, index); });
  // Must wait until all entries are read: a government may convert to one defined after it, and
  // the cost vectors are sized by the finished table.
  for (CGovernment* government : m_Table.GetArray())
    government->PostReadConvertLists();
  for (CGovernment const* government : m_Table.GetArray())
  {
    // Counts the targets with a cost above zero. With monarch option 1 in a running game the
    // logged count is 0 for every government.
    int legal = 0;
    for (CGovernment const* target : m_Table.GetArray())
      if (government->IsConversionAllowed(target))
        ++legal;
    LogRuleEntry("Government #", government->GetIndex(), government->GetTag(), government->GetName(),
                 CString(" num_of_legal_conversions = ") + CString(legal));
  }
}
