/*
 * Builds the idea groups and ideas from the reader and answers what an idea grants and who may
 * take it. InitFromFile empties the database, puts the null idea and null group first, then makes
 * a group for each top-level block and an idea for each block inside it. Ownership is split: the
 * database owns the file's groups, while the ideas belong to a list that Clear does not touch. The
 * null group must exist before the null idea, which enters itself there when built and leaves when
 * destroyed.
 */
#include "game/rules/ideas.h"

#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "game/rules/gamelog.h"
#include "game/rules/ruletext.h"
#include "game/script/eventscope.h"

namespace
{
// Every idea ever read, kept until the program ends: countries hold them past the database.
std::vector<std::unique_ptr<CIdea>>& RetainedIdeas()
{
  // The vector holds owning pointers, so its growth moves the pointers and not the ideas;
  // addresses given out earlier stay good.
  static std::vector<std::unique_ptr<CIdea>> s_Ideas;
  return s_Ideas;
}
} // namespace

CIdea::CIdea(CIdeaGroup const* group, CString const& name, int index)
    : m_nToken(CLexer::AddDynamicToken(name)), m_Name(name), m_pGroup(group), m_nIndex(index), m_bMayExplore(false),
      m_bReligiousEnemies(false), m_bGovernmentEnemies(false), m_bNoReligionPenalty(false)
{
}

// Calling GetNullGroup here builds the group before the idea that points to it.
CIdea::CIdea(SNull) : CIdea(CNullIdea::GetNullGroup(), "noidea", 0) {}

CIdea::~CIdea() = default;

void CIdea::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  // A trigger that is no block is passed over and leaves the condition as it was.
  case KW_trigger:
    if (IsBlockStatement(reader))
      reader.Read(m_Trigger);
    break;
  case KW_may_explore:
    // Anything but "yes" switches the right off, so a later "no" undoes an earlier "yes"; the
    // three rights below work alike.
    m_bMayExplore = reader.GetValue().Match(KW_yes);
    break;
  case KW_cb_on_religious_enemies:
    m_bReligiousEnemies = reader.GetValue().Match(KW_yes);
    break;
  case KW_cb_on_government_enemies:
    m_bGovernmentEnemies = reader.GetValue().Match(KW_yes);
    break;
  case KW_no_religion_penalty:
    m_bNoReligionPenalty = reader.GetValue().Match(KW_yes);
    break;
  default:
    CModifier::ReadMember(reader, token);
    break;
  }
}

CString CIdea::GetName() const
{
  return GetRuleText(m_Name);
}

CString CIdea::GetDesc() const
{
  return GetRuleText(m_Name + "_desc");
}

CString CIdea::GetFullDescription() const
{
  CString text;
  struct SRight
  {
    bool granted;
    char const* key;
  } const rights[] = {
      {m_bMayExplore, "MAY_EXPLORE"},
      {m_bReligiousEnemies, "MAY_ATTACK_RELIGIOUS_ENEMIES"},
      {m_bGovernmentEnemies, "MAY_ATTACK_GOVERNMENT_ENEMIES"},
      {m_bNoReligionPenalty, "NO_RELIGION_PENALTY"},
  };
  for (SRight const& right : rights)
    if (right.granted)
    {
      // The break goes before each right but the first, and one more follows the last right, so
      // the modifier values start on their own line.
      if (!text.IsEmpty())
        text += "\n";
      text += GetRuleText(right.key);
    }
  if (!text.IsEmpty())
    text += "\n";
  return text + CModifier::GetFullDescription();
}

// The condition is evaluated in a fresh scope that has just this country set, so no state is left
// behind between calls.
bool CIdea::MayTake(CCountryTag& country) const
{
  CEventScope scope;
  scope.SetCountry(country);
  return m_Trigger.Evaluate(scope);
}

CIdeaGroup::CIdeaGroup(CString const& name) : m_Name(name) {}

