#pragma once
// The dialog window: a fixed window of a dialog layout (`qrvdialogtype`) whose fixed children
// the dialog code fills ("Title", "Description", "AgreeButton", "DeclineButton") and whose
// shields ("LeftShield", "RightShield" and any other `shieldtype` block) show countries'
// flags. The shields hang on the window's root, so they move with it; showing, hiding, raising
// and killing the window does the same to every shield, in the layout's order, after the
// window itself (before it, for killing). Pressing the background raises the window over
// other dialogs, shields included.

#include <vector>

#include "engine/foundation/string.h"
#include "engine/foundation/ternary.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/windowtype.h"

class C2dObject;
class CCountryTag;
class CGraphics;
class CGraphicsSet;
class CGui;
class CQRIcon;
class CQRVDialogGui;

// The record of a dialog layout: every key of a window record, plus `shieldtype` blocks (icon
// records), kept among the children under their names and listed in reading order.
class CQRVDialogGuiType : public CWindowType
{
public:
  CQRVDialogGuiType(CGraphics& graphics, CGui& gui);

  // A second shield of a name the layout holds already is logged and skipped.
  void ReadMember(CReader& reader, int token) override;

  // A hidden dialog window of the record, placed against the screen.
  CQRVDialogGui* Instantiate(CGraphics& graphics, CGui& gui, CGraphicsSet& set, C2dObject* parent);
  using CWindowType::Instantiate;
  // The icon of one shield from this record's children or its parent's, placed in the
  // layout's size, in the interface's list; null (logged once per name) when neither has it.
  CQRIcon* CreateShield(CString const& name, C2dObject* parent, CGraphicsSet& set);

  // The shields the record declares, in reading order.
  std::vector<CString> const& GetShieldNames() const { return m_ShieldNames; }
  // The shields its windows show: its own, or its parent layout's when it declares none.
  std::vector<CString> ShieldNamesInForce();

  // One log line per widget a dialog asks this layout for and it lacks.
  void ReportMissing(CString const& widget);

private:
  CGraphics* m_pGraphics;
  CGui* m_pGui;
  std::vector<CString> m_ShieldNames;
  std::vector<CString> m_ReportedMissing;
};

class CQRVDialogGui : public CFixedWindow
{
public:
  CQRVDialogGui(CQRVDialogGuiType* type, CGraphics& graphics, CGui& gui, CGraphicsSet& set, C2dObject* parent);
  ~CQRVDialogGui() override;

  void Show() override;
  void Hide() override;
  void MoveToFront() const override;
  void KillWindow() override;

  // The "Title" or "Description" text box's text.
  void SetTitle(CString const& text);
  void SetDescription(CString const& text);
  // The button's caption in its own font; nothing when the layout has no such button.
  void SetAgreeButtonText(CString const& text);
  void SetDeclineButtonText(CString const& text);
  // The flag the "LeftShield" or "RightShield" shows.
  void SetLeftCountry(CCountryTag const& country);
  void SetRigthCountry(CCountryTag const& country);

  // A shield by name (any case), null when the window has none of it.
  CQRIcon* GetShield(CString const& name) { return m_Shields.Get(name); }
  std::vector<CString> const& GetShieldNames() const { return m_ShieldNames; }
  CQRVDialogGuiType* GetDialogType() const { return m_pType; }

private:
  void OnBackgroundDown() { MoveToFront(); }
  void SetText(char const* box, CString const& text);
  void SetButtonText(char const* button, CString const& text);
  void SetShieldCountry(char const* shield, CCountryTag const& country);
  template <class F>
  void ForEachShield(F f) const;

  CQRVDialogGuiType* m_pType;
  mutable CTernary<CQRIcon*> m_Shields;  // the interface's objects
  std::vector<CString> m_ShieldNames;  // layout order
  CButtonObserverGlue<CQRVDialogGui> m_RaiseGlue;
  bool m_bKilled = false;
};
