// War names: the text of a key filled with the leaders' adjectives, made unique among all
// current and previous wars by an ordinal in front ("2ND ", "11TH ", "21ST ").
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "game/diplomacy/war.h"
#include "game/rules/ruletext.h"
#include "game/state/gamestate.h"

CString CWar::GetOrderText(int n)
{
  if (n <= 1)
    return CString();
  char const* suffix = "TH";
  if (n < 11 || n > 13)
  {
    switch (n % 10)
    {
    case 1: suffix = "ST"; break;
    case 2: suffix = "ND"; break;
    case 3: suffix = "RD"; break;
    default: break;
    }
  }
  return CString(n) + GetRuleText(suffix) + " ";
}

void CWar::GenerateName(bool succession, bool revolution, bool casusBelli)
{
  if (m_Attackers.IsEmpty() || m_Defenders.IsEmpty())
    return;
  char const* key = succession   ? "SUCCESSION_WAR_NAME"
                    : revolution ? "REVOLUTION_WAR_NAME"
                    : !casusBelli ? "AGRESSION_WAR_NAME"
                                  : "NORMAL_WAR_NAME";
  CCountryTag target;
  if (succession && m_Attackers.GetSize() > 1)
    target = *m_Attackers.GetIteratorAt(1);
  CGameState const& state = CCurrentGameState::AccessInstance();
  STextFormatCondition const& condition = CSettings::AccessInstance()->GetTextFormatCondition();
  // Without an ORDER in the text every candidate is the same: after one try per existing war
  // the name is taken as it is.
  int const last = state.GetCurrentWars().GetSize() + state.GetPreviousWars().GetSize() + 1;
  for (int n = 1;; ++n)
  {
    CText text = CCreateText(__FILE__, __LINE__)(key);
    text.Set("FIRST", m_Attackers.GetHeadData().GetAdjective());
    text.Set("SECOND", m_Defenders.GetHeadData().GetAdjective());
    text.Set("TARGET", target.GetAdjective());
    text.Set("ORDER", GetOrderText(n));
    CString const name = text.GetString(condition);
    if (n >= last || !state.DoesWarNameExist(name))
    {
      m_Name = name;
      return;
    }
  }
}
