#pragma once
// The pop-up of one game message, on the layout of its type's popup kind: the default pop-up
// (header, up to six lines, two shields), the land or naval battle result, or the new colony
// with its name box. The dialog owns a copy of the message, which carries the sender's action
// and finds the sender again by id (CFunctionMessage), so a pop-up never calls a freed owner.
// The action's answer keeps the pop-up open (true) or closes it (false). A right click on the
// pop-up opens the type's settings window; closing a new-colony pop-up commits the name in its
// box when the province has an owner.

#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/textbuffer.h"
#include "game/screens/qrvdialog.h"

class CFixedWindow;
class CGuiObject;
class CMessage;
class CProvince;
class CQRVIdler;

class CMessageDialog : public CQRVDialog
{
public:
  // The pop-up of the message (owned from now on) on the layout, filled by its popup kind.
  // The caller hands it to the idler's updateables.
  CMessageDialog(CQRVIdler* idler, CMessage* message, CString const& layout);
  ~CMessageDialog() override;

  void OnAccept() override { CQRVDialog::OnAccept(); }
  // The decline button runs the action instead when the type offers a choice and the sender
  // gave an action.
  void OnDecline() override;
  bool IsValid() override { return true; }

  // The action with the second-button flag false (first) or true (second).
  void OnMessageAction();
  void OnSecondMessageAction();
  // Opens the settings window of the message's type near the pointer.
  void OnSettingChange(CGuiObject* clicked);
  // Posts the name in "Title" for the new colony's province when it has an owner and the name
  // is acceptable.
  void ProvinceNameChanged();

  CMessage const& GetMessage() const { return *m_pMessage; }
  // The new colony's province (the colony pop-up only); null when none.
  CProvince* GetProvince() const;

  // Where the settings window goes for a pointer: 150 pixels above it, pulled back inside the
  // right and bottom edges.
  static CPoint<int> SettingsCorner(CPoint<int> pointer, CPoint<int> screen, CVector2<short> window);
  // A pop-up's nudged corner kept whole on the screen (never above or left of it).
  static CPoint<int> OnScreenCorner(CPoint<int> corner, CPoint<int> screen, CVector2<short> window);

private:
  using ButtonGlue = CButtonObserverGlue<CMessageDialog>;

  void SetupDefaultMessage();
  void SetupEndOfCombatMessage(bool naval);
  void SetupNewColonyMessage();
  // The steps the default and battle pop-ups share.
  void BindSettings(bool buttons);
  void PlaceButtonRow(int height);
  void SetButtonRoles();
  void Place();
  void Stack();
  void AddFlags(char const* name, int left);
  void Close() { CQRVDialog::OnDecline(); }
  void RunAction(bool second);
  void Attach(TButton* button, ButtonGlue* glue);
  CPoint<int> Position(char const* name) const;
  CPoint<int> ScreenSize() const;

  std::unique_ptr<CMessage> m_pMessage;
  ButtonGlue m_ActionGlue;
  ButtonGlue m_SecondActionGlue;
  ButtonGlue m_CloseGlue;
  ButtonGlue m_SettingsGlue;
  CTextBufferObserverGlue<CMessageDialog> m_NameGlue;
  std::vector<std::pair<TButton*, ButtonGlue*>> m_Attached;
  CTextBuffer* m_pNameBuffer = nullptr;  // the window's "Title" box
  int m_nProvince = 0;                   // the colony's province id; 0: none
  bool m_bDeclineRunsAction = false;
};
