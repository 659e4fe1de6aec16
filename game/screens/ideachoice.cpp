/*
 * Offers the player's country its possible ideas and governments, and turns a click into an order
 * by way of a confirmation dialog. An entry or row tests the rules for the player's country,
 * enables or disables its button to match, and on a click hands a new dialog to the idler. The
 * dialog words the change and, when accepted, posts the order to the session; nothing here alters
 * the country directly. The helpers at the top read the player and the country afresh at each
 * call, so a test reflects the game at that moment. The click glues live in the entries while the
 * buttons belong to the window, hence the detaching in both destructors.
 */
#include "game/screens/ideachoice.h"

#include <algorithm>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/script/eventscope.h"
#include "game/state/gamestate.h"
#include "game/state/realmorders.h"

namespace
{
CString const SCOPE("policy_view");

STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

// The text is not rendered yet: variables such as OLDIDEA are filled in with Set first, and
// GetString with Condition() then gives the string.
CText Text(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key));
}

// A value set as a text: a key is localised, anything else stays as it is.
CText Nested(CString const& value)
{
  return CCreateText(__FILE__, __LINE__)(value);
}

CCountryTag Player()
{
  return CCurrentGameState::AccessInstance().GetPlayer();
}

// Null while the player's tag names no country, so each caller tests the result before using it.
CCountry* PlayerCountry()
{
  CCountryTag const player = Player();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

// The range is tested before the slot is read: with two ideas, slots -1 and 2 give false without
// touching the array. A slot within the range can still be empty, as a null or an invalid idea.
bool SlotHoldsIdea(CCountry& country, int slot)
{
  CArray<CIdea const*>& ideas = country.GetIdeas();
  return slot >= 0 && slot < ideas.GetSize() && ideas[slot] != nullptr && ideas[slot]->IsValid();
}

bool MayTake(CIdea const* idea)
{
  CCountryTag player = Player();
  return idea != nullptr && idea->MayTake(player);
}
} // namespace

// ---- an idea entry

CSelectNewIdea::CSelectNewIdea(CInGameIdler* idler, CIdea const* idea, int slot, TWindow* window)
  : m_ClickGlue(*this, &CSelectNewIdea::Select, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr),
    m_pIdea(idea), m_pIdler(idler), m_nSlot(slot),
    m_pButton(idler->GetGui().CreateButtonStandard(CString("idea_selection_button")))
{
  if (m_pButton == nullptr || idea == nullptr)
    return;
  m_pButton->Attach(&m_ClickGlue);
  m_pButton->SetScope(SCOPE);
  CString const sprite = CString("GFX_idea_") + idea->GetKey();
  // Without a sprite of that name the button keeps the picture of its own definition.
  if (CGraphics* graphics = idler->GetGraphics(); graphics != nullptr && graphics->GetSpriteType(sprite) != nullptr)
    m_pButton->ChangeSprite(sprite);
  // The idea's name on its picture, so that the choice reads without a tooltip.
  m_pButton->SetText(idea->GetName(), m_pButton->GetFont());
  m_pButton->SetCustomValue(idea->GetIndex());
  m_pButton->Hide();
  if (window != nullptr)
    window->AttachObject(idea->GetName(), m_pButton);
}

CSelectNewIdea::~CSelectNewIdea()
{
  // The button stays with the window after this entry is gone; left attached, it would call into a
  // destroyed glue at the next click.
  if (m_pButton != nullptr)
    m_pButton->Detach(&m_ClickGlue);
}

void CSelectNewIdea::MoveTo(CPoint<int> point)
{
  if (m_pButton != nullptr)
    m_pButton->MoveTo(CVector2<short>(static_cast<short>(point.x), static_cast<short>(point.y)));
}

// Stability matters only for a replacement. At stability -1 a filled slot gives false, while an
// empty slot goes on to the idea's own condition; at exactly 0 a replacement is still allowed.
bool CSelectNewIdea::MayPut(CIdea const* idea, int slot)
{
  CCountry* country = PlayerCountry();
  if (country == nullptr || idea == nullptr || country->HasIdea(idea))
    return false;
  if (SlotHoldsIdea(*country, slot) && country->GetStability() < CFixedPoint())
    return false;
  return MayTake(idea);
}

void CSelectNewIdea::SetCurrentSlot(int slot)
{
  if (m_pButton != nullptr)
    m_pButton->SetState(MayPut(m_pIdea, slot) ? BUTTON_UP : BUTTON_DISABLED);
  // The slot is kept even when the button is disabled, because GetToolTip explains the refusal for
  // this slot and Select passes it to the dialog.
  m_nSlot = slot;
}

