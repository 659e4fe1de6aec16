#pragma once
// The row of icons of the diplomatic requests waiting for the player's answer, in its window
// above the message log. Each request's reply dialog waits hidden behind an icon (the kind's
// picture and the sender's flag), left to right in arrival order; once the row is full the
// later icons stay hidden until earlier ones leave. A left click opens the dialog, a right
// click declines the request, and an icon left alone declines it once its month has passed.
// The handler owns its icons; each icon owns its dialog until a click hands it to the idler.

#include <vector>

#include "game/country/countrytag.h"
#include "game/state/tooltip.h"

class CDiploIcon;
class CDiplomacyDialog;
class CDiplomaticAction;
class CGuiObject;
class CQRVWindowIdler;
class TWindow;

class CDiplomessageHandler
{
public:
  // The idler whose interface makes the icons, the row window (shown, not owned) and the
  // idler clock's time now.
  CDiplomessageHandler(CQRVWindowIdler& idler, TWindow* window, double startTime);
  // The icons go, and with them the dialogs they still hold.
  ~CDiplomessageHandler();
  CDiplomessageHandler(CDiplomessageHandler const&) = delete;
  CDiplomessageHandler& operator=(CDiplomessageHandler const&) = delete;

  // A request reaches this machine's player: its reply dialog joins the row when the local
  // human is the primary local player of the country; otherwise nothing is made.
  void Offer(CDiplomaticAction const& request, int index, CCountryTag const& sender);
  // An icon of the dialog index (EDiplomacyDialogIndex) from the sender; the row takes the
  // dialog over. Answers whether the notification sound was started.
  bool AddMessage(CDiplomacyDialog* dialog, int index, CCountryTag& sender);
  // One frame at the idler clock's time: every icon's step, then the finished ones go.
  void Update(double now);
  // Places the icons anew from the left, "diplomessageicon_offset" apart.
  void RearrangIcons();
  // The request's kind, its sender and the day it lapses, for a widget of an icon in the row.
  CToolTip GetTooltip(CGuiObject* object) const;

  std::vector<CDiploIcon*> const& GetIcons() const { return m_Icons; }
  size_t GetCount() const { return m_Icons.size(); }
  CQRVWindowIdler& GetIdler() const { return m_Idler; }
  TWindow* GetWindow() const { return m_pWindow; }

private:
  CQRVWindowIdler& m_Idler;
  TWindow* m_pWindow;
  std::vector<CDiploIcon*> m_Icons;  // owned, in arrival order
  double m_fStartTime;
};
