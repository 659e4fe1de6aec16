/*
 * Fills and runs a window that shows the empire: the emperor's shield, a centred row of electors
 * with their votes and relations, and a grid of member shields. CHREView::Show discards the old
 * rows, reads the current game state, creates the widgets and places them; the tooltips read the
 * state afresh when asked. Clicks on shields come through glue objects and end in
 * OpenCountryCapital, while the dismantle button posts an order to the session. The widgets belong
 * to the interface and the glues to the objects here, so a glue must be detached before it dies,
 * and only from a widget that still lives.
 */
#include "game/screens/hreview.h"

#include <cstdio>
#include <string>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/textbox.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/empire.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/map/province.h"
#include "game/rules/staticmodifier.h"
#include "game/state/gamestate.h"
#include "game/state/realmorders.h"

namespace
{
using Glue = CButtonObserverGlue<CHREView>;

CText Text(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key));
}

// Resolves the text under the current format condition from the settings. Variables have to be set
// on the text before this call, as only a plain string comes back.
CString Finish(CText text)
{
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

CString Localised(char const* key)
{
  return Finish(Text(key));
}

// A name that is missing or belongs to another kind of type gives (0, 0), so the layout goes on
// with a zero place or step instead of failing.
CPoint<int> PositionOf(CGui& gui, char const* name)
{
  if (auto* position = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name))))
    return position->GetPosition();
  return CPoint<int>(0, 0);
}

// Widgets take their place in shorts; a coordinate outside -32768 to 32767 would not survive the
// cast.
CVector2<short> At(int x, int y)
{
  return CVector2<short>(static_cast<short>(x), static_cast<short>(y));
}

// Makes the name under which a row's widget is attached: "Elector_" and 2 give "Elector_2".
CString Numbered(char const* prefix, int number)
{
  return CString((std::string(prefix) + std::to_string(number)).c_str());
}

// Null without a running game, for a tag that is no country, or where the state has none for it;
// callers test the result instead of the tag.
CCountry* CountryOf(CCountryTag const& tag)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.IsCountry() ? state->GetCountry(tag) : nullptr;
}

// Falls back to the tag's own name, so a text can still name a country that is not in the game.
CString NameOf(CCountryTag const& tag)
{
  CCountry const* country = CountryOf(tag);
  return country != nullptr ? country->GetName() : tag.GetName();
}

CCountryTag Player()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetPlayer() : CCountryTag();
}

CCountryTag Emperor()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetEmpire().GetEmperor() : CCountryTag();
}

// Only the index decides; whatever else the tags hold is not compared.
bool SameCountry(CCountryTag const& a, CCountryTag const& b)
{
  return a.GetIndex() == b.GetIndex();
}

// The player's relation value with the country; 0 without a relation.
CFixedPoint RelationWith(CCountryTag const& tag)
{
  CCountry const* player = CountryOf(Player());
  CDiplomacyStatus const* status = player != nullptr ? player->GetRelation(tag) : nullptr;
  return status != nullptr ? status->GetValue() : CFixedPoint();
}

// Two decimals, from the value's thousandths.
CString TwoDecimals(CFixedPoint value)
{
  // The sign is printed apart because the whole part alone would lose it: -500 gives 50
  // hundredths, 0 whole and 50 left, printed as "-0.50". The last digit is cut, not rounded: 12345
  // gives 1234 and "12.34".
  int const raw = value.GetRaw();
  int const hundredths = (raw < 0 ? -raw : raw) / 10;
  char text[32];
  std::snprintf(text, sizeof text, "%s%d.%02d", raw < 0 ? "-" : "", hundredths / 100, hundredths % 100);
  return CString(text);
}

// Still a widget of the interface (not yet freed): its observers may be detached.
bool Alive(CGuiObject const* widget)
{
  // The pointer may outlive its widget, so the interface is asked about it before anything is
  // called through it.
  return widget != nullptr && CGui::_pGui != nullptr && CGui::_pGui->IsValid(widget);
}

// Hides the widget first because the interface frees it only later. Null and widgets already gone
// are ignored, so callers may pass on whatever a row held.
void Kill(CGuiObject* widget)
{
  if (!Alive(widget))
    return;
  widget->Hide();
  widget->KillObject();
}
} // namespace

// ---- a shield