CString CIdeaGroup::GetName() const
{
  return GetRuleText(m_Name);
}

CNullIdea* CNullIdea::_pNullIdea = nullptr;
CIdeaGroup* CNullIdea::_pNullGroup = nullptr;

CNullIdea::CNullIdea() : CIdea(SNull{})
{
  // Joins the members but not the ideas, which is why GetIdeas of the null group stays empty while
  // GetMembers lists "noidea".
  GetNullGroup()->AddMember(this);
}

CNullIdea::~CNullIdea()
{
  // Needs the group still alive. Local statics are destroyed in the reverse order of their
  // construction, so building the group first guarantees it.
  GetNullGroup()->RemoveMember(this);
}

CIdeaGroup* CNullIdea::GetNullGroup()
{
  static CNullIdeaGroup s_Group;
  _pNullGroup = &s_Group;
  return _pNullGroup;
}

CNullIdea* CNullIdea::GetNullIdea()
{
  if (_pNullIdea == nullptr)
  {
    // Made after the group, so destroyed before it.
    GetNullGroup();
    static CNullIdea s_Idea;
    _pNullIdea = &s_Idea;
  }
  return _pNullIdea;
}

CIdeaDataBase::CIdeaDataBase() : m_Ideas(511), m_nIdeaCount(0) {}

CIdeaDataBase::~CIdeaDataBase()
{
  Clear();
}

// The table and the array that point to groups and ideas are emptied before the groups themselves
// are freed.
void CIdeaDataBase::Clear()
{
  m_Ideas.RemoveAll();
  m_Groups.RemoveAll();
  m_OwnedGroups.clear();
  m_nIdeaCount = 0;
}

void CIdeaDataBase::InitFromFile(CReader* reader)
{
  Clear();
  // Entered like a read idea, so "noidea" can be found by name, and the null group takes position
  // 0 of the groups.
  m_Ideas.Add(CNullIdea::GetNullIdea());
  m_Groups.Add(CNullIdea::GetNullGroup());

  // Runs on across groups: if the first group has three ideas they get 1 to 3, and the next group
  // starts at 4.
  int index = 1;
  while (!reader->IsAtFileEnd())
  {
    reader->ReadSimpleStatement();
    // An incomplete statement or one without a block is skipped and uses up no number.
    if (!reader->IsStatementComplete() || !IsBlockStatement(*reader))
      continue;
    reader->GetValue().Clear();
    m_OwnedGroups.push_back(std::make_unique<CIdeaGroup>(GetStatementName(*reader)));
    CIdeaGroup* group = m_OwnedGroups.back().get();
    m_Groups.Add(group);
    while (!reader->IsAtListEnd())
    {
      reader->ReadSimpleStatement();
      if (!reader->IsStatementComplete() || !IsBlockStatement(*reader))
        continue;
      // The number is taken here, before the idea's own lines are read, so it depends on file
      // order alone.
      RetainedIdeas().push_back(std::make_unique<CIdea>(group, GetStatementName(*reader), index++));
      CIdea* idea = RetainedIdeas().back().get();
      group->AddMember(idea);
      m_Ideas.Add(idea);
      idea->Read(*reader);
      group->AddIdea(idea);
    }
    // Steps over the token that ended the group's list, so the outer loop goes on with the next
    // group.
    reader->ReadToken();
  }
  // The index is the next free number: after five ideas it stands at 6 and the count is 5.
  m_nIdeaCount = index - 1;

  for (int i = 0; i < m_Groups.GetSize(); ++i)
  {
    // Lists members, not ideas, so that the line of group 0 shows the null idea.
    CIdeaGroup const* group = m_Groups[i];
    CString members;
    for (CIdea const* idea : group->GetMembers())
      members += idea->GetName() + " ";
    LogRuleEntry("Idea Group #", i, group->GetTag(), group->GetName(), CString(" ===>") + members);
  }
}
