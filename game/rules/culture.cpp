/*
 * Turns the culture file into groups and cultures that point at each other, and keeps a hash table
 * for finding a culture by name. The null culture and null group are static objects outside the
 * database's ownership; the rest are held in two owning vectors, while the table and the group
 * array only refer to them. Reading again frees the earlier objects, so no pointer to a culture or
 * group from the file may be kept across it.
 */
#include "game/rules/culture.h"

#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "game/rules/gamelog.h"
#include "game/rules/ruletext.h"

CCulture::CCulture(CCultureGroup* group, CString const& name)
    : m_nToken(CLexer::AddDynamicToken(name)), m_Name(name), m_DisplayName(GetRuleText(name)), m_pGroup(group)
{
}

CCultureGroup::CCultureGroup(CString const& name, int index)
    : m_Name(name), m_DisplayName(GetRuleText(name)), m_nIndex(index)
{
}

// Leaves the display name empty without calling GetRuleText, so the null group can be built before
// any texts are there.
CCultureGroup::CCultureGroup(SNull, CString const& name) : m_Name(name), m_nIndex(0) {}

CNullCultureGroup::CNullCultureGroup() : CCultureGroup(SNull{}, "noculturegroup") {}

CNullCulture* CNullCulture::_pNullCulture = nullptr;
CCultureGroup* CNullCulture::_pNullGroup = nullptr;

// The base is given GetNullGroup(), so the group is built before the culture that points to it.
CNullCulture::CNullCulture() : CCulture(GetNullGroup(), "noculture") {}

CCultureGroup* CNullCulture::GetNullGroup()
{
  // A function-local object: there from the first call, whatever the order of static set-up.
  static CNullCultureGroup s_Group;
  _pNullGroup = &s_Group;
  return _pNullGroup;
}

CNullCulture* CNullCulture::GetNullCulture()
{
  if (_pNullCulture == nullptr)
  {
    static CNullCulture s_Culture;
    _pNullCulture = &s_Culture;
    // Runs only on the first call; without the check above, each call would append the null
    // culture to its group again.
    GetNullGroup()->AddCulture(_pNullCulture);
  }
  return _pNullCulture;
}

std::unique_ptr<CCultureDataBase> CCultureDataBase::_pInstance;

CCultureDataBase* CCultureDataBase::AccessInstance()
{
  if (!_pInstance)
    _pInstance = std::make_unique<CCultureDataBase>();
  return _pInstance.get();
}

void CCultureDataBase::UninitialiseInstance()
{
  _pInstance.reset();
}

CCultureDataBase::CCultureDataBase() : m_Cultures(511) {}

CCultureDataBase::~CCultureDataBase()
{
  // The table is declared before the owning vectors and so is destroyed after them. Emptying it
  // here keeps it from still pointing at freed cultures.
  m_Cultures.RemoveAll();
}

void CCultureDataBase::Clear()
{
  // The referring containers are emptied before the owning ones, so neither holds a pointer to a
  // freed object.
  m_Cultures.RemoveAll();
  m_Groups.RemoveAll();
  m_OwnedCultures.clear();
  m_OwnedGroups.clear();
}

void CCultureDataBase::InitFromFile(CReader* reader)
{
  Clear();
  m_Cultures.Add(CNullCulture::GetNullCulture());
  // Takes position 0, so that m_Groups.GetSize() below is the next group's index: 1 for the first
  // group of the file.
  m_Groups.Add(CNullCulture::GetNullGroup());

  while (!reader->IsAtFileEnd())
  {
    reader->ReadSimpleStatement();
    if (!reader->IsStatementComplete())
      continue;
    CString const name(reader->GetKey().GetString());
    if (!reader->GetValue().Match(TOKEN_OPEN_BRACE))
    {
      // A group is a block; anything else would swallow the groups after it.
      Log(__FILE__, __LINE__, LOG_ERROR) << "Culture group '" << name << "' is not a block in file "
                                         << reader->GetFileName() << std::endl;
      continue;
    }
    m_OwnedGroups.push_back(std::make_unique<CCultureGroup>(name, m_Groups.GetSize()));
    CCultureGroup* group = m_OwnedGroups.back().get();
    m_Groups.Add(group);
    while (!reader->IsAtListEnd())
    {
      reader->ReadToken();
      CToken const& token = *reader->GetLast();
      if (token.Match(TOKEN_OPEN_BRACE))
      {
        // A block inside a group is no culture; skipping it keeps the groups after it.
        Log(__FILE__, __LINE__, LOG_ERROR) << "Block inside culture group '" << name << "' skipped in file "
                                           << reader->GetFileName() << std::endl;
        // Counts braces until the block closes: for "{ a { b } }" the depth goes 1, 2, 1, 0. A
        // ReadToken result of 0 ends the loop even if braces are still open.
        for (int depth = 1; depth > 0 && reader->ReadToken() != 0;)
          depth += reader->GetLast()->Match(TOKEN_OPEN_BRACE) ? 1 : reader->GetLast()->Match(TOKEN_CLOSE_BRACE) ? -1 : 0;
        continue;
      }
      m_OwnedCultures.push_back(std::make_unique<CCulture>(group, CString(token.GetString())));
      CCulture* culture = m_OwnedCultures.back().get();
      group->AddCulture(culture);
      m_Cultures.Add(culture);
    }
    // The loop stops before the group's "}"; reading it here lets the next statement start after
    // it.
    reader->ReadToken();
  }

  for (int i = 0; i < m_Groups.GetSize(); ++i)
  {
    CCultureGroup const* group = m_Groups[i];
    CString line = CString("Culture Group #") + CString(i) + " tag = " + group->GetTag() + " name = " + group->GetName() + " ===>";
    for (CCulture* culture : group->GetCultures())
      line += culture->GetName() + " ";
    Log(__FILE__, __LINE__, LOG_SETUP) << line << std::endl;
  }
}

CCulture* CCultureDataBase::GetCulture(CString const& name) const
{
  return m_Cultures.Find(name);
}

CCultureGroup* CCultureDataBase::GetCultureGroup(CString const& name) const
{
  for (int i = 0; i < m_Groups.GetSize(); ++i)
    if (m_Groups[i]->GetTag() == name)
      return m_Groups[i];
  return CNullCulture::GetNullGroup();
}