void OpenCountryCapital(CCountryTag const& tag)
{
  // Each step passes null on, so a missing country, capital, game state or idler all end in the
  // one test below and the click does nothing.
  CCountry* country = CountryOf(tag);
  CProvince* capital = country != nullptr ? country->GetCapitalLocation() : nullptr;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  CQRVIdler* idler = state != nullptr ? state->GetGraphicsOwner() : nullptr;
  if (capital == nullptr || idler == nullptr)
    return;
  // A capital already selected is only centred again. Otherwise the old selection goes first;
  // clearing it after Select would drop the capital too.
  if (!capital->IsSelected())
  {
    idler->DeselectAll();
    idler->Select(capital);
  }
  idler->CenterToProvince(capital);
}

// The shield may be null, as for the probe in CHREView::Show; then nothing is attached. The glue
// refers to this very object, so a member must keep its address while attached. The view therefore
// holds members through pointers, which stay put when its vector grows.
CHREMember::CHREMember(CCountryTag const& country, CButtonStandard* shield)
  : m_pShield(shield), m_Country(country),
    m_ClickGlue(*this, &CHREMember::OpenDiplomacy, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr)
{
  if (m_pShield != nullptr)
  {
    m_pShield->Attach(&m_ClickGlue);
    m_pShield->SetCustomValue(country.GetIndex());
  }
}

// A button that outlives this object would otherwise call into a dead glue. The interface may have
// freed the button earlier, hence the test.
CHREMember::~CHREMember()
{
  if (Alive(m_pShield))
    m_pShield->Detach(&m_ClickGlue);
}

void CHREMember::Show()
{
  if (Alive(m_pShield))
    m_pShield->Show();
}

void CHREMember::Hide()
{
  if (Alive(m_pShield))
    m_pShield->Hide();
}

// Owning at least one province is what counts; a country that is in the table but has no land does
// not exist here.
bool CHREMember::Exists() const
{
  CCountry* country = CountryOf(m_Country);
  return country != nullptr && !country->GetOwnedProvinces().IsEmpty();
}

// The capital alone decides: a country with provinces in the empire but its capital outside is not
// a member, nor is one without a capital.
bool CHREMember::IsEmpire() const
{
  CCountry const* country = CountryOf(m_Country);
  CProvince const* capital = country != nullptr ? country->GetCapitalLocation() : nullptr;
  return capital != nullptr && capital->IsInEmpire();
}

void CHREMember::OpenDiplomacy()
{
  OpenCountryCapital(m_Country);
}

// Two glues serve two targets: the base class ties the shield to the elector itself, this one ties
// the vote's shield to the country voted for. The relation box is null for the player's own
// country.
CHREElector::CHREElector(CCountryTag const& country, CButtonStandard* shield, CButtonStandard* voteShield,
                         CTextBox* relation)
  : CHREMember(country, shield), m_pVoteShield(voteShield), m_pRelation(relation),
    m_VoteGlue(*this, &CHREElector::OpenVoteeDiplomacy, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr)
{
  if (m_pVoteShield != nullptr)
    m_pVoteShield->Attach(&m_VoteGlue);
}

// Runs before the base destructor, which then detaches the glue of the elector's own shield.
CHREElector::~CHREElector()
{
  if (Alive(m_pVoteShield))
    m_pVoteShield->Detach(&m_VoteGlue);
}

// Leaves the relation box alone; CHREView::Show shows it afterwards and moves it to the front,
// over the vote's shield. Hide does cover all three widgets.
void CHREElector::Show()
{
  CHREMember::Show();
  if (Alive(m_pVoteShield))
    m_pVoteShield->Show();
}

void CHREElector::Hide()
{
  CHREMember::Hide();
  if (Alive(m_pVoteShield))
    m_pVoteShield->Hide();
  if (Alive(m_pRelation))
    m_pRelation->Hide();
}

void CHREElector::Update()
{
  // The vote as the country would cast it now; nothing is stored.
  CCountry const* country = CountryOf(m_Country);
  m_Votee = country != nullptr ? country->FindPreferredForEmperor() : CCountryTag();
  // The shield gets the index of the country voted for, and m_Votee keeps the tag for the click,
  // so picture and click agree until the next Update.
  if (m_pVoteShield != nullptr)
    m_pVoteShield->SetCustomValue(m_Votee.GetIndex());
  // Shows whole points only, the fraction cut off; the tooltip over the same box gives two
  // decimals.
  if (m_pRelation != nullptr)
    m_pRelation->ChangeString(CString(std::to_string(RelationWith(m_Country).GetTruncated()).c_str()));
}

