/*
 * Shows one foreign country to the player: its texts, court, technologies and ideas, and below
 * them either the actions the player may send or the country's relations with others, as
 * m_bRelations says. SetCountry chooses the country, and Update refreshes a shown window,
 * rebuilding the action rows only when the set of actions changed. A click on a row reaches
 * ActionSelected, which opens the peace screen or a dialog. The standard dialog works on a copy of
 * the action, asks MaySend again before it posts the command, and then has the rows enabled or
 * greyed anew.
 */
#include "game/screens/diplomacyview.h"

#include <cmath>

#include "engine/foundation/keywords.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/country/monarch.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/map/relationkey.h"
#include "game/rules/culture.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/rules/advisor.h"
#include "game/rules/advisortype.h"
#include "game/rules/ideas.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/standardlistbox.h"
#include "game/diplomacy/moneyactions.h"
#include "game/screens/offerloandialog.h"
#include "game/screens/overviewview.h"
#include "game/screens/courtview.h"
#include "game/screens/provinceview.h"
#include "game/screens/sellprovincedialog.h"
#include "game/screens/warsubsidydialog.h"
#include "game/screens/relationsort.h"
#include "game/state/gamestate.h"
#include "game/screens/qrvdialoggui.h"

namespace
{
CCountry* CountryOf(CCountryTag const& tag)
{
  // Null for a tag that names no country, so callers need only test the pointer.
  return tag.IsCountry() ? tag.GetCountry() : nullptr;
}

CString Localised(char const* key)
{
  return GetLocalisedText(CString(key));
}

// The key's text with one value set.
CString WithValue(char const* key, char const* name, CString const& value)
{
  CText text = CCreateText(__FILE__, __LINE__)(CString(key));
  text.Set(CString(name), value);
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

// A whole number, cut towards zero, with its sign when asked.
CString Whole(float value, bool sign)
{
  // The sign is chosen after the cut: with the sign asked for, 2.9 gives "+2" and -0.5 gives "+0",
  // while -1.5 gives "-1" with the number's own minus.
  int const whole = static_cast<int>(value);
  return (sign && whole >= 0 ? CString("+") : CString()) + CString(whole);
}

// An action whose terms the player sets in its own dialog: its row does not wait for terms
// that make it valid.
bool HasTermsDialog(CDiplomaticAction const& action)
{
  return action.GetToken() == KW_sellprov || action.GetToken() == KW_offerloan;
}

// The keyword and form of an action, one number per row.
int KindOf(CDiplomaticAction const& action)
{
  // Doubling leaves the lowest bit free for the form: keyword 7 gives 14 or 15, so the two forms
  // of one action never share a number with each other or with another keyword.
  return action.GetToken() * 2 + (action.GetValue() ? 1 : 0);
}
} // namespace

// The title is dropped when title, space and name together exceed 32; exactly 32 still keeps it.
// The name alone is not measured, so a longer one is returned whole.
CString RulerLine(CString const& title, CString const& name)
{
  CString const whole = title + CString(" ") + name;
  return whole.GetSize() > 32 ? name : whole;
}

// Each test relies on the ones before it, so their order must stay ascending. A bound belongs to
// the higher step: 9 is very unlikely, 10 unlikely, 20 maybe, 50 likely and 75 very likely.
char const* DiplomaticChanceKey(int acceptance)
{
  if (acceptance <= 0)
    return "DIPCHANCE_IMPOSSIBLE";
  if (acceptance < 10)
    return "DIPCHANCE_VUNLIKELY";
  if (acceptance < 20)
    return "DIPCHANCE_UNLIKELY";
  if (acceptance < 50)
    return "DIPCHANCE_MAYBE";
  if (acceptance < 75)
    return "DIPCHANCE_LIKELY";
  return "DIPCHANCE_VLIKELY";
}

CDiplomaticActionItem::CDiplomaticActionItem(CInGameIdler* idler, CDiplomacyView* view, CDiplomaticAction* action)
  : CStandardlistboxItem(idler->GetGui(), idler->GetSet(), CString("diploactionentry")),
    m_ClickGlue(*this, &CDiplomaticActionItem::Clicked, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr),
    m_pView(view), m_pAction(action)
{
  if (CFixedWindow* window = GetWindow())
  {
    if (CInstantTextBox* name = window->GetInstantTextBox(CString("name")))
      name->ChangeString(action->GetName());
    if (TButton* button = window->GetButton(CString("action_button")))
      button->Attach(&m_ClickGlue);
  }
}

CDiplomaticActionItem::~CDiplomaticActionItem()
{
  // The glue is a member and dies with the row, so the button has to let go of it first.
  if (CFixedWindow* window = GetWindow())
    if (TButton* button = window->GetButton(CString("action_button")))
      button->Detach(&m_ClickGlue);
}

void CDiplomaticActionItem::SetEnabled(bool enabled)
{
  // Kept apart from the button's state because Clicked tests it too: a click that still arrives at
  // a disabled row opens nothing.
  m_bEnabled = enabled;
  if (CFixedWindow* window = GetWindow())
    if (TButton* button = window->GetButton(CString("action_button")))
      button->SetState(enabled ? BUTTON_UP : BUTTON_DISABLED);
}

bool CDiplomaticActionItem::HasGuiObject(CGuiObject* widget) const
{
  CFixedWindow* window = GetWindow();
  // The widget is tested for null because a name or button absent from the layout is null as well,
  // and the two would compare equal.
  return window != nullptr && widget != nullptr &&
         (widget == static_cast<CGuiObject*>(window->GetButton(CString("action_button"))) ||
          widget == static_cast<CGuiObject*>(window->GetInstantTextBox(CString("name"))));
}

void CDiplomaticActionItem::Clicked()
{
  if (m_bEnabled && m_pView != nullptr)
    m_pView->ActionSelected(*m_pAction);
}

// The action is cloned because it belongs to a list row, and Update may replace the rows while the
// dialog is open. The view's token is taken along since the view, too, may go before the dialog. A
// null view leaves an empty token, which counts as expired, so such a dialog is never valid.
CStandadDiplomacyDialogue::CStandadDiplomacyDialogue(CInGameIdler* idler, CDiplomacyView* view,
                                                     CDiplomaticAction const& action)
  : CQRVDialog(idler, CString("DefaultDiplomacyDialog")), m_pIdler(idler), m_pView(view),
    m_ViewAlive(view != nullptr ? view->GetAlive() : std::weak_ptr<bool>()), m_pAction(action.Clone())
{
  SetLeftCountry(m_pAction->GetActor());
  SetRightCountry(m_pAction->GetRecipient());
  SetTitle(m_pAction->GetName());
  // The wording of a request is preferred; an action that has none falls back to its general
  // description.
  CString request = m_pAction->GetRequestDescription();
  SetDescription(request.IsEmpty() ? m_pAction->GetDescription() : request);
  // The chance is worked out once, when the dialog opens. An action that needs no consent blanks
  // the box, so no chance is shown for it.
  if (CQRVDialogGui* window = GetWindow())
    if (CInstantTextBox* chance = window->GetInstantTextBox(CString("chance_string")))
      chance->ChangeString(m_pAction->RequireAcceptance() ? Localised(DiplomaticChanceKey(m_pAction->GetAIAcceptance()))
                                                         : CString());
  MoveToFront();
}

CStandadDiplomacyDialogue::~CStandadDiplomacyDialogue() = default;

bool CStandadDiplomacyDialogue::IsValid()
{
  // The token must be tested first, since m_pView may point to a view already destroyed. After
  // that the dialog holds only while the panel is shown, still displays the recipient, and the
  // action may still be sent.
  return !m_ViewAlive.expired() && m_pView->IsShown() &&
         m_pView->GetCountry().GetIndex() == m_pAction->GetRecipient().GetIndex() && m_pView->MaySend(*m_pAction);
}

void CStandadDiplomacyDialogue::OnAccept()
{
  // The state may have changed since the dialog was last checked, so it is asked again at the
  // click. A request no longer possible is not posted, but the base's handling runs either way.
  if (IsValid())
  {
    // Dated at the click, not at the opening, so time spent with the dialog open does not count
    // against the request's term.
    m_pAction->SetDate(DiplomacyToday());
    if (CSession* session = m_pIdler != nullptr ? m_pIdler->GetSession() : nullptr)
      session->Post(m_pAction->CreateCommand(), false);
    // IsValid has just proved the view alive, so the pointer may be used here. The rows then ask
    // MaySend again with the order out.
    m_pView->RefreshActionList();
  }
  CQRVDialog::OnAccept();
}

CDiplomacyView::CDiplomacyView(CInGameIdler* idler, CProvinceView* panel, CFixedWindow* window)
  : m_pIdler(idler), m_pPanel(panel), m_pWindow(window),
    m_ToggleGlue(*this, &CDiplomacyView::ToggleRelations, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr),
    m_SortGlue(*this, &CDiplomacyView::SortByNation, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr)
{
  // Both the window and the button may be absent; the view then simply has no toggle. The same
  // holds for the sort button.
  if (TButton* toggle = m_pWindow != nullptr ? m_pWindow->GetButton(CString("toggle_diploview_button")) : nullptr)
    toggle->Attach(&m_ToggleGlue);
  if (TButton* sort = m_pWindow != nullptr ? m_pWindow->GetButton(CString("sortby_nation_button")) : nullptr)
    sort->Attach(&m_SortGlue);
  CreateIdeaIcons();
}

void CDiplomacyView::CreateIdeaIcons()
{
  if (m_pIdler == nullptr || m_pWindow == nullptr)
    return;
  CGui& gui = m_pIdler->GetGui();
  // A position missing from the layout counts as (0, 0); a missing offset therefore puts all the
  // icons on the same spot.
  auto point = [&](char const* name) {
    auto* type = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name)));
    return type != nullptr ? type->GetPosition() : CPoint<int>(0, 0);
  };
  CPoint<int> at = point("foreign_idea_start");
  // Each icon stands one step from the last: with a start of (10, 200) and a step of (30, 0), the
  // third is at (70, 200).
  CPoint<int> const step = point("foreign_idea_offset");
  for (int i = 0; i < IDEA_ICONS; ++i)
  {
    CQRIcon* icon = gui.CreateIcon(CString("ideas_small"), m_IdeaSet);
    // Stopping here leaves m_IdeaIcons shorter than IDEA_ICONS, which is why later loops go by its
    // size.
    if (icon == nullptr)
      return;
    m_IdeaIcons.push_back(icon);
    icon->Show();
    icon->MoveTo(CVector2<short>(static_cast<short>(at.x), static_cast<short>(at.y)));
    m_pWindow->AttachObject(CString("idea_icon") + CString(i), icon);
    at.x += step.x;
    at.y += step.y;
  }
}

