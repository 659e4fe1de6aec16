/*
 * Runs a peace negotiation in two windows: the first shows the war score and an estimate of the
 * enemy, the second edits the terms. SetTarget starts empty terms and Show opens the first window;
 * Demand or Offer then sets the direction and opens the second on its provinces tab. Rows, cash
 * buttons and check boxes change the shared m_Terms, from which Update rewrites the texts and
 * RebuildMapWidget colours and frames the map. Sending, white peace and annexation go through
 * Post, which queues a command on the session and closes the view. The war is looked up afresh
 * when needed, so its end is noticed by the next Update.
 */
#include "game/screens/peaceview.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/foundation/color.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/screens/peaceterms.h"
#include "game/state/gamestate.h"
#include "game/worldmap/mapwidget.h"

namespace
{
// The tab buttons in the order of their tabs, with their captions.
struct STab
{
  char const* button;
  char const* caption;
};
// The index of an entry is passed to BuildListBox as the tab number, so reordering the entries
// without the TAB_ constants would fill the list with the wrong kind of row.
constexpr STab TAB_BUTTONS[CPeaceView::TABS] = {{"secede_provinces", "PROVINCES"},
                                                {"give_up_cores", "GIVE_UP_CORES"},
                                                {"cancel_vassals", "CANCEL_VASSALS"},
                                                {"release_nations", "RELEASE_NATIONS"}};
// The boxes that SetUpCheckBoxes clears and Offer disables as a group; Demand decides on them one
// by one.
char const* const CHECK_BOXES[] = {"force_vassal_checkbox", "force_religion_checkbox", "force_union_checkbox"};
CString const SCOPE("peace_view");
// The map's origin until the terms first frame an area.
constexpr int MAP_ORIGIN_X = 900, MAP_ORIGIN_Y = 700;

CGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

CCountryTag Player()
{
  return State().GetPlayer();
}

// Null for a tag that is no country, so callers test the result before using it.
CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() ? State().GetCountry(tag) : nullptr;
}

CString Localised(CText const& text)
{
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

// Returns the unresolved text, so that a caller can set variables such as NATION before Localised
// turns it into a string.
CText Text(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key));
}

CString Localised(char const* key)
{
  return Localised(Text(key));
}

// A null window gives a null button. This and the helpers below let the view run with a window or
// widget missing: the step concerned is then skipped.
TButton* Button(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetButton(CString(name)) : nullptr;
}

CCheckBox* Box(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetCheckbox(CString(name)) : nullptr;
}

// Without a caption the button keeps the text it has, as the reset and cash buttons do.
void Attach(CFixedWindow* window, char const* name, CButtonObserver* glue, char const* caption = nullptr)
{
  if (TButton* button = Button(window, name))
  {
    button->Attach(glue);
    if (caption != nullptr)
      button->SetText(Localised(caption), button->GetFont());
  }
}

void Detach(CFixedWindow* window, char const* name, CButtonObserver* glue)
{
  if (TButton* button = Button(window, name))
    button->Detach(glue);
}

void Enable(TButton* button, bool enabled)
{
  if (button != nullptr)
    enabled ? button->Enable() : button->Disable();
}

void Enable(CCheckBox* box, bool enabled)
{
  if (box != nullptr)
    enabled ? box->Enable() : box->Dissable();
}

void Write(CFixedWindow* window, char const* name, CString const& text)
{
  if (CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr)
    box->ChangeString(text);
}

void WriteText(CFixedWindow* window, char const* name, CString const& text)
{
  if (CTextBox* box = window != nullptr ? window->GetTextBox(CString(name)) : nullptr)
    box->ChangeString(text);
}

void SetShield(CFixedWindow* window, char const* name, CCountryTag const& tag)
{
  if (CQRIcon* icon = window != nullptr ? window->GetIcon(CString(name)) : nullptr)
    icon->SetCustomValue(tag.GetIndex());
}

void HideIcon(CFixedWindow* window, char const* name)
{
  if (CQRIcon* icon = window != nullptr ? window->GetIcon(CString(name)) : nullptr)
    icon->Hide();
}

