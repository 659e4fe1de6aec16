#pragma once
// One icon of the request row: the window "diplomessageicon_entry_window" whose button
// "diplomessageicon_button" shows the kind as its picture frame and whose text "flag" shows
// the sender's flag, and the reply dialog it holds hidden until clicked. From the 25th to the
// 30th day after its arrival the placed icon dims for a tenth of a second every half second;
// on the 31st it stands still, and on the 32nd it declines the request itself.

#include "engine/gui/buttonobserver.h"
#include "game/country/countrytag.h"
#include "game/state/qrvdate.h"

class CDiplomacyDialog;
class CDiplomessageHandler;
class CFixedWindow;
class CGuiObject;
class TButton;

class CDiploIcon
{
public:
  // Hides the dialog; the icon window is made hidden, its arrival today.
  CDiploIcon(CDiplomacyDialog* dialog, int index, CDiplomessageHandler const& handler, CCountryTag& sender);
  // Kills the icon window and deletes the dialog it still holds.
  ~CDiploIcon();
  CDiploIcon(CDiploIcon const&) = delete;
  CDiploIcon& operator=(CDiploIcon const&) = delete;

  // One frame, t seconds after the handler's start; false once the icon is to go.
  bool Update(double t);
  // A left click: the dialog opens in front and the idler takes it over.
  void IconClicked();
  // A right click: the request is declined and its dialog never shows.
  void IconRightClicked(CGuiObject*);

  CFixedWindow* GetWindow() const { return m_pWindow; }
  TButton* GetButton() const { return m_pButton; }
  CGuiObject* GetFlag() const { return m_pFlag; }
  CDiplomacyDialog* GetDialog() const { return m_pDialog; }
  int GetIndex() const { return m_nIndex; }
  CCountryTag const& GetSender() const { return m_Sender; }
  CQRVDate const& GetExpiryDate() const { return m_Expiry; }
  bool IsPlaced() const { return m_bPlaced; }
  void SetPlaced(bool placed) { m_bPlaced = placed; }

private:
  CFixedWindow* m_pWindow = nullptr;  // the interface's; killed with the icon
  TButton* m_pButton = nullptr;
  CGuiObject* m_pFlag = nullptr;
  CDiplomacyDialog* m_pDialog;  // owned until handed to the idler
  int m_nIndex;
  CCountryTag m_Sender;
  CDiplomessageHandler const& m_Handler;
  CQRVDate m_Arrival;
  CQRVDate m_Blink;
  CQRVDate m_Expiry;
  CButtonObserverGlue<CDiploIcon> m_ClickGlue;
  CButtonObserverGlue<CDiploIcon> m_RightClickGlue;
  bool m_bDone = false;
  bool m_bPlaced = false;
};
