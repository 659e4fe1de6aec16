/*
 * Shows the curia's controller and a row of small windows, one per cardinal, each with a shield
 * and a bribe button. Showing the page rebuilds that row from the game state; updating it
 * afterwards only switches the bribe buttons on or off. Clicks and tooltips arrive with just a
 * widget, which is traced back to its cardinal by the window's place in the row, so the row and
 * the papacy's list of cardinals must run in the same order. The rules and the game state are only
 * read here, and a bribe leaves as a command posted to the session.
 */
#include "game/screens/papacyview.h"

#include <cstdio>
#include <string>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/rules/papacy.h"
#include "game/rules/staticmodifier.h"
#include "game/screens/hreview.h"
#include "game/state/gamestate.h"
#include "game/state/papacyorders.h"

namespace
{
CString const SCOPE("papacy_window");

STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

CText Text(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key));
}

// Formats with a fixed number of decimals, so 12.34 with one decimal gives "12.3". snprintf cuts
// anything longer than the buffer instead of overrunning it.
CString Fixed(float value, int decimals)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  return CString(text);
}

CPapacy const& Papacy()
{
  return CCurrentGameState::AccessInstance().GetPapacy();
}

CCountryTag Player()
{
  return CCurrentGameState::AccessInstance().GetPlayer();
}

// Reads a coordinate pair from the GUI definitions. A name that is absent or belongs to another
// kind of type gives (0, 0), which as a step would stack the cardinals' windows on one spot.
CPoint<int> LayoutPosition(CGui& gui, char const* name)
{
  auto* type = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name)));
  return type != nullptr ? type->GetPosition() : CPoint<int>(0, 0);
}

void Write(CFixedWindow* window, char const* name, CString const& text)
{
  if (CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr)
    box->ChangeString(text);
}

// Falls back to the tag's own name when the tag is no country or has no country object, so a curia
// without a controller still yields a text.
CString CountryName(CCountryTag const& tag)
{
  CCountry* country = tag.IsCountry() ? tag.GetCountry() : nullptr;
  return country != nullptr ? country->GetName() : tag.GetName();
}
} // namespace