// The window is used untested: the way here leads from Update through FillTexts, and Update
// returns early unless a window is visible.
void CDiplomacyView::FillCourtAndIdeas(CCountry& target)
{
  if (CStandardlistbox* ties = m_pWindow->GetListbox(CString("label_diplostatus_list")))
    COverviewView::FillTies(*m_pIdler, *ties, target);
  // Every seat empty, then the court's advisors in court order.
  for (int seat = 1; seat <= 3; ++seat)
    if (CQRIcon* icon = m_pWindow->GetIcon(CString("advisor_") + CString(seat)))
    {
      // Without this reset a country with fewer advisors would still show those of the country
      // viewed before.
      icon->SetFrame(CCourtView::EmptyTypeFrame());
      icon->Enable();
    }
  int seat = 1;
  for (CAdvisor* advisor : target.GetCourt())
  {
    if (seat > 3)
      break;
    if (CQRIcon* icon = m_pWindow->GetIcon(CString("advisor_") + CString(seat)); icon != nullptr && advisor != nullptr)
      icon->SetFrame(advisor->GetType() != nullptr ? advisor->GetType()->GetIndex() : CCourtView::EmptyTypeFrame());
    // The seat advances even for a null advisor, so the others keep their places: a court of A,
    // null, B fills seats 1 and 3.
    ++seat;
  }
  CTechnologyDataBase const* technologies =
      CTechnologyDataBase::HasInstance() ? CTechnologyDataBase::AccessInstance() : nullptr;
  CTechnologyStatus const* status = target.GetTechnologyStatus();
  // Tables 0 and 1 are both read below, so at least two must exist.
  if (technologies != nullptr && technologies->GetNumberOfTechnologies() > 1 && status != nullptr)
  {
    char const* boxes[] = {"land_tech", "Naval_tech"};
    for (int i = 0; i < 2; ++i)
    {
      CTechnologyTable const* table = technologies->GetTable(i);
      SetText(boxes[i], table->GetShortName() + CString(": ") + CString(status->GetLevel(table)));
    }
  }
  CGraphics* graphics = m_pIdler->GetGraphics();
  CArray<CIdea const*> const& ideas = target.GetIdeas();
  // Icons past the country's slots show as empty ones.
  for (int i = 0; i < static_cast<int>(m_IdeaIcons.size()); ++i)
  {
    CQRIcon* icon = m_IdeaIcons[static_cast<size_t>(i)];
    // The range is tested before the element is read; a null or invalid idea counts as an empty
    // slot.
    bool const real = i < ideas.GetSize() && ideas[i] != nullptr && ideas[i]->IsValid();
    CString const sprite = real ? CString("GFX_idea_") + ideas[i]->GetKey() : CString("GFX_idea_empty");
    // The sprite is looked up first, so an unknown name never reaches ChangeSprite and the icon
    // keeps its picture.
    if (graphics != nullptr && graphics->GetSpriteType(sprite) != nullptr)
    {
      // Read before the change and set again after it, so the new picture keeps the icon's scale.
      float const scale = icon->GetScale();
      icon->Hide();
      icon->ChangeSprite(sprite);
      icon->SetScale(scale);
      icon->Show();
    }
    // An icon emptied for one country is enabled again for the next one's idea.
    if (real)
      icon->Enable();
    else
      icon->Disable();
  }
}