void CSelectNewIdea::Select()
{
  if (m_pIdea != nullptr)
    m_pIdler->AddUpdateable(new CConfirmNewIdea(m_pIdler, m_pIdea, m_nSlot));
}

// Gives the reason for a refusal in a slightly different order from MayPut: the idea's condition
// comes before stability. An idea that fails both therefore shows its unmet prerequisites and not
// the stability line.
CToolTip CSelectNewIdea::GetToolTip() const
{
  CToolTip tooltip;
  CCountry* country = PlayerCountry();
  if (m_pIdea == nullptr || country == nullptr)
    return tooltip;
  CString text = m_pIdea->GetName() + "\n";
  tooltip.m_Delayed = m_pIdea->GetDesc();
  if (country->HasIdea(m_pIdea))
    text = text + "\n" + Text("IDEA_ALLREADY_SELECTED").GetString(Condition());
  else if (MayTake(m_pIdea))
  {
    if (SlotHoldsIdea(*country, m_nSlot) && country->GetStability() < CFixedPoint())
      text = text + "\n" + Text("IDEA_NOT_POS_STAB").GetString(Condition());
  }
  else
  {
    // The trigger's text is built for the player's country, which the scope has to carry.
    CEventScope scope;
    scope.SetCountry(country->GetTag());
    text = text + "\n" + Text("IDEA_NOT_FULLFILL_PREQUES").GetString(Condition()) + "\n" +
           m_pIdea->GetTrigger().BuildToolTip(scope, false, 0);
  }
  tooltip.m_Instant = text + "\n" + m_pIdea->GetFullDescription();
  return tooltip;
}

// ---- a government row

CSelectNewFoG::CSelectNewFoG(CInGameIdler* idler, CGovernment const* government)
  : CStandardlistboxItem(idler->GetGui(), idler->GetSet(), CString("domesticpanel_fog_selection_entry")),
    m_ClickGlue(*this, &CSelectNewFoG::Select, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr),
    m_pGovernment(government), m_pIdler(idler)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || government == nullptr)
    return;
  auto write = [window](char const* name, CString const& text) {
    if (CInstantTextBox* box = window->GetInstantTextBox(CString(name)))
      box->ChangeString(text);
  };
  write("gov_name", government->GetName());
  write("circle_text", CString(StabilityCost(government), 0));
  write("effect", government->GetFullDescription());
  if (TButton* button = window->GetButton(CString("fog_selection_button")))
  {
    button->Attach(&m_ClickGlue);
    CCountry* country = PlayerCountry();
    // Judged once, when the row is built; a change of government later does not alter the button
    // of an existing row.
    bool const allowed = country != nullptr && country->GetGovernment()->IsConversionAllowed(government);
    allowed ? button->Enable() : button->Disable();
  }
  SetScope(SCOPE);
}

CSelectNewFoG::~CSelectNewFoG()
{
  if (CFixedWindow* window = GetWindow())
    if (TButton* button = window->GetButton(CString("fog_selection_button")))
      button->Detach(&m_ClickGlue);
}

// A factor of 0.3 gives 0.6 and is raised to 1; a factor of 1.5 gives 3. Since an allowed change
// costs at least 1, the 0 returned above stands apart as "no such change".
float CSelectNewFoG::StabilityCost(CGovernment const* government)
{
  CCountry* country = PlayerCountry();
  if (country == nullptr || government == nullptr || !country->GetGovernment()->IsConversionAllowed(government))
    return 0.0f;
  float const factor = country->GetGovernment()->GetConversionCostModifier(government).Get();
  return std::max(1.0f, 2.0f * factor);
}

void CSelectNewFoG::Select()
{
  if (m_pGovernment != nullptr)
    m_pIdler->AddUpdateable(new CConfirmNewFoG(m_pIdler, m_pGovernment));
}

CToolTip CSelectNewFoG::GetToolTip() const
{
  CToolTip tooltip;
  CFixedWindow* window = GetWindow();
  TButton* button = window != nullptr ? window->GetButton(CString("fog_selection_button")) : nullptr;
  // The button's state, set in the constructor, decides the text, so the tooltip agrees with what
  // the player sees on the row.
  if (button != nullptr && button->GetState() == BUTTON_DISABLED)
    tooltip.m_Instant = Text("NOT_FROM_THIS_GOV").GetString(Condition());
  else if (m_pGovernment != nullptr)
    tooltip.m_Instant = m_pGovernment->GetDesc();
  return tooltip;
}

