#pragma once
// A dialog of the game screen: a window of a dialog layout whose "Title" and "Description" text
// boxes the dialog fills, whose "LeftShield" and "RightShield" show two countries, and whose
// "AgreeButton" and "DeclineButton" answer it. It is a short-lived object of the idler:
// visible from its construction, updated once a frame, and deleted by the idler once it has
// been answered (or no longer holds, IsValid). It answers once: a click after the answer, even
// in the same frame, reaches neither OnAccept nor OnDecline. Deleting it closes its window.

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/buttonobserver.h"
#include "game/ingame/updateable.h"
#include "game/screens/qrvdialoggui.h"

class CCountryTag;
class CQRVIdler;
class CQRVWindowIdler;
class TButton;

class CQRVDialog : public CUpdateable
{
public:
  // A window of the idler's interface from the dialog layout; without a window idler or a
  // layout of that name the dialog has no window, its window calls do nothing, and its first
  // update ends it unanswered.
  CQRVDialog(CQRVIdler* idler, CString const& layout);
  ~CQRVDialog() override;
  CQRVDialog(CQRVDialog const&) = delete;
  CQRVDialog& operator=(CQRVDialog const&) = delete;

  // True until the dialog is answered or stops holding.
  bool Update() override;
  virtual void OnAccept() { m_bAnswered = true; }
  virtual void OnDecline() { m_bAnswered = true; }
  // Whether what the dialog asks about still holds; a plain notice always does.
  virtual bool IsValid() { return true; }
  virtual void MoveTo(CVector2<short> position);
  virtual void MoveToFront();
  virtual void MoveToBack();
  virtual CVector2<short> GetPosition();
  virtual void Show();
  virtual void Hide();
  virtual void SetTitle(CString const& text);
  virtual void SetDescription(CString const& text);
  // The countries the dialog's shields show (a layout without the shield logs it once).
  void SetLeftCountry(CCountryTag const& country);
  void SetRightCountry(CCountryTag const& country);

  TButton* GetAgreeButton() const { return m_pAgree; }
  CQRVDialogGui* GetWindow() const { return m_pWindow; }
  bool IsAnswered() const { return m_bAnswered; }

protected:
  CQRVIdler* GetIdler() const { return m_pIdler; }

private:
  // The buttons' glue: an answered dialog takes no further answer.
  void AgreeClicked();
  void DeclineClicked();

  CQRVIdler* m_pIdler;
  CQRVDialogGui* m_pWindow = nullptr;  // the interface's; killed with the dialog
  TButton* m_pAgree = nullptr;
  TButton* m_pDecline = nullptr;
  CButtonObserverGlue<CQRVDialog> m_AgreeGlue;
  CButtonObserverGlue<CQRVDialog> m_DeclineGlue;
  bool m_bAnswered = false;
};