// Goes to the vote found by the last Update. Without a votee CountryOf gives null and the click
// has no effect.
void CHREElector::OpenVoteeDiplomacy()
{
  OpenCountryCapital(m_Votee);
}

// ---- the window

CHREView::CHREView(CQRVWindowIdler& idler)
  : m_Idler(idler), m_CloseGlue(*this, &CHREView::Close, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr),
    m_DismantleGlue(*this, &CHREView::Dismantle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr),
    m_ShieldGlue(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CHREView::OpenDiplomacy, nullptr,
                 nullptr)
{
  m_pWindow = idler.GetGui().CreateFixedWindow(CString("hre_window"), idler.GetSet());
  // Without the window the view stays usable but empty: the other methods test the pointer before
  // they use it.
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Hide();
  if (TButton* close = m_pWindow->GetButton(CString("close_button")))
    close->Attach(&m_CloseGlue);
  if (TButton* dismantle = m_pWindow->GetButton(CString("dismantel_button")))
    dismantle->Attach(&m_DismantleGlue);
  // This glue fills another callback slot than the two above, one that hands over the clicked
  // widget, which OpenDiplomacy checks.
  if (TButton* shield = m_pWindow->GetButton(CString("emperor_shield")))
    shield->Attach(&m_ShieldGlue);
}

CHREView::~CHREView()
{
  // The widgets are the interface's; the glues go with this view.
  for (auto& member : m_Members)
    member.reset();
  for (auto& elector : m_Electors)
    elector.reset();
  // The three buttons are reached through the window, so once it has been freed there is nothing
  // left to detach from. The rows above are released first in either case.
  if (!Alive(m_pWindow))
    return;
  if (TButton* close = m_pWindow->GetButton(CString("close_button")))
    close->Detach(&m_CloseGlue);
  if (TButton* dismantle = m_pWindow->GetButton(CString("dismantel_button")))
    dismantle->Detach(&m_DismantleGlue);
  if (TButton* shield = m_pWindow->GetButton(CString("emperor_shield")))
    shield->Detach(&m_ShieldGlue);
}

// Spreads count places evenly around x and returns the first. For x 400, 7 places and a step of 60
// it is 400 - 6 * 60 / 2 = 220, and the last lands on 580. A half pixel is cut off: x 100, 4
// places and a step of 5 give 92.5, so 92.
int CHREView::CentredStart(int x, int count, int step)
{
  return static_cast<int>(static_cast<float>(x) - static_cast<float>(count - 1) * static_cast<float>(step) / 2.0f);
}

void CHREView::PlaceMember(int j, int count, int x, int y, int stepX, int stepY, int& atX, int& atY)
{
  // The start is centred for a full row once there are more members than fit in one. A shorter
  // last row uses the same start, so its shields stand under the first columns instead of being
  // centred.
  int const start = CentredStart(x, count < MEMBERS_PER_ROW ? count : MEMBERS_PER_ROW, stepX);
  int const row = count > MEMBERS_PER_ROW ? j / MEMBERS_PER_ROW : 0;
  int const column = j - row * MEMBERS_PER_ROW;
  // A new row starts the x step lower, on top of the y steps of the members before it.
  atX = start + column * stepX;
  // With a step of (40, 0) every member of row 2 stands at y + 80. A y step other than 0 counts
  // per member, not per row, so it also slants each row.
  atY = y + j * stepY + row * stepX;
}

void CHREView::DiscardRows()
{
  // The glues leave their buttons before the rows go; the widgets are freed by the interface
  // after the pass that killed them.
  for (auto& member : m_Members)
  {
    // The widget pointers are copied out first, since the row that holds them is gone after reset.
    CButtonStandard* shield = member->GetShield();
    member.reset();
    Kill(shield);
  }
  m_Members.clear();
  for (auto& elector : m_Electors)
  {
    CButtonStandard* shield = elector->GetShield();
    CButtonStandard* vote = elector->GetVoteShield();
    CTextBox* relation = elector->GetRelation();
    elector.reset();
    Kill(shield);
    Kill(vote);
    Kill(relation);
  }
  m_Electors.clear();
}

