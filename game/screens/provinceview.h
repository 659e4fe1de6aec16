#pragma once
// The province panel "provincepanel": the selected province's name, its town beside the page
// (the player's own provinces), and one page at a time, the overview first. What it shows
// depends on the owner: own provinces get the pages that build and recruit, unowned land and
// the player's colonies the colony window, foreign provinces the diplomacy panel. The panel
// reads the game directly and changes it only by posting orders: a discover order for a
// foreign owner's unknown capital, and the centre-of-trade orders after a confirmation.

#include <array>
#include <memory>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/gui3dobject.h"
#include "game/country/countrytag.h"
#include "game/state/tooltip.h"
#include "game/worldmap/cityview.h"

class CBuilding;
class CColonyView;
class CDiplomacyView;
class CFixedWindow;
class CGraphics;
class CGui;
class CGraphicsSet;
class CGuiObject;
class CInGameIdler;
class CLight;
class CProvince;
class CQRVIdler;
class CSpyView;
class CSubProvinceView;
class TButton;

// Who a province belongs to, as the panel and its pages tell them apart.
enum class EProvinceKind
{
  OWN,       // the player's, not a colony
  COLONY,    // the player's colony
  UNOWNED,   // nobody's (no owner, or "XXX")
  FOREIGN
};
EProvinceKind KindOf(CProvince const& province, CCountryTag const& player);
char const* KindName(EProvinceKind kind);
// The text without its colour switches (the byte 0xA7 and the letter after it).
CString WithoutColours(CString const& text);

class CProvinceView : public CCallBackRenderInterface, public CCityViewHost
{
public:
  static constexpr int PAGE_COUNT = 8;  // 6 and 7 stay empty

  CProvinceView(CInGameIdler* idler, CCityView* cityView);
  ~CProvinceView() override;
  CProvinceView(CProvinceView const&) = delete;
  CProvinceView& operator=(CProvinceView const&) = delete;

  bool IsShown() const { return m_bShown; }
  void Show();
  // The close button's action: deselects everything, which closes the panel.
  void Hide();
  // Closes the panel and what hangs beside it; page and province are kept.
  void PreformHide();
  void Update(float time);
  void ChangeProvince(CProvince* province);
  CProvince* GetProvince() const { return m_pProvince; }
  void ResetView();
  void ResetCityView() override;
  void TraceCity(std::string const& line) override;
  void PrintCityPosition(std::string const& line) override;
  void UpdateMoveCapitalButton();

  // Page switches.
  void ShowCotView();
  void ShowBuildBuildingsView();
  void ShowBuildArmyView();
  void ShowBuildMercView();
  void ShowBuildNavyView();
  void ShowSendSpies();
  void Back();
  // The centre-of-trade buttons of the overview: a confirmation first.
  void CreateCot();
  void DestroyCot();

  int GetCurrentPage() const { return m_nCurrentPage; }
  CSubProvinceView* GetPage(int index) const;
  CProvince* GetReturnProvince() const { return m_pReturnProvince; }
  CDiplomacyView* GetDiplomacyView() const { return m_pDiplomacyView.get(); }
  CSpyView* GetSpyView() const { return m_pSpyView.get(); }
  CColonyView* GetColonyView() const { return m_pColonyView.get(); }
  CLight* GetWorkingLight() const { return m_pLights[3]; }

  // The hovered building's tooltip: its name, then its full description.
  CToolTip GetToolTip() const;
  // The tooltip of a widget of the panel: the capital's mark and button, the diplomacy, colony
  // and spy panels by their scopes, the current page for any other.
  CToolTip GetToolTip(CGuiObject* widget) const;
  // A building of the town is under the mouse.
  bool IsMouseOver() const { return m_pHoveredBuilding != nullptr; }
  // The main window's corner on the screen, and the width of its background.
  CVector2<short> GetMainWindowPosition() const;
  int GetMainWindowPositionSize() const;
  CFixedWindow* GetWindow() const { return m_pWindow; }
  CInGameIdler* GetIdler() const { return m_pIdler; }
  CQRVIdler* GetOwner() const;
  // The town view the graphics made for the game (not owned); null without one.
  CCityView* GetCityView() const { return m_pCityView; }

  // A text box of the panel or a page takes the text; a new text is traced.
  void SetText(CFixedWindow* window, char const* box, CString const& text) const;
  void Trace(char const* format, ...) const;

  // What the town calls back.
  bool IsClickale(CString const& name) const override;
  void SetMouseOver(CString const& name) override;
  void ResetMouseOver() override;
  // The building window for a clicked building; every sub-window hidden first.
  void BuildingClicked(CString const& name) override;
  CString const& GetHoveredName() const { return m_HoveredName; }
  void Render() override;

private:
  void ProcessInput(CInputEvent& event, CMouse* mouse);
  void RefreshCity(CProvince& province);
  void SwitchPage(int page);
  void ShowCotButtons(bool byOwner);
  void HideCotButtons();
  void HideInfoButtons();
  TButton* InfoButton(char const* name) const;
  CCountryTag Player() const;
  CToolTip MoveCapitalTip() const;

  C3dObjectObserverGlue<CProvinceView> m_InputGlue;
  CCityView* m_pCityView;
  CFixedWindow* m_pWindow = nullptr;  // the interface's
  CInGameIdler* m_pIdler;
  CProvince* m_pProvince = nullptr;
  CProvince* m_pReturnProvince = nullptr;
  CGraphics* m_pGraphics = nullptr;
  CGui* m_pGui = nullptr;
  CGraphicsSet* m_pSet = nullptr;
  CBuilding* m_pHoveredBuilding = nullptr;
  CString m_HoveredName;
  std::array<std::unique_ptr<CButtonObserverGlue<CProvinceView>>, 9> m_Glue;
  int m_nCurrentPage = 0;
  int m_nShownCapital = -1;  // the player's capital when the capital mark was last set
  std::array<std::unique_ptr<CSubProvinceView>, PAGE_COUNT> m_Pages;
  bool m_bShown = false;
  std::unique_ptr<CDiplomacyView> m_pDiplomacyView;
  std::unique_ptr<CColonyView> m_pColonyView;
  CFixedWindow* m_pColonyWindow = nullptr;  // killed with the panel's window
  std::unique_ptr<CSpyView> m_pSpyView;
  std::array<CLight*, 4> m_pLights{};  // CityLight0, 1, 2 and the working light
};