void CDiplomacyView::ShowSortButton(bool shown) const
{
  if (TButton* sort = m_pWindow != nullptr ? m_pWindow->GetButton(CString("sortby_nation_button")) : nullptr)
  {
    if (shown)
      sort->Show();
    else
      sort->Hide();
  }
}

void CDiplomacyView::SortByNation()
{
  // Names can be sorted only while the relations are shown; otherwise a click must not alter the
  // order.
  if (!m_bRelations)
    return;
  // From here FillRelations goes by the name direction, turned round by each click, until
  // ToggleRelations returns to sorting by value.
  m_bByName = true;
  m_bNameDirection = !m_bNameDirection;
  FillRelations();
}

CDiplomacyView::~CDiplomacyView()
{
  if (TButton* toggle = m_pWindow != nullptr ? m_pWindow->GetButton(CString("toggle_diploview_button")) : nullptr)
    toggle->Detach(&m_ToggleGlue);
  if (TButton* sort = m_pWindow != nullptr ? m_pWindow->GetButton(CString("sortby_nation_button")) : nullptr)
    sort->Detach(&m_SortGlue);
  // Action rows keep a pointer to this view, so they must be gone before it is.
  for (CStandardlistbox* list : {ActionList(), RelationList()})
    if (list != nullptr)
      list->DeleteAndRemoveAll();
  // Gone before their set: a killed icon would wait for the interface's sweep.
  for (CQRIcon* icon : m_IdeaIcons)
  {
    // Icons exist only if there was a window when they were made, so it needs no test here.
    // Detaching first leaves the window no pointer to a deleted icon.
    m_pWindow->DetachObject(icon);
    delete icon;
  }
}

