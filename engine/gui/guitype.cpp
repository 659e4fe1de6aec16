#include "engine/gui/guitype.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"

void CGuiType::ReadMember(CReader& reader, int token)
{
  if (token == KW_name)
    reader.Read(m_Name);
  else
    reader.SkipToken();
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
    CGuiType* next = registry.Get(parent);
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
