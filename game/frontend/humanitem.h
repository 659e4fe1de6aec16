#pragma once
// A row of the setup page's player list: a player's name (and country), the country's shield
// and, on the hosting machine for every other player, a kick and a ban button. A click on the
// shield centres the map on the country's capital.

#include <memory>

#include "engine/gui/standardlistbox.h"
#include "game/state/human.h"

class CFrontEnd;
class TButton;
template <class T>
class CButtonObserverGlue;

class CHumanItem : public CStandardlistboxItem
{
public:
  // type: "multiplayer_entry" or "multiplayer_entry_server" (with kick and ban).
  CHumanItem(CGui& gui, CGraphicsSet& set, CHuman const& human, CString const& type, CFrontEnd* frontEnd);
  ~CHumanItem() override;

  void ShieldClicked();
  CHuman& GetHuman() { return m_Human; }
  CHuman const& GetHuman() const { return m_Human; }
  // The row's widget of that name (none without it).
  TButton* GetRowButton(char const* name) const;
  void SetName(CString const& text);
  CString GetShownName() const;

private:
  CHuman m_Human;
  CFrontEnd* m_pFrontEnd;
  std::unique_ptr<CButtonObserverGlue<CHumanItem>> m_pShieldGlue;
};
