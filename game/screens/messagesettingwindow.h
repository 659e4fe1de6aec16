#pragma once
// The switches of one message type in a small window: log line, pop-up, map text and pause,
// one check box each (ticked = on). "ok_button" writes the boxes into the shared type, so every
// later message of the type follows them at once, and saves all types to the player's file;
// "cancel_button" changes nothing. Either closes the window: its next Update answers false and
// the owner deletes it, which kills the window. The idle and option switches are not shown.

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/buttonobserver.h"
#include "game/screens/qrvdialog.h"

class CCheckBox;
class CMessageType;
class CQRVIdler;

class CMessageSettingWindow : public CQRVDialog
{
public:
  // The window of the layout (both openers pass "MessageSettingWindow") over the type's
  // switches, in front.
  CMessageSettingWindow(CQRVIdler* idler, CString const& layout, CMessageType const* type);
  ~CMessageSettingWindow() override;

  void OnOk();
  void OnCancel();
  // Top-left corner on the screen.
  using CQRVDialog::MoveTo;
  void MoveTo(CPoint<int> position);
  CFixedWindow* GetWindow() const { return CQRVDialog::GetWindow(); }
  CVector2<short> GetSize() const;
  bool IsClosed() const { return IsAnswered(); }

private:
  CCheckBox* Box(char const* name) const;

  CMessageType* m_pType;  // the registry's
  TButton* m_pOk = nullptr;
  TButton* m_pCancel = nullptr;
  CButtonObserverGlue<CMessageSettingWindow> m_OkGlue;
  CButtonObserverGlue<CMessageSettingWindow> m_CancelGlue;
};