void CHREView::Show()
{
  // Rows are rebuilt on each call, so calling this on an open window refreshes it. Hiding comes
  // first, while the old rows still exist.
  Hide();
  DiscardRows();
  if (m_pWindow == nullptr)
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CEmpire const& empire = state.GetEmpire();
  CCountryTag const player = state.GetPlayer();
  CGui& gui = m_Idler.GetGui();

  // The electors with land, the others logged and left out.
  for (CCountryTag const& tag : empire.GetElectors())
  {
    CCountry* country = CountryOf(tag);
    if (country == nullptr || country->GetOwnedProvinces().IsEmpty())
    {
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
          << "Elector " << tag.GetName() << " does not exists." << std::endl;
      continue;
    }
    CButtonStandard* shield = gui.CreateButtonStandard(CString("elector_shield"));
    CButtonStandard* vote = gui.CreateButtonStandard(CString("elector_vote_shield"));
    // The player has no relation with itself, so its own elector gets no box; the null is carried
    // along and tested wherever the box is used.
    CTextBox* relation = SameCountry(tag, player) ? nullptr : gui.CreateTextBox(CString("relation"));
    m_Electors.push_back(std::make_unique<CHREElector>(tag, shield, vote, relation));
  }
  // The princes: countries with land whose capital is in the empire, in the table's order.
  for (int index = 0; index < state.GetMaxNumberOfCountries(); ++index)
  {
    CCountry const* country = state.GetCountryAt(index);
    if (country == nullptr || !country->GetTag().IsCountry())
      continue;
    // A member without a shield attaches nothing and serves only to ask the two conditions, so no
    // button is created for a country that fails them. Electors are not excluded: one whose
    // capital is in the empire also appears among the members.
    CHREMember probe(country->GetTag(), nullptr);
    if (!probe.Exists() || !probe.IsEmpire())
      continue;
    m_Members.push_back(
        std::make_unique<CHREMember>(country->GetTag(), gui.CreateButtonStandard(CString("member_shield"))));
  }

  m_pWindow->Show();
  m_pWindow->MoveToFront();
  m_bShown = true;

  CCountryTag const emperor = empire.GetEmperor();
  bool const reigns = CountryOf(emperor) != nullptr;
  // Index 0 stands for no emperor on the shield.
  if (TButton* shield = m_pWindow->GetButton(CString("emperor_shield")))
    shield->SetCustomValue(reigns ? emperor.GetIndex() : 0);
  if (CTextBox* label = m_pWindow->GetTextBox(CString("emperor_label")))
  {
    CText text = Text(reigns ? "HRE_EMPEROR" : "HRE_NO_EMPEROR");
    text.Set(CString("NAME"), NameOf(emperor));
    label->ChangeString(Finish(text));
  }

  // Lets go of what an earlier call attached before the new rows come in under the same names,
  // such as "Elector_0".
  m_pWindow->DeAttachedObjects();
  CPoint<int> const first = PositionOf(gui, "elector_shield_position");
  CPoint<int> const step = PositionOf(gui, "elector_shield_offset");
  CPoint<int> const votes = PositionOf(gui, "elector_vote_position");
  CPoint<int> const relations = PositionOf(gui, "elector_relation_position");
  int const electors = static_cast<int>(m_Electors.size());
  // Shields and votes are centred on their own x but share one step, so each vote keeps the same
  // distance from its elector.
  int x = CentredStart(first.x, electors, step.x), y = first.y;
  int voteX = CentredStart(votes.x, electors, step.x), voteY = votes.y;
  for (int k = 0; k < electors; ++k)
  {
    CHREElector& elector = *m_Electors[static_cast<size_t>(k)];
    elector.Update();
    if (CButtonStandard* shield = elector.GetShield())
    {
      shield->MoveTo(At(x, y));
      m_pWindow->AttachObject(Numbered("Elector_", k), shield);
    }
    if (CButtonStandard* vote = elector.GetVoteShield())
    {
      vote->MoveTo(At(voteX, voteY));
      m_pWindow->AttachObject(Numbered("Voter_", k), vote);
    }
    if (CTextBox* relation = elector.GetRelation())
    {
      // The box's x is relative to the elector's shield, its y is the window's own. With a shield
      // at x 220 and a relation position of (10, 95) it stands at (230, 95), whatever the shield's
      // y.
      relation->MoveTo(At(x + relations.x, relations.y));
      m_pWindow->AttachObject(Numbered("relation_", k), relation);
    }
    x += step.x, y += step.y, voteX += step.x, voteY += step.y;
  }
  CPoint<int> const place = PositionOf(gui, "member_shield_position");
  CPoint<int> const offset = PositionOf(gui, "member_shield_offset");
  int const members = static_cast<int>(m_Members.size());
  for (int j = 0; j < members; ++j)
  {
    CButtonStandard* shield = m_Members[static_cast<size_t>(j)]->GetShield();
    // A member whose button could not be made still counts in the layout, so its place stays empty
    // and the others do not move up.
    if (shield == nullptr)
      continue;
    int atX = 0, atY = 0;
    PlaceMember(j, members, place.x, place.y, offset.x, offset.y, atX, atY);
    shield->MoveTo(At(atX, atY));
    m_pWindow->AttachObject(Numbered("Member_", j), shield);
  }
  m_pWindow->SetScope(CString("hre_window"));
  m_pWindow->Show();
  for (auto& elector : m_Electors)
  {
    elector->Show();
    // The value stands over the lower edge of the vote's shield.
    if (CTextBox* relation = elector->GetRelation())
    {
      relation->Show();
      relation->MoveToFront();
    }
  }
  for (auto& member : m_Members)
    member->Show();
  Update();
}