// One shield glue serves the controller's shield and every cardinal's, and one bribe glue serves
// all bribe buttons; the handlers tell them apart by the widget they are passed. The page starts
// hidden, and a window that could not be created leaves a view whose methods do nothing visible.
CPapacyView::CPapacyView(CQRVWindowIdler& idler)
  : m_Idler(idler),
    m_CloseGlue(*this, &CPapacyView::Close, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_ShieldGlue(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CPapacyView::OpenDiplomacy, nullptr,
                 nullptr),
    m_BribeGlue(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CPapacyView::Bribe, nullptr, nullptr)
{
  m_pWindow = idler.GetGui().CreateFixedWindow(CString("papacy_window"), idler.GetSet());
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Hide();
  if (TButton* close = m_pWindow->GetButton(CString("close_button")))
    close->Attach(&m_CloseGlue);
  if (TButton* shield = m_pWindow->GetButton(CString("controller_shield")))
    shield->Attach(&m_ShieldGlue);
}

// The glues are members of this view, so they are detached from the buttons before the windows go
// and before the members themselves are destroyed.
CPapacyView::~CPapacyView()
{
  KillCardinals();
  if (m_pWindow == nullptr)
    return;
  if (TButton* close = m_pWindow->GetButton(CString("close_button")))
    close->Detach(&m_CloseGlue);
  if (TButton* shield = m_pWindow->GetButton(CString("controller_shield")))
    shield->Detach(&m_ShieldGlue);
  m_pWindow->KillWindow();
}

// Detaches the shared glues from each window's buttons before killing it, then empties the list so
// that no pointer to a killed window remains.
void CPapacyView::KillCardinals()
{
  for (CFixedWindow* window : m_Cardinals)
  {
    if (TButton* shield = window->GetButton(CString("cardinal_vote_shield")))
      shield->Detach(&m_ShieldGlue);
    if (TButton* bribe = window->GetButton(CString("bribe_button")))
      bribe->Detach(&m_BribeGlue);
    window->KillWindow();
  }
  m_Cardinals.clear();
}

// Gives the first x of a row whose positions lie evenly around x. With x 400, four items and a
// step of 50 it returns 400 - 0.5 * 3 * 50 = 325, and the row runs 325, 375, 425, 475. A single
// item lands on x itself.
int CPapacyView::CentredStart(int x, int count, int step)
{
  return static_cast<int>(static_cast<float>(x) - 0.5f * static_cast<float>(count - 1) * static_cast<float>(step));
}

void CPapacyView::Show()
{
  m_bShown = true;
  if (m_pWindow == nullptr)
    return;
  // Starting from an empty row lets the page be shown again while open without doubling the
  // windows, and picks up changes among the cardinals.
  KillCardinals();
  CPapacy const& papacy = Papacy();
  CCountryTag const player = Player();
  CCountryTag const controller = papacy.GetCuriaController();
  if (TButton* shield = m_pWindow->GetButton(CString("controller_shield")))
    shield->SetCustomValue(controller.GetIndex());
  CText label = Text("CURR_CURIA_CONTROLLER");
  label.Set(CString("WHO"), controller.GetName());
  Write(m_pWindow, "curia_label", label.GetString(Condition()));

  m_pWindow->Show();
  // Raised before the cardinals' windows are, so that these end up above it.
  m_pWindow->MoveToFront();
  CGui& gui = m_Idler.GetGui();
  CPoint<int> const start = LayoutPosition(gui, "cardinal_shield_position");
  CPoint<int> const step = LayoutPosition(gui, "cardinal_shield_offset");
  CVector2<short> const origin = m_pWindow->GetPosition();
  int x = CentredStart(start.x, papacy.GetCardinals().GetSize(), step.x);
  // Only x is centred; y starts at the layout's value and grows by the step's y.
  int y = start.y;
  CString const title = Text("CARDINAL_TITLE").GetString(Condition());
  for (CCardinal const* cardinal : papacy.GetCardinals())
  {
    // A window of its own per cardinal, placed against the papacy window.
    CFixedWindow* window = gui.CreateFixedWindow(CString("cardinal_window"), m_Idler.GetSet());
    // Stopping, rather than skipping one cardinal, keeps the windows matched to the first
    // cardinals of the list, which the lookups by position rely on.
    if (window == nullptr)
      break;
    window->SetName(CString(("Cardinal_" + std::to_string(m_Cardinals.size())).c_str()));
    m_Cardinals.push_back(window);
    if (TButton* shield = window->GetButton(CString("cardinal_vote_shield")))
    {
      shield->SetCustomValue(cardinal->GetController().GetIndex());
      shield->Attach(&m_ShieldGlue);
    }
    if (TButton* bribe = window->GetButton(CString("bribe_button")))
      bribe->Attach(&m_BribeGlue);
    Write(window, "cardinal_title", title);
    Write(window, "cardinal_name", cardinal->GetName());
    Write(window, "cardinal_location", cardinal->GetHome() != nullptr ? cardinal->GetHome()->GetName() : CString());
    Write(window, "cardinal_chance", CString(cardinal->GetBribeChance(player)) + "%");
    Write(window, "cardinal_cost", Fixed(cardinal->GetBribePrice(player).Get(), 1) + "\xA4");
    window->MoveTo(CVector2<short>(static_cast<short>(origin.x + x), static_cast<short>(origin.y + y)));
    window->Show();
    window->MoveToFront();
    window->SetScope(SCOPE);
    x += step.x;
    y += step.y;
  }
  m_pWindow->SetScope(SCOPE);
  // The new bribe buttons get their enabled state here.
  Update();
}

// The cardinals' windows are separate from the papacy window, so each is hidden too. They are kept
// until the next showing or the destructor.
void CPapacyView::Hide()
{
  m_bShown = false;
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
  for (CFixedWindow* window : m_Cardinals)
    window->Hide();
}

// Walks windows and cardinals in step and stops at the shorter of the two. Names, chances and
// costs are not rewritten; they date from the last showing.
void CPapacyView::Update()
{
  CCountryTag const player = Player();
  auto window = m_Cardinals.begin();
  for (CCardinal const* cardinal : Papacy().GetCardinals())
  {
    if (window == m_Cardinals.end())
      break;
    if (TButton* bribe = (*window)->GetButton(CString("bribe_button")))
      cardinal->CanBeBribedBy(player) ? bribe->Enable() : bribe->Disable();
    ++window;
  }
}

// Finds the cardinal whose window holds this widget as its button of the given name, or null when
// none does.
CCardinal const* CPapacyView::CardinalOf(CGuiObject* widget, char const* name) const
{
  // A window without such a button yields null, which a null widget would otherwise match.
  if (widget == nullptr)
    return nullptr;
  auto window = m_Cardinals.begin();
  for (CCardinal const* cardinal : Papacy().GetCardinals())
  {
    if (window == m_Cardinals.end())
      break;
    if (widget == static_cast<CGuiObject*>((*window)->GetButton(CString(name))))
      return cardinal;
    ++window;
  }
  return nullptr;
}

// Changes no state itself: it posts the order for the player. A widget that matches no cardinal,
// or a missing session, posts nothing.
void CPapacyView::Bribe(CGuiObject* button)
{
  CCardinal const* cardinal = CardinalOf(button, "bribe_button");
  CSession* session = m_Idler.GetSession();
  if (cardinal != nullptr && session != nullptr)
    session->Post(new CBribeCardinalCommand(Player(), cardinal), false);
}

// Takes the map to the capital of the country behind the clicked shield, trying the controller's
// shield first and then the cardinals'.
void CPapacyView::OpenDiplomacy(CGuiObject* shield)
{
  if (shield == nullptr)
    return;
  // A country without a capital (the null tag of a curia without controller among them)
  // selects nothing and leaves the map where it is.
  if (m_pWindow != nullptr && shield == static_cast<CGuiObject*>(m_pWindow->GetButton(CString("controller_shield"))))
    OpenCountryCapital(Papacy().GetCuriaController());
  else if (CCardinal const* cardinal = CardinalOf(shield, "cardinal_vote_shield"))
    OpenCountryCapital(cardinal->GetController());
}

// Tries the controller's shield, the cardinals' shields and the bribe buttons in turn; any other
// widget gets an empty tooltip.
CToolTip CPapacyView::GetToolTip(CGuiObject* widget) const
{
  CToolTip tooltip;
  if (widget == nullptr || m_pWindow == nullptr)
    return tooltip;
  CCountryTag const player = Player();
  if (widget == static_cast<CGuiObject*>(m_pWindow->GetButton(CString("controller_shield"))))
  {
    CText text = Text("PAPACY_CONTROLLER");
    text.Set(CString("NAME"), CountryName(Papacy().GetCuriaController()));
    tooltip.m_Instant = text.GetString(Condition());
    CStaticModifier const* benefit = CStaticModifierDataBase::HasInstance()
                                         ? CStaticModifierDataBase::AccessInstance()->GetStaticModifier("curia_controller")
                                         : nullptr;
    if (benefit != nullptr)
      tooltip.m_Delayed = Text("CURIA_BENEFIT").GetString(Condition()) + benefit->GetFullDescription();
    return tooltip;
  }
  if (CCardinal const* cardinal = CardinalOf(widget, "cardinal_vote_shield"))
  {
    CText text = Text("PAPAPCY_CARDINAL");
    text.Set(CString("WHO"), cardinal->GetController().GetName());
    tooltip.m_Instant = text.GetString(Condition());
    return tooltip;
  }
  if (CCardinal const* cardinal = CardinalOf(widget, "bribe_button"))
  {
    CText price = CCreateText(__FILE__, __LINE__)(Fixed(cardinal->GetBribePrice(player).Get(), 0));
    // The order of the tests matters: lack of funds is only reported once the cardinal is known
    // not to be the player's already.
    CText text = Text(cardinal->CanBeBribedBy(player)                           ? "BRIBE_CARDINAL"
                      : cardinal->GetController().GetIndex() == player.GetIndex() ? "CARDINAL_ALREADY_OURS"
                                                                                  : "CANT_AFFORD_BRIBE");
    text.Set(CString("CASH"), price);
    tooltip.m_Instant = text.GetString(Condition());
    CDefines const* defines = CDefines::AccessInstance();
    CText description = Text("CARDINAL_BRIBE_DESC");
    // The defines hold fractions and the text shows percentages: 0.05 would read "5.0". Without
    // defines both figures read "0.0".
    float const gain = defines != nullptr ? defines->GetValue(DIPLOMACY_BRIBE_PRESTIGE).Get() * 100.0f : 0.0f;
    float const loss = defines != nullptr ? defines->GetValue(DIPLOMACY_BRIBE_FAILED_PRESTIGE).Get() * 100.0f : 0.0f;
    description.Set(CString("GAIN"), Fixed(gain, 1));
    description.Set(CString("LOSS"), Fixed(loss, 1));
    tooltip.m_Delayed = description.GetString(Condition());
  }
  return tooltip;
}
