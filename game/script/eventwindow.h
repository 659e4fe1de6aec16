#pragma once
// The event window's model: a fired event shown to the country's player, with its scope (an
// outermost scope of its own), the texts rendered for that scope and the deadline four months
// after it opened. Choosing an option makes the select_event_option order for it; an update
// past the deadline makes the order for option 0. Either closes the window. The idler owns its
// windows (game/state/qrvidler.h) and posts what they give.

#include "game/script/eventscope.h"
#include "game/state/qrvdate.h"

class CCommand;
class CEvent;

class CEventWindow
{
public:
  CEventWindow(CEvent* event, CEventScope const& scope, CQRVDate const& opened);
  CEventWindow(CEventWindow const&) = delete;
  CEventWindow& operator=(CEventWindow const&) = delete;

  CEvent* GetEvent() const { return m_pEvent; }
  CEventScope const& GetScope() const { return m_Scope; }
  CQRVDate const& GetDeadline() const { return m_Deadline; }
  bool IsClosed() const { return m_bClosed; }

  CString GetTitle() const;
  CString GetDescription() const;
  int GetOptionCount() const;
  CString GetOptionText(int option) const;
  // The description of the option's effects, the scope's generator reset first.
  CString GetOptionTooltip(int option) const;

  // The order for the option (null outside the options or once closed); closes the window.
  CCommand* Choose(int option);
  // The order for option 0 once the date is past the deadline (closing the window); else null.
  CCommand* Update(CQRVDate const& today);

private:
  CEvent* m_pEvent;  // the manager's; not owned
  CEventScope m_Scope;
  CQRVDate m_Deadline;
  bool m_bClosed = false;
};
