#include "engine/gui/guitype.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"

int LayoutKeyword(CReader& reader, int token)
{
  if (token != TOKEN_NUMBER)
    return token;
  CToken const& key = reader.GetKey();
  std::string word(key.GetString(), static_cast<std::size_t>(key.GetLength()));
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  if (word == "3dbuttontype")
    return KW_3dButtonType;
  if (word == "3dposition")
    return KW_3dposition;
  if (word == "3dicontype")
    return KW_3dIconType;
  return token;
}

namespace
{
CString TokenText(CToken const& token)
{
  return CString(token.GetString(), token.GetLength());
}
} // namespace

void SkipUnknownKey(CReader& reader)
{
  reader.Warn(CString("The key \"") + TokenText(reader.GetKey()) + "\" is none a layout record reads; it is skipped");
  reader.SkipToken();
}

void SkipUnknownValue(CReader& reader)
{
  CToken const& value = reader.GetValue();
  CString const shown = value.Match(TOKEN_OPEN_BRACE) ? CString("{") : TokenText(value);
  reader.Warn(CString("The value \"") + shown + "\" is none the key \"" + TokenText(reader.GetKey()) +
              "\" takes; it is skipped");
  reader.SkipToken();
}

void CGuiType::ReadMember(CReader& reader, int token)
{
  if (token == KW_name)
    reader.Read(m_Name);
  else
    SkipUnknownKey(reader);
}

namespace
{
// The registries around the block being completed, outermost first (completion runs on one
// thread, once per interface object).
std::vector<CGuiType::Registry*> gEnclosing;

CGuiType* FindParent(CGuiType::Registry& registry, CString const& name)
{
  if (CGuiType* found = registry.Get(name))
    return found;
  for (auto it = gEnclosing.rbegin(); it != gEnclosing.rend(); ++it)
    if (*it != &registry)
      if (CGuiType* found = (*it)->Get(name))
        return found;
  return nullptr;
}
} // namespace

CGuiType::CEnclosingRegistry::CEnclosingRegistry(Registry* registry) : m_bPushed(registry != nullptr)
{
  if (m_bPushed)
    gEnclosing.push_back(registry);
}

CGuiType::CEnclosingRegistry::~CEnclosingRegistry()
{
  if (m_bPushed)
    gEnclosing.pop_back();
}

std::vector<CGuiType*> CGuiType::GetParentChain(Registry& registry)
{
  std::vector<CGuiType*> chain;
  CGuiType* record = this;
  for (;;)
  {
    CString const parent = record->GetParent();
    if (parent.IsEmpty())
      break;
    CGuiType* next = FindParent(registry, parent);
    if (next == nullptr)
    {
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
          << "Layout record \"" << m_Name << "\": no parent record \"" << parent << "\"." << std::endl;
      break;
    }
    if (next == this || std::find(chain.begin(), chain.end(), next) != chain.end())
    {
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
          << "Layout record \"" << m_Name << "\": the parents of \"" << record->GetName()
          << "\" lead back in a circle at \"" << parent << "\"." << std::endl;
      break;
    }
    chain.push_back(next);
    record = next;
  }
  return chain;
}