CToolTip CSelectNewFoG::GetStabilityTooltip() const
{
  CToolTip tooltip;
  tooltip.m_Instant = Text("STABILITY_COST").GetString(Condition()) + ": " + CString(StabilityCost(m_pGovernment), 0);
  return tooltip;
}

// Compares addresses, the button first and then the three text boxes. Null is refused at the
// start, since a box missing from the window also comes back as null and would otherwise match.
bool CSelectNewFoG::HasGuiObject(CGuiObject* widget) const
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || widget == nullptr)
    return false;
  if (widget == static_cast<CGuiObject*>(window->GetButton(CString("fog_selection_button"))))
    return true;
  for (char const* box : {"circle_text", "effect", "gov_name"})
    if (widget == static_cast<CGuiObject*>(window->GetInstantTextBox(CString(box))))
      return true;
  return false;
}

// ---- the confirmations

CConfirmNewIdea::CConfirmNewIdea(CInGameIdler* idler, CIdea const* idea, int slot)
  : CQRVDialog(idler, CString("DefaultConfirm")), m_pIdler(idler), m_pIdea(idea), m_nSlot(slot)
{
  SetTitle(Text("IDEATITLE").GetString(Condition()));
  CCountry* country = PlayerCountry();
  CString const name = idea != nullptr ? idea->GetName() : CString();
  if (country != nullptr && SlotHoldsIdea(*country, slot))
  {
    // A filled slot names both the old and the new idea and a loss of 3; an empty slot below names
    // just the new one and no loss.
    CText description = Text("IDEADESCCHANGE");
    description.Set(CString("OLDIDEA"), Nested(country->GetIdeas()[slot]->GetName()));
    description.Set(CString("NEWIDEA"), Nested(name));
    description.Set(CString("LOSS"), Nested(CString("3")));
    SetDescription(description.GetString(Condition()));
  }
  else
  {
    CText description = Text("IDEADESCNEW");
    description.Set(CString("IDEA"), Nested(name));
    SetDescription(description.GetString(Condition()));
  }
}

// Builds the same order that OnAccept would post and asks it, without posting, so the dialog and
// the order cannot disagree on the rule.
bool CConfirmNewIdea::IsValid()
{
  CChangeIdea order(Player(), m_pIdea, m_nSlot);
  return order.IsValid();
}

void CConfirmNewIdea::OnAccept()
{
  // Tested again at the click, as the game may have moved on while the dialog stood open. The view
  // is reset at the end whether or not an order was posted.
  if (CSession* session = m_pIdler->GetSession(); session != nullptr && IsValid())
    session->Post(new CChangeIdea(Player(), m_pIdea, m_nSlot), false);
  CQRVDialog::OnAccept();
  m_pIdler->ResetView();
}

void CConfirmNewIdea::OnDecline()
{
  CQRVDialog::OnDecline();
  m_pIdler->ResetView();
}

CConfirmNewFoG::CConfirmNewFoG(CInGameIdler* idler, CGovernment const* government)
  : CQRVDialog(idler, CString("DefaultConfirm")), m_pIdler(idler), m_pGovernment(government)
{
  SetTitle(Text("FOGTITLE").GetString(Condition()));
  CCountry* country = PlayerCountry();
  CGovernment const* current = country != nullptr ? country->GetGovernment() : nullptr;
  CText description = Text("FOGDESCCHANGE");
  description.Set(CString("OLDIDEA"), Nested(current != nullptr ? current->GetName() : CString()));
  description.Set(CString("NEWIDEA"), Nested(government != nullptr ? government->GetName() : CString()));
  // Takes the figure from the order's own class and not from the row's StabilityCost. If either
  // government is missing, the text shows 1.
  int const loss = current != nullptr && government != nullptr ? CChangeFoG::StabilityCost(*current, *government, false) : 1;
  description.Set(CString("LOSS"), Nested(CString(loss)));
  SetDescription(description.GetString(Condition()));
}

void CConfirmNewFoG::OnAccept()
{
  if (CSession* session = m_pIdler->GetSession(); session != nullptr && m_pGovernment != nullptr)
    session->Post(new CChangeFoG(Player(), m_pGovernment), false);
  CQRVDialog::OnAccept();
  m_pIdler->ResetView();
}

void CConfirmNewFoG::OnDecline()
{
  CQRVDialog::OnDecline();
}