// A country leads its side when it comes first among the attackers or the defenders.
bool Leads(CWar const& war, CCountryTag const& tag)
{
  return (!war.GetAttackers().IsEmpty() && war.GetAttackers().GetHeadData() == tag) ||
         (!war.GetDefenders().IsEmpty() && war.GetDefenders().GetHeadData() == tag);
}

unsigned int D3dColour(float red, float green, float blue)
{
  return CColor(red, green, blue, 1.0f).GetD3dColor();
}
} // namespace

CPeaceView::CPeaceView(CInGameIdler* idler)
  : m_ResetGlue(*this, &CPeaceView::Reset, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_TabGlue(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CPeaceView::TabChange, nullptr, nullptr),
    m_SendGlue(*this, &CPeaceView::SendOffer, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_CancelGlue(*this, &CPeaceView::CancelOffer, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_IncCashGlue(*this, &CPeaceView::IncCash, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_DecCashGlue(*this, &CPeaceView::DecCash, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_DemandGlue(*this, &CPeaceView::Demand, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_OfferGlue(*this, &CPeaceView::Offer, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_WhitePeaceGlue(*this, &CPeaceView::WhitePeace, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr),
    m_AnnexGlue(*this, &CPeaceView::Annex, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_pIdler(idler), m_3dGlue(*this, &CPeaceView::ProcessInput)
{
  // Without an idler there is no interface to build from, so the glues are the only thing set up.
  if (idler == nullptr)
    return;
  CQRVGui& gui = idler->GetGui();
  m_pPeaceWindow = gui.CreateFixedWindow(CString("peace_window"), idler->GetSet());
  for (STab const& tab : TAB_BUTTONS)
    Attach(m_pPeaceWindow, tab.button, &m_TabGlue, tab.caption);
  Attach(m_pPeaceWindow, "send", &m_SendGlue, "SEND_OFFER");
  Attach(m_pPeaceWindow, "cancel", &m_CancelGlue, "CANCEL_OFFER");
  Attach(m_pPeaceWindow, "reset_button", &m_ResetGlue);
  Attach(m_pPeaceWindow, "inccash", &m_IncCashGlue);
  Attach(m_pPeaceWindow, "deccash", &m_DecCashGlue);
  if (m_pPeaceWindow != nullptr)
  {
    m_pPeaceWindow->SetScope(SCOPE);
    if (C3dGuiObject* view = m_pPeaceWindow->Get3dObject(CString("peace_gfx_view")))
    {
      view->Attach(&m_3dGlue);
      // The area calls back through the plain base, of which this view is one.
      view->GetArea()->SetCallback(this, static_cast<C3dGuiObject::Area::Callback>(&CPeaceView::RenderMapWidget));
    }
  }
  m_pPrePeaceWindow = gui.CreateFixedWindow(CString("pre_peace_window"), idler->GetSet());
  Attach(m_pPrePeaceWindow, "annex_button", &m_AnnexGlue, "ANNEX_NATION");
  Attach(m_pPrePeaceWindow, "demand_button", &m_DemandGlue, "DEMAND_PEACE");
  Attach(m_pPrePeaceWindow, "whitepeace_button", &m_WhitePeaceGlue, "OFFER_WP");
  Attach(m_pPrePeaceWindow, "offer_button", &m_OfferGlue, "OFFER_PEACE");
  // Shares m_CancelGlue with the terms window's "cancel", so both buttons close the whole view;
  // the destructor detaches it from both windows.
  Attach(m_pPrePeaceWindow, "cancel_button", &m_CancelGlue, "BACK");

  // The widget stands where the hidden icon marks, the window placed first.
  int& x = m_nMapX;
  int& y = m_nMapY;
  if (m_pPeaceWindow != nullptr)
  {
    m_pPeaceWindow->GetOrigo()->UpdateAbsoluteMatrix();
    if (CQRIcon* start = m_pPeaceWindow->GetIcon(CString("mapwidget_start")))
    {
      // The icon's position is added to the window's place on screen: a window at (100, 50) with
      // the icon at (20, 30) puts the map at (120, 80).
      CVector2<short> const window = m_pPeaceWindow->GetPositionAtScreen(), at = start->GetPosition();
      x = window.x + at.x;
      y = window.y + at.y;
      start->Hide();
    }
  }
  CMap const* map = CMap::_pMap;
  // Indexed by province id, one colour per id. Without a map the table is empty and the colouring
  // loop in RebuildMapWidget does nothing.
  m_Colours.SetSize(map != nullptr ? map->GetMaxNumberOfProvinces() : 0, 0u);
  if (CGraphics* graphics = idler->GetGraphics())
    m_pMapWidget = new CMapWidget(*graphics, x, y, MAP_WIDTH, MAP_HEIGHT, MAP_ORIGIN_X, MAP_ORIGIN_Y, m_Colours);
  Hide();
}

CPeaceView::~CPeaceView()
{
  // The rows go with the window, before the widget and the glues they call.
  if (m_pPeaceWindow != nullptr)
  {
    // Deleting a row runs its destructor, which looks up its check box to detach from it, so the
    // rows must go while their window is still alive.
    if (CStandardlistbox* list = m_pPeaceWindow->GetListbox(CString("peace_list")))
      list->DeleteAndRemoveAll();
    for (STab const& tab : TAB_BUTTONS)
      Detach(m_pPeaceWindow, tab.button, &m_TabGlue);
    Detach(m_pPeaceWindow, "send", &m_SendGlue);
    Detach(m_pPeaceWindow, "cancel", &m_CancelGlue);
    Detach(m_pPeaceWindow, "reset_button", &m_ResetGlue);
    Detach(m_pPeaceWindow, "inccash", &m_IncCashGlue);
    Detach(m_pPeaceWindow, "deccash", &m_DecCashGlue);
    if (C3dGuiObject* view = m_pPeaceWindow->Get3dObject(CString("peace_gfx_view")))
    {
      view->Detach(&m_3dGlue);
      // The area holds a plain pointer to this view, so it is cleared before the view is gone.
      view->GetArea()->SetCallback(nullptr, nullptr);
    }
    m_pPeaceWindow->KillWindow();
  }
  if (m_pPrePeaceWindow != nullptr)
  {
    Detach(m_pPrePeaceWindow, "annex_button", &m_AnnexGlue);
    Detach(m_pPrePeaceWindow, "demand_button", &m_DemandGlue);
    Detach(m_pPrePeaceWindow, "whitepeace_button", &m_WhitePeaceGlue);
    Detach(m_pPrePeaceWindow, "offer_button", &m_OfferGlue);
    Detach(m_pPrePeaceWindow, "cancel_button", &m_CancelGlue);
    m_pPrePeaceWindow->KillWindow();
  }
  delete m_pMapWidget;
}

// Null when the player or the target is no country, when they have no relation, or when the
// relation holds no war. Callers treat these cases alike.
CWar* CPeaceView::War() const
{
  CCountry* player = CountryOf(Player());
  CDiplomacyStatus const* status = player != nullptr && m_Target.IsCountry() ? player->GetRelation(m_Target) : nullptr;
  return status != nullptr ? status->GetWar() : nullptr;
}

// ---- the stages

void CPeaceView::SetTarget(CCountryTag const& target)
{
  // Starts a negotiation afresh without showing anything. The boxes are cleared along with the
  // terms because Update copies their state into the terms; a tick left over would bring its
  // demand back.
  m_Target = target;
  m_Terms = CPeaceOffer();
  SetUpCheckBoxes();
}

void CPeaceView::SetUpCheckBoxes()
{
  for (char const* name : CHECK_BOXES)
    if (CCheckBox* box = Box(m_pPeaceWindow, name))
      box->SetUpWithoutNotify();
}

CPeaceView::SEstimate CPeaceView::Estimate(int score, bool mayAnnex, int capacity)
{
  // Annexation needs both a score of at least 100 and the right to annex. A score of 100 without
  // that right goes on to the bands below.
  if (score > 99 && mayAnnex)
    return {"PO_PD_100", false};
  int banded = score;
  bool notBroken = false;
  // An enemy whose armies still stand gives half of what the score would say.
  if (score > 0 && capacity > 99)
  {
    // Only a positive score is halved, so a losing player's estimate is not softened. With a score
    // of 80 and a capacity of 100 the band is chosen by 40, giving PO_PD_40 and the extra
    // sentence; with a capacity of 99 it is chosen by 80, giving PO_PD_70.
    notBroken = true;
    banded = score / 2;
  }
  // The bands are tested from the top down, so the first match is the highest. A score of 15
  // halved to 7 misses 10 and lands in PO_PD_NEG_5; this first key remains for scores below -99.
  char const* key = "PO_PD_NEG_100";
  if (banded >= 70)
    key = "PO_PD_70";
  else if (banded >= 40)
    key = "PO_PD_40";
  else if (banded >= 10)
    key = "PO_PD_10";
  else if (banded >= -5)
    key = "PO_PD_NEG_5";
  else if (banded >= -25)
    key = "PO_PD_NEG_25";
  else if (banded >= -60)
    key = "PO_PD_NEG_60";
  else if (banded >= -99)
    key = "PO_PD_NEG_99";
  return {key, notBroken};
}

void CPeaceView::Show()
{
  m_bShown = true;
  // Keeps the map of an earlier negotiation from being drawn; RebuildMapWidget sets it again once
  // the terms window has its colours.
  m_bMapReady = false;
  if (m_pPrePeaceWindow != nullptr)
  {
    m_pPrePeaceWindow->Show();
    m_pPrePeaceWindow->MoveToFront();
  }
  CCountryTag const player = Player();
  // The shields go on both windows now, as Demand and Offer do not set them.
  for (CFixedWindow* window : {m_pPrePeaceWindow, m_pPeaceWindow})
  {
    SetShield(window, "player_shield", player);
    SetShield(window, "opponent_shield", m_Target);
  }
  if (m_pIdler != nullptr)
    m_pIdler->Trace("peace %s shown", m_Target.GetTag());
  CWar* war = War();
  CCountry* country = CountryOf(player);
  CCountry* target = CountryOf(m_Target);
  // Without a war and both countries there is nothing to estimate; the window stays open with its
  // texts untouched until Update closes the view.
  if (war == nullptr || country == nullptr || target == nullptr)
    return;
  int const score = war->GetWarScore(player, m_Target);
  bool const mayAnnex = score > 99 && country->CanAnnexFromWar(m_Target);
  // The capacity is not calculated when annexation is possible, because Estimate then returns
  // before reading it.
  SEstimate const estimate = Estimate(score, mayAnnex, mayAnnex ? 0 : target->CalcCapacityForWar());
  CText text = Text(estimate.key);
  if (mayAnnex)
  {
    // NATION and ENEMY both name the target. The variables are set only for PO_PD_100, the key
    // chosen exactly when mayAnnex holds.
    text.Set(CString("NATION"), target->GetName());
    text.Set(CString("ENEMY"), target->GetName());
    CReligion const* religion = target->GetReligion();
    text.Set(CString("RELIGION"), religion != nullptr ? religion->GetName() : CString());
  }
  CString desc = Localised(text);
  if (estimate.notBroken)
    desc += Localised("NOT_BROKEN");
  desc += "\n\n";
  // One sentence for each party, on whether it leads its side; Demand uses the same test for the
  // union box.
  desc += Localised(Leads(*war, player) ? "PO_WELEAD" : "PO_WENOTLEAD");
  desc += Localised(Leads(*war, m_Target) ? "PO_THEYLEAD" : "PO_THEYNOTLEAD");
  WriteText(m_pPrePeaceWindow, "desc", desc);
  Write(m_pPrePeaceWindow, "warscore", CString(score) + "%");
}

void CPeaceView::Hide()
{
  // The terms and the target are kept; SetTarget is what empties them.
  m_bShown = false;
  if (m_pPeaceWindow != nullptr)
    m_pPeaceWindow->Hide();
  if (m_pPrePeaceWindow != nullptr)
    m_pPrePeaceWindow->Hide();
}

void CPeaceView::Offer()
{
  // Remembered apart from the terms, because Reset replaces the terms and must then know which
  // mode to enter again.
  m_bDemand = false;
  if (m_pPeaceWindow != nullptr)
  {
    m_pPeaceWindow->Show();
    m_pPeaceWindow->MoveToFront();
  }
  HideIcon(m_pPeaceWindow, "mapwidget_start");
  if (m_pPrePeaceWindow != nullptr)
    m_pPrePeaceWindow->Hide();
  // Set before TabChange below, which builds the list and the map from these terms.
  m_Terms.SetIsDemanding(false);
  // None of these three demands can be ticked while offering.
  for (char const* name : CHECK_BOXES)
    Enable(Box(m_pPeaceWindow, name), false);
  Write(m_pPeaceWindow, "force_union_label", CString());
  if (m_pIdler != nullptr)
    m_pIdler->Trace("peace offer");
  TabChange(Button(m_pPeaceWindow, TAB_BUTTONS[TAB_PROVINCES].button));
}

void CPeaceView::Demand()
{
  m_bDemand = true;
  if (m_pPeaceWindow != nullptr)
  {
    m_pPeaceWindow->Show();
    m_pPeaceWindow->MoveToFront();
  }
  HideIcon(m_pPeaceWindow, "mapwidget_start");
  if (m_pPrePeaceWindow != nullptr)
    m_pPrePeaceWindow->Hide();
  m_Terms.SetIsDemanding(true);
  // Vassalage and conversion start enabled; the test of religion further down may disable
  // conversion again, so it has to come after this.
  Enable(Box(m_pPeaceWindow, "force_vassal_checkbox"), true);
  Enable(Box(m_pPeaceWindow, "force_religion_checkbox"), true);
  CCountryTag const player = Player();
  if (CWar* war = War())
  {
    if (war->IsSuccessionWar())
    {
      CText label = Text("PEACE_FORCE_UNION");
      CCountryTag const heir = war->GetSuccessionTarget();
      CCountry const* country = CountryOf(heir);
      // Falls back on the tag's own name when no country is found for it.
      label.Set(CString("NATION"), country != nullptr ? country->GetName() : heir.GetName());
      Write(m_pPeaceWindow, "force_union_label", Localised(label));
      // A union can be forced only in a war of succession, and only when the player and the target
      // both lead their sides. If the player is a mere ally of the leader, the label still names
      // the country but the box stays disabled.
      Enable(Box(m_pPeaceWindow, "force_union_checkbox"), Leads(*war, player) && Leads(*war, m_Target));
    }
    else
    {
      Write(m_pPeaceWindow, "force_union_label", CString());
      Enable(Box(m_pPeaceWindow, "force_union_checkbox"), false);
    }
  }
  // Conversion only to a faith the target's may turn to, and never for a religious government.
  CCountry const* country = CountryOf(player);
  CCountry const* target = CountryOf(m_Target);
  CReligion* ours = country != nullptr ? country->GetReligion() : nullptr;
  CReligion const* theirs = target != nullptr ? target->GetReligion() : nullptr;
  bool convertible = false;
  // A target without a government counts as not religious, so it can be converted.
  if (ours != nullptr && theirs != nullptr && ours != theirs && theirs->GetConversionList().Contains(ours))
    convertible = target->GetGovernment() == nullptr || !target->GetGovernment()->IsReligious();
  if (!convertible)
    Enable(Box(m_pPeaceWindow, "force_religion_checkbox"), false);
  if (m_pIdler != nullptr)
    m_pIdler->Trace("peace demand");
  // Starting on the provinces tab also ends in RebuildMapWidget, which sets the givers that the
  // release rows read when their tab is opened later.
  TabChange(Button(m_pPeaceWindow, TAB_BUTTONS[TAB_PROVINCES].button));
}

void CPeaceView::Reset()
{
  // The fresh terms have lost their direction and the boxes may need enabling anew, so the mode is
  // entered again in full, back on the provinces tab.
  SetTarget(m_Target);
  m_bDemand ? Demand() : Offer();
}

// ---- tabs and lists

void CPeaceView::TabChange(CGuiObject* tab)
{
  // A null tab, as when the layout lacks the button, keeps the earlier selection and rebuilds its
  // list.
  if (tab != nullptr)
    m_pSelectedTab = tab;
  // The buttons are first enabled together and then the chosen one is disabled, which marks the
  // open tab and keeps it from being clicked again.
  for (STab const& button : TAB_BUTTONS)
    Enable(Button(m_pPeaceWindow, button.button), true);
  if (m_pSelectedTab != nullptr)
  {
    if (auto* button = dynamic_cast<TButton*>(m_pSelectedTab))
      button->Disable();
    // The tab number is found by comparing widgets, so it does not depend on the button's caption.
    for (int i = 0; i < TABS; ++i)
      if (static_cast<CGuiObject*>(Button(m_pPeaceWindow, TAB_BUTTONS[i].button)) == m_pSelectedTab)
        BuildListBox(i);
  }
  RebuildMapWidget();
}

void CPeaceView::BuildListBox(int tab)
{
  CStandardlistbox* list = m_pPeaceWindow != nullptr ? m_pPeaceWindow->GetListbox(CString("peace_list")) : nullptr;
  if (list == nullptr || m_pIdler == nullptr)
    return;
  // The old rows are deleted here, whichever tab made them. Nothing chosen is lost: the choices
  // live in m_Terms, and new rows take their ticks from there.
  list->DeleteAndRemoveAll();
  CCountryTag const player = Player();
  CInGameIdler& idler = *m_pIdler;
  if (tab == TAB_PROVINCES || tab == TAB_CORES)
  {
    CList<CProvince*> provinces;
    tab == TAB_PROVINCES ? m_Terms.BuildEligibleProvinces(player, m_Target, provinces)
                         : m_Terms.BuildEligibleCores(player, m_Target, provinces);
    // The list takes the new rows and deletes them in DeleteAndRemoveAll. The cast gives both arms
    // of the choice the common base type the conditional needs.
    for (CProvince* province : provinces)
      list->Add(tab == TAB_PROVINCES ? static_cast<CStandardlistboxItem*>(new CSecedeProvinceItem(idler, province, this))
                                     : new CRenounceCoreItem(idler, province, this),
                true);
  }
  else if (tab == TAB_VASSALS || tab == TAB_NATIONS)
  {
    CCountryList countries;
    tab == TAB_VASSALS ? m_Terms.BuildEligibleVassals(player, m_Target, countries)
                       : m_Terms.BuildEligibleNations(player, m_Target, countries);
    for (CCountryTag const& country : countries)
      list->Add(tab == TAB_VASSALS ? static_cast<CStandardlistboxItem*>(new CCancelVassalItem(idler, country, this))
                                   : new CReleaseCountryItem(idler, country, this),
                true);
  }
  // Set again after the rows are added, as the constructor's call came while the list had none.
  m_pPeaceWindow->SetScope(SCOPE);
}

// ---- the frame

void CPeaceView::Update()
{
  CWar* war = War();
  // The war can end while the view is open, for instance through another peace. Nothing after this
  // point may run without it, since the score is read from the war.
  if (war == nullptr)
  {
    if (m_pIdler != nullptr)
      m_pIdler->HidePeace();
    return;
  }
  CCountryTag const player = Player();
  // The sides are set before DetermineBetter, and DetermineBetter runs before IsBetter is read for
  // the extra sentence.
  m_Terms.SetGiversAndTakers(player, m_Target);
  m_Terms.DetermineBetter(player, m_Target);
  CString const extra = m_Terms.IsBetter() ? Localised("PEACEBETTER_US") : CString();
  // The target pays when the player demands, the player pays when he offers.
  CCountryTag const payer = m_Terms.IsDemanding() ? m_Target : player;
  CCountry const* paying = CountryOf(payer);
  bool const covered = paying == nullptr || !(paying->GetTreasury() < CFixedPoint(m_Terms.GetGold() - GOLD_STEP));
  Enable(Button(m_pPeaceWindow, "inccash"), covered);
  CCountryTag const receiver = m_bDemand ? player : m_Target;
  WriteText(m_pPeaceWindow, "desc", m_Terms.CreateDescription(receiver, payer) + extra);
  Write(m_pPeaceWindow, "cash", CString(m_Terms.GetGold()));
  Write(m_pPeaceWindow, "offer_score", CString(m_Terms.GetPeaceScore()));
  Write(m_pPeaceWindow, "warscore", CString(war->GetWarScore(player, m_Target)) + "%");
  CCountry* country = CountryOf(player);
  // Checked at each Update because the right to annex can come or go while the first window is
  // open.
  Enable(Button(m_pPrePeaceWindow, "annex_button"), country != nullptr && country->CanAnnexFromWar(m_Target));
  auto down = [this](char const* name) {
    CCheckBox const* box = Box(m_pPeaceWindow, name);
    return box != nullptr && box->IsDown();
  };
  // The three boxes have no glue here: their state is polled and written into the terms at each
  // Update. An absent box counts as not ticked.
  m_Terms.SetBecomeVassal(down("force_vassal_checkbox"));
  m_Terms.SetForceReligiousConversion(down("force_religion_checkbox"));
  m_Terms.SetUnion(down("force_union_checkbox"));
  // Terms that amount to a white peace cannot be sent from this window; the first window has its
  // own button for that.
  Enable(Button(m_pPeaceWindow, "send"), !m_Terms.IsWhitePeace());
}

CToolTip CPeaceView::GetToolTip(CGuiObject* element) const
{
  CToolTip tooltip;
  // Matched by name, so the score box of either window gets the same explanation. Without a war,
  // or for another widget, the tooltip is empty.
  if (element == nullptr || element->GetName().GetStdString() != "warscore")
    return tooltip;
  if (CWar* war = War())
    tooltip.m_Instant = war->GetWarScoreDesc(Player(), m_Target);
  return tooltip;
}

// ---- posting

void CPeaceView::Post(CPeaceOffer const& terms)
{
  // The action exists only to make the command and is freed when this method ends. It carries the
  // terms as they stand now and the current game date.
  auto request = std::make_unique<CRequestPeaceAction>(Player(), m_Target, terms, State().GetDate());
  CSession* session = m_pIdler != nullptr ? m_pIdler->GetSession() : nullptr;
  if (session != nullptr)
    session->Post(request->CreateCommand(), false);
  // The view closes even when there was no session to post to.
  if (m_pIdler != nullptr)
    m_pIdler->HidePeace();
}

void CPeaceView::SendOffer() { Post(m_Terms); }

// Posts the terms untouched. The button stands on the first window, before Demand or Offer, so
// they are still the empty ones SetTarget made.
void CPeaceView::WhitePeace() { Post(m_Terms); }

void CPeaceView::Annex()
{
  // Annexation is a demand, and its button is pressed before Demand could set the direction, so
  // both flags are set here.
  m_Terms.SetIsDemanding(true);
  m_Terms.SetIsAnnex(true);
  Post(m_Terms);
}

void CPeaceView::CancelOffer()
{
  if (m_pIdler != nullptr)
    m_pIdler->HidePeace();
}

// Changes only the terms; the "cash" box and the description follow at the next Update.
void CPeaceView::IncCash() { m_Terms.SetGold(m_Terms.GetGold() + GOLD_STEP); }

void CPeaceView::DecCash() { m_Terms.SetGold(m_Terms.GetGold() - GOLD_STEP); }

// ---- the map

unsigned int CPeaceView::ProvinceColour(CProvince& province, CPeaceOffer const& terms)
{
  // The order of the tests matters: sea is coloured whoever owns it, and the takers are asked
  // before the givers. Ownership decides, not occupation. A giver's province turns from dark red
  // to bright green when it is ticked, while the takers' own land is a darker green.
  if (!province.IsLand())
    return D3dColour(0.0f, 0.5f, 1.0f);
  if (terms.GetTakers().Contains(province.GetOwner()))
    return D3dColour(0.0f, 0.7f, 0.0f);
  if (terms.GetGivers().Contains(province.GetOwner()))
    return terms.ContainsProvince(&province) ? D3dColour(0.0f, 1.0f, 0.0f) : D3dColour(0.8f, 0.0f, 0.0f);
  return D3dColour(0.7f, 0.7f, 0.7f);
}

CPeaceView::SArea CPeaceView::TermsArea(CPeaceOffer const& terms)
{
  SArea area;
  // The right and bottom edges are kept apart until the end, since the area stores a width and
  // height that are known only after the last province.
  int right = 0, bottom = 0;
  for (CCountryList const* list : {&terms.GetTakers(), &terms.GetGivers()})
    for (CCountryTag const& tag : *list)
    {
      CCountry* country = CountryOf(tag);
      // A capital id of 0 or less means there is none; such a country adds nothing to the frame.
      CProvince const* capital = country != nullptr && country->GetCapital() > 0 ? State().GetProvince(country->GetCapital())
                                                                                : nullptr;
      if (capital == nullptr || capital->GetContinent() == nullptr)
        continue;
      for (int id : country->GetOwnedProvinces())
      {
        CProvince const* province = State().GetProvince(id);
        CProvinceTemplate const* shape = province != nullptr ? province->GetTemplate() : nullptr;
        // Only land on the capital's continent counts, so that a distant colony does not stretch
        // the frame across the map.
        if (shape == nullptr || !province->IsLand() || province->GetContinent() != capital->GetContinent())
          continue;
        CPoint<int> const& topLeft = shape->GetBoundingBoxTopLeft();
        CPoint<int> const& bottomRight = shape->GetBoundingBoxBottomRight();
        // The first province sets the edges outright. Starting from the zeros instead would pin
        // the left and top edges to 0.
        if (!area.found)
        {
          area = SArea{topLeft.x, topLeft.y, 0, 0, true};
          right = bottomRight.x;
          bottom = bottomRight.y;
          continue;
        }
        area.left = std::min(area.left, topLeft.x);
        area.top = std::min(area.top, topLeft.y);
        right = std::max(right, bottomRight.x);
        bottom = std::max(bottom, bottomRight.y);
      }
    }
  if (area.found)
  {
    // Boxes (100, 200)-(150, 260) and (120, 180)-(200, 240) join to left 100, top 180, right 200,
    // bottom 260, so the width is 100 and the height 80.
    area.width = right - area.left;
    area.height = bottom - area.top;
  }
  return area;
}

void CPeaceView::RebuildMapWidget()
{
  // The sides come first: both the colours and the frame are worked out from the givers and
  // takers.
  m_Terms.SetGiversAndTakers(Player(), m_Target);
  // Starts at province 1, so entry 0 keeps its initial value, as do ids without a province.
  for (int i = 1; i < m_Colours.GetSize(); ++i)
    if (CProvince* province = State().GetProvince(i))
      m_Colours[i] = ProvinceColour(*province, m_Terms);
  SArea area = TermsArea(m_Terms);
  // Without a province to frame, the whole map is shown.
  if (!area.found)
  {
    CMap const* map = CMap::_pMap;
    area = SArea{0, 0, map != nullptr ? map->GetWidth() : 0, map != nullptr ? map->GetHeight() : 0, false};
  }
  // The widget is given the lower edge as its y: a top of 180 and a height of 80 give 260.
  int const bottom = area.top + area.height;
  if (m_pMapWidget != nullptr)
  {
    m_pMapWidget->SetZoom(1.0f);
    m_pMapWidget->SetCoord(area.left, bottom);
    m_pMapWidget->SetCoord(area.left, bottom, area.width, area.height);
    // The table was changed in place above; the widget is handed it again to show the new colours.
    m_pMapWidget->SetColors(m_Colours);
  }
  m_bMapReady = true;
  if (m_pIdler != nullptr && m_pIdler->WritesPositions())
  {
    std::printf("peace map %d %d %d %d\n", m_nMapX, m_nMapY, MAP_WIDTH, MAP_HEIGHT);
    // Flushed at once, so that a program reading the output gets the position without waiting for
    // the buffer to fill.
    std::fflush(stdout);
  }
}

void CPeaceView::RenderMapWidget(Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
                                 Windows::IDirect3DTexture9*)
{
  // The area may call this before the terms window has been built, so nothing is drawn until
  // RebuildMapWidget has run since the last Show. The parameters are unused, as the widget got its
  // graphics and position when it was made.
  if (m_bMapReady && m_pMapWidget != nullptr)
    m_pMapWidget->Render();
}
