#pragma once
// One step of a tutorial chapter. A page read from its chapter's file either shows one
// tutorial window with its texts and steers the running game's views through the idler's
// tutorial actions (a reading page, which holds the pause), or shows a task window while the
// player plays, a hint window on demand and, once its condition holds, a third window whose
// Next ends it (an interactive page). The page reaches the game through the game state's
// graphics owner and makes its windows on the interface object with that idler's set.

#include <memory>

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/script/effect.h"
#include "game/script/trigger.h"

class CFixedWindow;
class CQRVIdler;
template <class T>
class CButtonObserverGlue;

class CTutorialPage : public CPersistent
{
public:
  static constexpr int MAX_WINDOWS = 10;
  static constexpr int MAX_TEXTS = 10;
  static constexpr int MAX_ARGS = 10;

  struct SStringPair
  {
    CString name;
    CString value;
  };
  struct SPair
  {
    int x = 0, y = 0;
    bool IsZero() const { return x == 0 && y == 0; }
  };

  // The chapter's defaults at the moment the page is read.
  CTutorialPage(CString const& window, bool exclusive, bool interactive, CCountryTag const& country);
  // Removes the windows the page still holds.
  ~CTutorialPage() override;
  CTutorialPage(CTutorialPage const&) = delete;
  CTutorialPage& operator=(CTutorialPage const&) = delete;

  void ReadMember(CReader& reader, int token) override;

  void Show();
  // One frame while the page is current: true while it goes on.
  bool Update();
  void Next();
  void Hint();
  void Hide();

  bool IsDone() const { return m_bDone; }
  bool IsInteractive() const { return m_bInteractive; }
  bool IsExclusive() const { return m_bExclusive; }
  CString const& GetTutorialWindow() const { return m_TutorialWindow; }
  SPair GetTutorialWindowPosition() const { return m_TutorialPosition; }
  SPair GetTutorialWindowSize() const { return m_TutorialSize; }
  CString const& GetText(int n) const { return m_Texts[n - 1]; }  // n from 1 to 10
  CList<CString> const& GetPanels() const { return m_Panels; }
  CList<CString> const& GetWindowsToClose() const { return m_Close; }
  int GetSelectProvince() const { return m_nSelectProvince; }
  int GetGoto() const { return m_nGoto; }
  CString const& GetMapMode() const { return m_MapMode; }
  int GetZoom() const { return m_nZoom; }
  int GetUnitsProvince() const { return m_nUnitsProvince; }
  int GetWindowCount() const { return m_nWindowCount; }
  CString const& GetWindowName(int i) const { return m_WindowNames[i]; }
  CString const& GetWindowText(int i) const { return m_WindowTexts[i]; }
  SPair GetWindowPosition(int i) const { return m_WindowPositions[i]; }
  SPair GetWindowSize(int i) const { return m_WindowSizes[i]; }
  SStringPair const& GetArgument(int i) const { return m_Args[i]; }
  CCountryTag const& GetCountry() const { return m_Country; }
  bool HasTrigger() const { return !m_Trigger.IsEmpty(); }
  CFixedWindow* GetTutorialWindowInstance() const { return m_pTutorialWindow; }
  CFixedWindow* GetOpenWindow(int i) const { return m_pOpen[i]; }

  // The idler's action for a panel name; false for a name no action has.
  static bool PanelAction(CString const& panel, CString& action, CString& argument, CString& argument2);

private:
  using Glue = CButtonObserverGlue<CTutorialPage>;

  void ReadPair(CReader& reader, SPair& pair);
  void ReadArgs(CReader& reader);
  // The entry a "text", "window_position" or "window_size" belongs to; -1 before any "window".
  int LastEntry(CReader& reader, char const* key);
  CString WindowText(int entry) const;
  void ShowInteractive();
  void ShowReading(CQRVIdler* idler);
  // The window type made hidden with the idler's set; null without a window idler.
  CFixedWindow* MakeWindow(CString const& type) const;
  void Action(char const* action, CString const& argument = CString(), CString const& argument2 = CString(),
              int number = 0) const;
  void Forget(CFixedWindow*& window);
  void Attach(CFixedWindow* window, char const* button, Glue* glue);

  CEffect m_Effect;
  CString m_TutorialWindow;
  SPair m_TutorialPosition, m_TutorialSize;
  CString m_Texts[MAX_TEXTS];
  CList<CString> m_Panels;
  CList<CString> m_Close;
  bool m_bInteractive;
  bool m_bExclusive;
  int m_nSelectProvince = -1;
  int m_nGoto = -1;
  CString m_MapMode;
  int m_nZoom = 0;
  int m_nWindowCount = 0;
  CString m_WindowNames[MAX_WINDOWS];
  CString m_WindowTexts[MAX_WINDOWS];
  SPair m_WindowPositions[MAX_WINDOWS];
  SPair m_WindowSizes[MAX_WINDOWS];
  SStringPair m_Args[MAX_ARGS];
  int m_nUnitsProvince = -1;
  CFixedWindow* m_pOpen[MAX_WINDOWS] = {};
  CCountryTag m_Country;
  CAndTrigger m_Trigger;
  bool m_bDone = false;
  // The windows the page needs could not be made: it acts on none and ends at its first update.
  bool m_bBroken = false;
  CFixedWindow* m_pTutorialWindow = nullptr;
  std::unique_ptr<Glue> m_pNextGlue, m_pHintGlue;
};
