#pragma once
// The peace window with one enemy of the player, in two stages. The first ("pre_peace_window")
// shows both shields, the war score, how the enemy will take a proposal and who leads each
// side, and offers demand, offer, white peace, annex and back. The negotiation
// ("peace_window") composes terms on four tabbed lists of rows (peaceterms.h), money in steps
// of 25 and three forced conditions, shows their description and price, and draws a small map
// of both sides coloured by the terms. Send posts the terms as a peace request and closes the
// window; so does the end of the war. The terms are held here by value; the enemy answers.

#include "engine/foundation/array.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/gui3dobject.h"
#include "game/country/countrytag.h"
#include "game/diplomacy/peaceoffer.h"
#include "game/state/tooltip.h"

class CFixedWindow;
class CGuiObject;
class CInGameIdler;
class CMapWidget;
class CProvince;
class CWar;

class CPeaceView : public CCallBackRenderInterface
{
public:
  enum PeaceTab
  {
    TAB_PROVINCES,
    TAB_CORES,
    TAB_VASSALS,
    TAB_NATIONS,
    TABS
  };
  static constexpr int MAP_WIDTH = 375, MAP_HEIGHT = 301;
  static constexpr int GOLD_STEP = 25;

  // Both windows of the idler's interface, hidden, and the map widget at "mapwidget_start".
  explicit CPeaceView(CInGameIdler* idler);
  ~CPeaceView() override;
  CPeaceView(CPeaceView const&) = delete;
  CPeaceView& operator=(CPeaceView const&) = delete;

  // The enemy; the terms start afresh, the forced conditions unticked.
  void SetTarget(CCountryTag const& target);
  CCountryTag const& GetTarget() const { return m_Target; }
  // The first stage.
  void Show();
  void Hide();
  bool IsShow() const { return m_bShown; }
  bool IsShown() const { return m_bShown; }
  // Once a frame while shown: the texts, numbers and buttons follow the terms; without the
  // war the view closes.
  void Update();
  // "warscore" tells the score of the player's war with the target; nothing else has a tooltip.
  CToolTip GetToolTip(CGuiObject* element) const;

  // The buttons.
  void Demand();
  void Offer();
  void Reset();
  void TabChange(CGuiObject* tab);
  void SendOffer();
  void WhitePeace();
  void Annex();
  void CancelOffer();
  void IncCash();
  void DecCash();

  // The rows of a tab, built anew; the terms stay.
  void BuildListBox(int tab);
  // The province colours and the area shown, from the terms.
  void RebuildMapWidget();
  // The area's drawing: the map once it was coloured since Show.
  void RenderMapWidget(Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
                       Windows::IDirect3DTexture9*);
  // The map does not react to the mouse.
  void ProcessInput(CInputEvent&, CMouse*) {}

  CPeaceOffer& AccessTerms() { return m_Terms; }
  CPeaceOffer const& GetTerms() const { return m_Terms; }
  bool IsDemandMode() const { return m_bDemand; }
  bool IsMapReady() const { return m_bMapReady; }
  CFixedWindow* GetPrePeaceWindow() const { return m_pPrePeaceWindow; }
  CFixedWindow* GetPeaceWindow() const { return m_pPeaceWindow; }
  CMapWidget* GetMapWidget() const { return m_pMapWidget; }
  CArray<unsigned int> const& GetColours() const { return m_Colours; }

  // The estimate's key, and whether "NOT_BROKEN" follows, for the player's war score, whether
  // the player may annex the target and the target's capacity for war (0 .. 100).
  struct SEstimate
  {
    char const* key;
    bool notBroken;
  };
  static SEstimate Estimate(int score, bool mayAnnex, int capacity);
  // The colour of a province under the terms (takers tested before givers).
  static unsigned int ProvinceColour(CProvince& province, CPeaceOffer const& terms);
  // The map area of the takers' and givers' land on their capitals' continents; `found` is
  // false when no province qualifies.
  struct SArea
  {
    int left = 0, top = 0, width = 0, height = 0;
    bool found = false;
  };
  static SArea TermsArea(CPeaceOffer const& terms);

private:
  CWar* War() const;
  void Post(CPeaceOffer const& terms);
  void SetUpCheckBoxes();

  CCountryTag m_Target;
  CFixedWindow* m_pPrePeaceWindow = nullptr;  // the interface's; killed by the destructor
  CFixedWindow* m_pPeaceWindow = nullptr;     // the interface's; killed by the destructor
  bool m_bShown = false;
  bool m_bMapReady = false;
  CPeaceOffer m_Terms;
  CButtonObserverGlue<CPeaceView> m_ResetGlue;
  CGuiObject* m_pSelectedTab = nullptr;
  CButtonObserverGlue<CPeaceView> m_TabGlue;
  bool m_bDemand = false;
  CButtonObserverGlue<CPeaceView> m_SendGlue, m_CancelGlue, m_IncCashGlue, m_DecCashGlue, m_DemandGlue, m_OfferGlue,
    m_WhitePeaceGlue, m_AnnexGlue;
  CInGameIdler* m_pIdler;
  CMapWidget* m_pMapWidget = nullptr;  // owned
  int m_nMapX = 0, m_nMapY = 0;        // the widget's top-left corner on the screen
  CArray<unsigned int> m_Colours;
  C3dObjectObserverGlue<CPeaceView> m_3dGlue;
};