CStandardlistbox* CDiplomacyView::RelationList() const
{
  return m_pWindow != nullptr ? m_pWindow->GetListbox(CString("relation_list")) : nullptr;
}

void CDiplomacyView::ToggleRelations()
{
  m_bRelations = !m_bRelations;
  // Turned round at each opening, not at closing: open, close and open again shows the same
  // relations in the opposite order.
  if (m_bRelations)
    m_bHighestFirst = !m_bHighestFirst;
  m_bByName = false;
  ShowSortButton(m_bRelations);
  CStandardlistbox* actions = ActionList();
  CStandardlistbox* relations = RelationList();
  if (m_bRelations)
  {
    // The action rows are only hidden, and Update keeps them current, so toggling back needs no
    // rebuild.
    if (actions != nullptr)
      actions->Hide();
    FillRelations();
  }
  else
  {
    if (relations != nullptr)
    {
      // Relation entries are thrown away instead, because FillRelations builds them anew at each
      // opening.
      relations->DeleteAndRemoveAll();
      relations->Hide();
    }
    if (actions != nullptr)
      actions->Show();
  }
}

void CDiplomacyView::FillRelations()
{
  CStandardlistbox* list = RelationList();
  CCountry* target = CountryOf(m_Country);
  if (list == nullptr || target == nullptr)
    return;
  list->DeleteAndRemoveAll();
  // One flag serves both orders: the name direction when sorting by name, otherwise whether the
  // highest value comes first.
  CRelationCompare const compare{m_bByName ? m_bNameDirection : m_bHighestFirst, m_bByName};
  CList<CRelationSort> records;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
  {
    CCountryTag const tag = CCountryDataBase::AccessInstance()->IDToTag(i);
    CCountry* other = CountryOf(tag);
    // A country without a capital has nothing the owner could have discovered.
    CProvince const* capital = other != nullptr ? other->GetCapitalLocation() : nullptr;
    // Leaves out the viewed country itself, countries without provinces, and those whose capital
    // the viewed country has not discovered; what the player has discovered plays no part.
    if (other == nullptr || tag.GetIndex() == m_Country.GetIndex() || other->GetOwnedProvinces().IsEmpty() ||
        capital == nullptr || !capital->IsDiscovered(m_Country))
      continue;
    CDiplomacyStatus const* relation = target->GetRelation(tag);
    // A country without a relation record is ranked as 0, between the friendly and the hostile.
    // Inserting in order means the entries below can be added as they come.
    records.InsertSorted(CRelationSort{tag, relation != nullptr ? relation->GetValue().Get() : 0.0f}, compare);
  }
  for (CRelationSort const& record : records)
    list->Add(new CRelationEntry(m_pIdler, record.country, m_Country), true);
  list->Show();
}

