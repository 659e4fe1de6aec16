#pragma once
// The row of icons of the diplomatic requests waiting for the player's answer, in their window
// above the message log. Until its icons exist it keeps the requests it is given in order.

#include <vector>

#include "game/country/countrytag.h"
#include "game/state/tooltip.h"

class CGuiObject;
class CDiplomacyDialog;
class TWindow;

class CDiplomessageHandler
{
public:
  CDiplomessageHandler(TWindow* window, double startTime) : m_pWindow(window), m_fStartTime(startTime) {}

  // One frame at the idler clock's time.
  void Update(double) {}
  // A request of the dialog index from the sender.
  void AddMessage(CDiplomacyDialog* dialog, int index, CCountryTag& sender)
  {
    m_Requests.push_back({dialog, index, sender});
  }
  size_t GetCount() const { return m_Requests.size(); }
  // The tooltip of one of its icons; nothing until it has icons.
  CToolTip GetTooltip(CGuiObject*) const { return CToolTip(); }

private:
  struct SRequest
  {
    CDiplomacyDialog* dialog;
    int index;
    CCountryTag sender;
  };
  TWindow* m_pWindow;
  double m_fStartTime;
  std::vector<SRequest> m_Requests;
};
