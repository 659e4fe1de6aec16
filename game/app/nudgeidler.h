#pragma once
// The map-object nudge tool: a developer's screen in place of the game. It shows the world map
// with every province discovered by one country, which also takes every land province nobody
// owns, lets the user pick a province and move the anchors of its city, unit stack, port,
// centre-of-trade marker, manufactory and name text, change three markers' height offsets, the
// name's size and the port's and the name's rotation, and writes every province's anchors back
// to the map's positions file.
//
// Escape or closing the window ends the tool; provinces edited since the last save are named
// on the way out, since their changes are lost.

#include <memory>
#include <set>
#include <vector>

#include "engine/foundation/list.h"
#include "engine/frame/frameinput.h"
#include "engine/graphics/graphicsset.h"
#include "game/country/countrytag.h"
#include "game/ingame/qrvwindowidler.h"

class CBuilding;
class CCenterOfTrade;
class CClock;
class CConsole;
class CDisplayWindow;
class CFixedWindow;
class CProvince;
class CQRVApplication;
class CQRVCamera;
class CQRVGraphicalMap;
class CQRVGraphics;
class CRadioButtonGroup;
class CSelectable;
template <class T>
class CButtonObserverGlue;
template <class T>
class CRadioButtonGroupObserverGlue;

class CNudgeIdler : public CQRVWindowIdler
{
public:
  // The anchor being edited.
  enum EKind
  {
    KIND_NONE = 0,
    KIND_CITY = 1,
    KIND_UNIT = 2,
    KIND_PORT = 3,
    KIND_TRADE = 4,
    KIND_MANUFACTORY = 5,
    KIND_TEXT = 6,
  };

  // tag: the country that discovers the world; empty or unknown: "SWE", else the first real one.
  CNudgeIdler(CQRVGraphics& graphics, CQRVGui& gui, CQRVApplication& application, CString const& tag);
  ~CNudgeIdler() override;
  CNudgeIdler(CNudgeIdler const&) = delete;
  CNudgeIdler& operator=(CNudgeIdler const&) = delete;

  void Idle() override;
  void RestoreDeviceObjects() override;
  // The tool survives a device reset like any screen: nothing of its own needs freeing.
  void FreeDeviceObjects() override {}
  void QueueInput(CInputEvent const& event) override { m_InputQueue.Append(event); }
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}

  CGraphicsSet& GetSet() override { return m_Set; }
  CGraphics* GetGraphics() override;
  CToolTip GetCurrentTooltip() override { return CToolTip(); }
  CClock* GetClock() override { return m_pClock.get(); }
  CDisplayWindow* GetDisplayWindow() override { return m_pDisplayWindow; }
  CToolTip GetInterfaceToolTip(CGuiObject*) override { return CToolTip(); }
  CSession* GetSession() override { return nullptr; }
  CCountryTag GetPlayer() const override;

  // The window's buttons.
  void NudgeUp();
  void NudgeZero();
  void NudgeDown();
  void XPlus() { Move(0.1f, 0.0f); }
  void XMinus() { Move(-0.1f, 0.0f); }
  void ZPlus() { Move(0.0f, 0.1f); }
  void ZMinus() { Move(0.0f, -0.1f); }
  void Save();
  void Rotate() { Turn(5.0f); }
  void RotateMore() { Turn(45.0f); }
  void RotateNegative() { Turn(-5.0f); }
  void RotateNegativeMore() { Turn(-45.0f); }
  // The selection check boxes' group changed (also called after a province is picked).
  void SelectionChanged();
  // A release of the left button at that window point.
  void Click(CVector2<float> const& point);

  int GetKind() const { return m_nKind; }
  CProvince* GetSelectedProvince() const;
  CCountryTag const& GetCountry() const { return m_Country; }

private:
  CQRVGraphicalMap* Map() const;
  void Render();
  void Move(float dx, float dz);
  void Turn(float degrees);
  // The province's sprites drawn again and the map's objects refreshed.
  void SetFlags();
  void Deselect();
  void ReleaseSelection();
  void ReAddUniversity();
  void ShowRotation(bool shown);
  void ShowNudgeButtons(bool shown);
  void ShowWarningForPort();
  void SetText(char const* box, CString const& text);
  void ShowButton(char const* name, bool shown);
  void WriteWindowPlaces();
  void Quit();

  CQRVGraphics& m_Graphics;
  CQRVApplication& m_Application;
  std::unique_ptr<CQRVCamera> m_pCamera;
  std::unique_ptr<CClock> m_pClock;
  std::unique_ptr<CConsole> m_pConsole;  // hidden; its lines go to the output too
  float m_fLastTime = 0.0f;
  CDisplayWindow* m_pDisplayWindow = nullptr;  // the graphics'
  CGraphicsSet m_Set;
  CList<CInputEvent> m_InputQueue;
  bool m_bLeftButtonDown = false;
  CSelectable* m_pSelection = nullptr;
  CFixedWindow* m_pWindow = nullptr;  // the interface's
  std::vector<std::unique_ptr<CButtonObserverGlue<CNudgeIdler>>> m_ButtonGlue;
  int m_nKind = KIND_NONE;
  std::unique_ptr<CRadioButtonGroup> m_pSelectionGroup;
  std::unique_ptr<CRadioButtonGroupObserverGlue<CNudgeIdler>> m_pSelectionGlue;
  CBuilding* m_pUniversity = nullptr;
  CCenterOfTrade* m_pTemporaryCenterOfTrade = nullptr;  // owned; given to the selected province
  CString m_RequestedTag;
  CCountryTag m_Country;
  std::set<int> m_UnsavedProvinces;  // edited since the last save
  bool m_bPlacesWritten = false;
};