void CDiplomacyView::SetCountry(CCountryTag const& country)
{
  bool const changed = country.GetIndex() != m_Country.GetIndex();
  // Two countries may offer the same kinds of action, yet the rows hold actions aimed at the
  // former one. Forgetting the kinds keeps Update from reusing those rows.
  if (changed)
    m_RowKinds.clear();
  // Set before the refill, which reads m_Country. Texts and action rows wait for the next Update.
  m_Country = country;
  if (changed && m_bRelations)
    FillRelations();
}

void CDiplomacyView::Show()
{
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Show();
  m_pWindow->SetScope(CString("diplomacy_view"));
  // Must follow the window's Show, since Update does nothing while the window is hidden.
  Update();
  // Hides the list that is not selected, so that only one of the two is seen.
  if (CStandardlistbox* list = m_bRelations ? ActionList() : RelationList())
    list->Hide();
  ShowSortButton(m_bRelations);
}

void CDiplomacyView::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

bool CDiplomacyView::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

CStandardlistbox* CDiplomacyView::ActionList() const
{
  return m_pWindow != nullptr ? m_pWindow->GetListbox(CString("action_list")) : nullptr;
}

void CDiplomacyView::SetText(char const* box, CString const& text) const
{
  if (CInstantTextBox* widget = m_pWindow != nullptr ? m_pWindow->GetInstantTextBox(CString(box)) : nullptr)
    widget->ChangeString(text);
}