// The rows are only hidden and stay built until the next Show or the end of the view.
void CHREView::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
  for (auto& elector : m_Electors)
    elector->Hide();
  for (auto& member : m_Members)
    member->Hide();
  m_bShown = false;
}

// Sets the button by the rule as it stands at this moment; without a player country it is
// disabled. Show ends with this call.
void CHREView::Update()
{
  TButton* dismantle = m_pWindow != nullptr ? m_pWindow->GetButton(CString("dismantel_button")) : nullptr;
  if (dismantle == nullptr)
    return;
  CCountry* player = CountryOf(Player());
  if (player != nullptr && player->CanDismantleHRE())
    dismantle->Enable();
  else
    dismantle->Disable();
}

// Changes no state itself, it only posts the order for the player's country. Without a player
// country or a session nothing happens.
void CHREView::Dismantle()
{
  CCountryTag const player = Player();
  if (!player.IsCountry())
    return;
  // The order checks the conditions again where it runs.
  if (CSession* session = m_Idler.GetSession())
    session->Post(new CDismantleHRECommand(player), false);
}

void CHREView::OpenDiplomacy(CGuiObject* widget)
{
  if (widget == nullptr || m_pWindow == nullptr || widget != m_pWindow->GetButton(CString("emperor_shield")))
    return;
  // The emperor is looked up at the click, so a change since the last Show already counts here.
  if (CountryOf(Emperor()) != nullptr)
    OpenCountryCapital(Emperor());
}

// Explains the dismantle button. The first case that fits decides: allowed, no emperor, the player
// is the emperor. After these the text lists each condition not yet met, one per line, and stays
// empty if none of those checked here is open.
CString CHREView::DismantleToolTip() const
{
  CCountry* player = CountryOf(Player());
  if (player == nullptr)
    return CString();
  if (player->CanDismantleHRE())
    return Localised("ALLOW_TO_DISSMANTLE");
  CCountryTag const emperorTag = Emperor();
  CCountry const* emperor = CountryOf(emperorTag);
  if (emperor == nullptr)
    return Localised("HRE_NO_EMPEROR");
  if (SameCountry(emperorTag, player->GetTag()))
    return Localised("HRE_CANT_EMPEROR");
  CString text;
  CProvince const* seat = emperor->GetCapitalLocation();
  // The player must control the emperor's capital. An emperor without a capital is listed too,
  // with an empty province name.
  if (seat == nullptr || !SameCountry(seat->GetController(), player->GetTag()))
  {
    CText line = Text("HRE_DISMANTLE_EMPEROR");
    line.Set(CString("COUNTRY"), emperor->GetName());
    line.Set(CString("PROV"), seat != nullptr ? seat->GetName() : CString());
    text += Finish(line);
  }
  for (CCountryTag const& tag : CCurrentGameState::AccessInstance().GetEmpire().GetElectors())
  {
    // A player who is an elector need not win over its own country.
    if (SameCountry(tag, player->GetTag()))
      continue;
    CCountry const* elector = CountryOf(tag);
    CProvince const* capital = elector != nullptr ? elector->GetCapitalLocation() : nullptr;
    CCountryTag const holder = capital != nullptr ? capital->GetController() : CCountryTag();
    if (capital != nullptr && SameCountry(holder, player->GetTag()))
      continue;
    // Where the player does not hold the elector's capital, the relation with whoever controls it
    // counts, not the one with the elector. A missing capital or a controller of index 0 leaves
    // the status null, and the elector is listed.
    CDiplomacyStatus const* status =
        capital != nullptr && holder.GetIndex() != 0 ? player->GetRelation(holder) : nullptr;
    // An alliance or a dependency with the controller settles this elector as well.
    if (status != nullptr && (status->HasAlliance() || status->GetDependency() != nullptr))
      continue;
    CText line = Text("HRE_DISMANTLE_ELECTORS");
    line.Set(CString("COUNTRY"), NameOf(tag));
    // The break goes between lines only. If the emperor's line was left out, the first elector
    // starts the text without an empty line above it.
    if (!text.IsEmpty())
      text += "\n";
    text += Finish(line);
  }
  return text;
}

