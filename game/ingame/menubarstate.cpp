// The running game's menu bar after each frame: the papacy and empire buttons work only where
// the player may use them, and the shields of the countries the player is at war with (the
// leader of each war) stand above the bar, a click on one opening its war's overview.
#include <algorithm>
#include <memory>

#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/standardlistbox.h"
#include "game/country/country.h"
#include "game/country/empire.h"
#include "game/diplomacy/war.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"

namespace
{
// The rows' place, against the screen's lower right corner: a row is 44 high, and the list
// rises with up to four of them.
constexpr int LIST_X = -110, LIST_Y = -164, ROW_HEIGHT = 44, MAX_RAISE = 3;

void Enable(TButton* button, bool enabled)
{
  if (button == nullptr)
    return;
  if (enabled)
    button->Enable();
  else
    button->Disable();
}

// The enemy leads the attackers or the defenders of its war with the player.
bool LeadsWarWith(CCurrentGameState const& state, CCountryTag const& enemy, CCountryTag const& player)
{
  for (CWar const* war : state.GetCurrentWars())
  {
    if (war == nullptr)
      continue;
    bool const playerIn = war->GetAttackers().Contains(player) || war->GetDefenders().Contains(player);
    bool const enemyIn = war->GetAttackers().Contains(enemy) || war->GetDefenders().Contains(enemy);
    if (!playerIn || !enemyIn)
      continue;
    return (!war->GetAttackers().IsEmpty() && war->GetAttackers().GetHeadData() == enemy) ||
           (!war->GetDefenders().IsEmpty() && war->GetDefenders().GetHeadData() == enemy);
  }
  return false;
}
} // namespace

void CInGameIdler::MaintainMenuBar()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const player = state.GetPlayer();
  CCountry* own = player.IsCountry() ? player.GetCountry() : nullptr;
  if (m_pMenuBar != nullptr && own != nullptr)
  {
    CReligion const* religion = own->GetReligion();
    Enable(m_pMenuBar->GetButton(CString("vatican_button")), religion != nullptr && religion->CanPlayWithPapacy());
    CEmpire const& empire = state.GetEmpire();
    CCountry const* emperor = empire.GetEmperor().IsCountry() ? empire.GetEmperor().GetCountry() : nullptr;
    CProvince const* seat = emperor != nullptr ? state.GetProvince(emperor->GetCapital()) : nullptr;
    Enable(m_pMenuBar->GetButton(CString("hre_button")),
           seat != nullptr && seat->IsDiscoveredBy(player) && !empire.GetElectors().IsEmpty());
  }
  int const wars = own != nullptr ? own->GetCurrentAtWarWith().GetSize() : 0;
  if (wars != m_nWarCount)
    RebuildWarShields(own);
  m_nWarCount = wars;
}

void CInGameIdler::RebuildWarShields(CCountry* own)
{
  CStandardlistbox* list = m_pMenuBar != nullptr ? m_pMenuBar->GetListbox(CString("WarOverviewButtonList")) : nullptr;
  if (list == nullptr)
    return;
  list->DeleteAndRemoveAll();
  if (m_pWarShieldGlue == nullptr)
    m_pWarShieldGlue = std::make_unique<CButtonObserverGlue<CInGameIdler>>(
        *this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CInGameIdler::WarOverviewButton, nullptr, nullptr);
  CCurrentGameState const& state = CCurrentGameState::AccessInstance();
  int rows = 0;
  if (own != nullptr)
    for (CCountryTag const& enemy : own->GetCurrentAtWarWith())
    {
      if (!LeadsWarWith(state, enemy, own->GetTag()))
        continue;
      auto* row = new CStandardlistboxItem(GetGui(), m_Set, CString("waroverview_shieldItem"));
      if (CFixedWindow* window = row->GetWindow())
      {
        if (CQRIcon* icon = window->GetIcon(CString("waroverview_icon")))
          icon->SetCustomValue(enemy.GetIndex());
        if (TButton* button = window->GetButton(CString("button_war_overview_item")))
        {
          button->Attach(m_pWarShieldGlue.get());
          button->SetScope(CString("waroverview_") + CString(enemy.GetIndex()));
        }
      }
      list->Add(row, true);
      ++rows;
    }
  if (rows > 0)
    list->MoveTo(CVector2<short>(static_cast<short>(LIST_X),
                                 static_cast<short>(LIST_Y - ROW_HEIGHT * std::min(rows - 1, MAX_RAISE))));
  // The rows take their places and show with the list.
  list->Show();
}