void CDiplomacyView::FillTexts()
{
  CCountry* target = CountryOf(m_Country);
  CCountry* player = m_pIdler != nullptr ? CountryOf(m_pIdler->GetPlayer()) : nullptr;
  if (target == nullptr)
    return;
  SetText("country_name", target->GetName());
  SetText("government", target->GetGovernment() != nullptr ? GetLocalisedText(target->GetGovernment()->GetName())
                                                            : CString());
  // This is the player's relation with the viewed country; without a record the opinion reads 0.
  CDiplomacyStatus const* relation = player != nullptr ? player->GetRelation(m_Country) : nullptr;
  SetText("label_relation", Localised(RelationKey(relation)));
  SetText("opinion", WithValue("RELATION", "RELATION", Whole(relation != nullptr ? relation->GetValue().Get() : 0.0f,
                                                             false)));
  CMonarch const* monarch = target->GetCurrentMonarch();
  if (monarch != nullptr && target->GetGovernment() != nullptr)
    SetText("ruler", RulerLine(target->GetGovernment()->GetRulerTitle(monarch->IsFemale()),
                               GetLocalisedText(monarch->GetName())));
  else
    SetText("ruler", CString());
  if (monarch != nullptr)
  {
    // The ruler's skills as stars, each frame the skill less two within 0 to 6.
    int const skills[] = {monarch->GetAdministrativeSkill(), monarch->GetDiplomaticSkill(), monarch->GetMilitarySkill()};
    char const* icons[] = {"administration_stars", "diplomacy_stars", "warfare_stars"};
    for (int i = 0; i < 3; ++i)
      if (CQRIcon* stars = m_pWindow->GetIcon(CString(icons[i])))
        stars->SetFrame(CInGameIdler::GetStars(skills[i] + 1));
  }
  if (CQRIcon* shield = m_pWindow->GetIcon(CString("countryshield")))
    shield->SetCustomValue(m_Country.GetIndex());
  SetText("value_rank", CString("#") + CString(target->CalculateCurrentRank()));
  // Prestige is a fraction shown in hundredths and rounded to the nearest, not cut like the
  // opinion: 0.126 shows 13 and -0.126 shows -13.
  SetText("value_prestige", CString(static_cast<int>(std::lround(target->GetPrestige().Get() * 100.0f))));
  SetText("label_reputation", target->GetBadboyDescription());
  SetText("culture", target->GetPrimaryCulture() != nullptr ? target->GetPrimaryCulture()->GetName() : CString());
  SetText("stability", WithValue("DIPLO_STABILITY", "VALUE", Whole(target->GetStability().Get(), true)));
  SetText("religion", target->GetReligion() != nullptr ? target->GetReligion()->GetName() : CString());
  FillCourtAndIdeas(*target);
}

// Decides both whether a row is enabled and whether the standard dialog may stay and send. While a
// diplomat is on the way to the recipient, every action towards it is refused. Validity is waived
// only for actions whose terms are still to be chosen in a dialog.
bool CDiplomacyView::MaySend(CDiplomaticAction& action) const
{
  CCountry* player = CountryOf(action.GetActor());
  // A grant's sum and months are chosen in its dialog: its row does not wait for them.
  return player != nullptr && !player->HasDiplomatEnroute(action.GetRecipient()) && action.IsSelecable() &&
         (HasTermsDialog(action) || CWarSubsidyDialog::Grants(action) || action.IsValid());
}

void CDiplomacyView::Update()
{
  if (!IsShown())
    return;
  CCountry* target = CountryOf(m_Country);
  // A country that lost its last province cannot be shown any more: the panel goes back, and
  // nothing further is filled in.
  if (target == nullptr || target->GetOwnedProvinces().IsEmpty())
  {
    if (m_pPanel != nullptr)
      m_pPanel->Back();
    return;
  }
  FillTexts();
  CCountry* player = m_pIdler != nullptr ? CountryOf(m_pIdler->GetPlayer()) : nullptr;
  CStandardlistbox* list = ActionList();
  if (player == nullptr || list == nullptr)
    return;
  // The pointer frees only the list, not the actions in it: each path below must either delete
  // them or hand them to rows.
  std::unique_ptr<CList<CDiplomaticAction*>> actions(player->CreateDiplomaticActions(m_Country));
  std::vector<int> kinds;
  for (CDiplomaticAction* action : *actions)
    kinds.push_back(KindOf(*action));
  // The kinds are compared in order, so the same actions in another order also cause a rebuild.
  // The count catches a list whose rows do not match the record, such as leftover rows when the
  // kinds were cleared and the new country offers none.
  if (kinds == m_RowKinds && list->GetNumberOfItems() == static_cast<int>(kinds.size()))
  {
    // The existing rows keep their own actions, so this fresh set is not needed; only the enabled
    // state is brought up to date.
    for (CDiplomaticAction* action : *actions)
      delete action;
    RefreshActionList();
    return;
  }
  m_RowKinds = kinds;
  list->DeleteAndRemoveAll();
  if (m_bRelations)
  {
    // The rows are built even while the relations are shown, so that toggling back finds the right
    // ones; the list itself stays hidden.
    for (CDiplomaticAction* action : *actions)
      list->Add(new CDiplomaticActionItem(m_pIdler, this, action), true);
    list->Hide();
    RefreshActionList();
    return;
  }
  for (CDiplomaticAction* action : *actions)
  {
    auto* row = new CDiplomaticActionItem(m_pIdler, this, action);
    row->SetEnabled(MaySend(*action));
    list->Add(row, true);
  }
  list->Show();
}