CToolTip CHREView::GetToolTip(CGuiObject* widget) const
{
  CToolTip tooltip;
  // The null test also protects the comparisons below: the player's own elector has a null
  // relation box, which a null widget would match.
  if (widget == nullptr || m_pWindow == nullptr)
    return tooltip;
  if (widget == m_pWindow->GetButton(CString("dismantel_button")))
  {
    tooltip.m_Instant = DismantleToolTip();
    return tooltip;
  }
  if (widget == m_pWindow->GetButton(CString("emperor_shield")))
  {
    CCountryTag const emperor = Emperor();
    if (CountryOf(emperor) == nullptr)
    {
      tooltip.m_Instant = Localised("HRE_NO_EMPEROR");
      return tooltip;
    }
    CText title = Text("HRE_EMPEROR");
    title.Set(CString("NAME"), NameOf(emperor));
    tooltip.m_Instant = Finish(title);
    CStaticModifierDataBase* modifiers =
        CStaticModifierDataBase::HasInstance() ? CStaticModifierDataBase::AccessInstance() : nullptr;
    if (CStaticModifier const* benefit = modifiers != nullptr ? modifiers->GetStaticModifier("emperor") : nullptr)
      tooltip.m_Delayed = Localised("EMPEROR_BENEFIT") + benefit->GetFullDescription() + "\n";
    // The number comes from the empire, not from the shields in the window, and is used both for
    // the count and for the share below.
    int const princes = CCurrentGameState::AccessInstance().GetEmpire().GetNumberOfPrinces();
    CText count = Text("NUM_OF_PRINCES");
    count.Set(CString("TOTAL"), CString(std::to_string(princes).c_str()));
    tooltip.m_Delayed += Finish(count);
    // The princes' share as the emperor's modifier computes it, on a copy: a tooltip changes nothing.
    if (CStaticModifier const* each = modifiers != nullptr ? modifiers->GetStaticModifier("states_in_hre") : nullptr)
    {
      CStaticModifier share = *each;
      // The modifier holds the effect of one prince; multiplied by 12 princes, an effect of 0.5 is
      // described as 6.
      share *= CFixedPoint(princes);
      tooltip.m_Delayed += share.GetFullDescription();
    }
    tooltip.m_Delayed += CString("--------------") + "\n";
    return tooltip;
  }
  for (auto const& elector : m_Electors)
  {
    if (widget == elector->GetShield())
    {
      if (SameCountry(elector->GetCountry(), Player()))
        tooltip.m_Instant = elector->GetCountry().GetName();
      else
      {
        CCountry const* country = CountryOf(elector->GetCountry());
        CText text = Text("HRE_ELECTOR");
        text.Set(CString("NAME"), NameOf(elector->GetCountry()));
        // The vote is worked out again here, so the text can be newer than the vote's shield,
        // which keeps the result of the last Update.
        text.Set(CString("VOTE"), country != nullptr ? NameOf(country->FindPreferredForEmperor()) : CString());
        tooltip.m_Instant = Finish(text);
      }
      return tooltip;
    }
    if (widget == elector->GetRelation())
    {
      CText text = Text("HRE_RELATION");
      text.Set(CString("NAME"), NameOf(elector->GetCountry()));
      text.Set(CString("RELATION"), TwoDecimals(RelationWith(elector->GetCountry())));
      tooltip.m_Instant = Finish(text);
      return tooltip;
    }
  }
  // An elector that is also a member has a second shield in this grid, and that one answers with
  // the member's text.
  for (auto const& member : m_Members)
    if (widget == member->GetShield())
    {
      CText text = Text("HRE_MEMBER");
      text.Set(CString("NAME"), NameOf(member->GetCountry()));
      tooltip.m_Instant = Finish(text);
      tooltip.m_Delayed = Localised("EMPIRE_MEMBER");
      return tooltip;
    }
  return tooltip;
}