void CDiplomacyView::RefreshActionList()
{
  if (CStandardlistbox* list = ActionList())
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CDiplomaticActionItem*>(item))
        row->SetEnabled(MaySend(*row->GetAction()));
}

void CDiplomacyView::ActionSelected(CDiplomaticAction const& action)
{
  if (m_pIdler == nullptr)
    return;
  // Peace is negotiated on a screen of its own, so no dialog is made.
  if (action.GetToken() == KW_requestpeace)
  {
    m_pIdler->ShowPeace();
    return;
  }
  // Only a subsidy that grants money has terms to set; any other form falls through to the
  // standard dialog.
  if (auto const* subsidy = dynamic_cast<CWarSubsidy const*>(&action); subsidy != nullptr && CWarSubsidyDialog::Grants(action))
  {
    auto* grant = new CWarSubsidyDialog(m_pIdler, *subsidy, this);
    if (m_pPanel != nullptr)
      grant->MoveTo(m_pPanel->GetMainWindowPosition());
    m_pIdler->AddUpdateable(grant);
    grant->MoveToFront();
    return;
  }
  CQRVDialog* dialog = nullptr;
  if (auto const* sale = dynamic_cast<CSellProvince const*>(&action))
    dialog = new CSellProvinceDialog(m_pIdler, *sale, this);
  else if (auto const* loan = dynamic_cast<COfferLoan const*>(&action))
    dialog = new CRequestLoanDialog(m_pIdler, *loan, this);
  // Only a dialog with terms is moved to the panel; the standard one stays where its layout puts
  // it.
  if (dialog != nullptr)
  {
    // Over the province panel, whose country the terms are for.
    if (CFixedWindow* panel = m_pPanel != nullptr ? m_pPanel->GetWindow() : nullptr)
      dialog->MoveTo(panel->GetPositionAtScreen());
  }
  else
    dialog = new CStandadDiplomacyDialogue(m_pIdler, this, action);
  // The view keeps no pointer to the dialog. The dialog finds its way back through the view's
  // token, so either may go first.
  m_pIdler->AddUpdateable(dialog);
  dialog->MoveToFront();
}

CToolTip CDiplomacyView::GetToolTip(CGuiObject* widget) const
{
  CToolTip tooltip;
  CCountry* target = CountryOf(m_Country);
  // A null widget must be turned away here, or it would match the first box absent from the
  // layout.
  if (target == nullptr || m_pWindow == nullptr || widget == nullptr || m_pIdler == nullptr)
    return tooltip;
  if (widget == static_cast<CGuiObject*>(m_pWindow->GetInstantTextBox(CString("label_relation"))))
    tooltip.m_Instant = target->GetDiplomaticDescription();
  else if (widget == static_cast<CGuiObject*>(m_pWindow->GetInstantTextBox(CString("opinion"))))
    tooltip = CRelationEntry::ChangeToolTip(m_pIdler->GetPlayer(), m_Country);
  else if (widget == static_cast<CGuiObject*>(m_pWindow->GetInstantTextBox(CString("value_rank"))))
    tooltip.m_Instant = Localised("CV_RANK_LABEL");
  else if (widget == static_cast<CGuiObject*>(m_pWindow->GetInstantTextBox(CString("value_prestige"))))
    tooltip.m_Instant = Localised("CV_PRESTIGE_LABEL");
  else if (CMonarch const* monarch = target->GetCurrentMonarch())
  {
    struct
    {
      char const* icon;
      char const* key;
      int skill;
    } const skills[] = {{"administration_stars", "COURT_ADM", monarch->GetAdministrativeSkill()},
                        {"diplomacy_stars", "COURT_DIP", monarch->GetDiplomaticSkill()},
                        {"warfare_stars", "COURT_MIL", monarch->GetMilitarySkill()}};
    // The stars show the skill only roughly; the tooltip gives the exact number. A widget that
    // matches nothing gets an empty tooltip.
    for (auto const& skill : skills)
      if (widget == static_cast<CGuiObject*>(m_pWindow->GetIcon(CString(skill.icon))))
        tooltip.m_Instant = WithValue(skill.key, "VALUE", CString(skill.skill));
  }
  return tooltip;
}
