/*
 * Reads dialog layouts that may declare shields, and builds their windows. ReadMember collects the
 * shield names in the type, and each window's constructor creates one icon for every name in
 * force. The window keeps these icons in its own table, so Show, Hide, MoveToFront and KillWindow
 * each run the base class's version and also pass over the shields. The setters look their widget
 * up by name on every call. A missing text box or shield is reported through the type, which all
 * windows of one layout share.
 */
#include "game/screens/qrvdialoggui.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/button.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/gui.h"
#include "engine/gui/icon.h"
#include "engine/gui/icontype.h"
#include "engine/gui/textbox.h"
#include "game/country/countrytag.h"

CQRVDialogGuiType::CQRVDialogGuiType(CGraphics& graphics, CGui& gui)
  : CWindowType(graphics, gui), m_pGraphics(&graphics), m_pGui(&gui)
{
}

// Takes only the shield records; every other token goes to the base reader. The record is read in
// full before it is judged, because its name is known only then and the reader must get past it
// even if it is skipped.
void CQRVDialogGuiType::ReadMember(CReader& reader, int token)
{
  if (token != KW_shieldtype)
  {
    CWindowType::ReadMember(reader, token);
    return;
  }
  auto* shield = new CQRIconType(*m_pGraphics, *m_pGui);
  reader.Read(*shield);
  CString const name = shield->GetName();
  bool const listed = std::find(m_ShieldNames.begin(), m_ShieldNames.end(), name) != m_ShieldNames.end();
  // A second record of one name would leave one icon killed twice and the other never.
  if (listed || !AdoptChildRecord(shield))
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "Dialog layout \"" << GetName() << "\": the shield \"" << name << "\" in " << reader.GetFileName()
        << (name.IsEmpty() ? " has no name" : " is declared twice") << "; skipped." << std::endl;
    // A record that was not adopted still belongs to this function, so it is freed here.
    delete shield;
    return;
  }
  // Only adopted records are listed, so each listed name has a child record from which
  // CreateShield can make its icon.
  m_ShieldNames.push_back(name);
}

CQRVDialogGui* CQRVDialogGuiType::Instantiate(CGraphics& graphics, CGui& gui, CGraphicsSet& set, C2dObject* parent)
{
  return new CQRVDialogGui(this, graphics, gui, set, parent);
}

CQRIcon* CQRVDialogGuiType::CreateShield(CString const& name, C2dObject* parent, CGraphicsSet& set)
{
  return CreateIcon(name, parent, set);
}

// A layout's own shields replace its parent's rather than add to them: one that declares only
// "LeftShield" gets no "RightShield" from the parent. The parent is asked only when the own list
// is empty. A parent that is no dialog layout, or is this layout itself, leaves the list empty.
std::vector<CString> CQRVDialogGuiType::ShieldNamesInForce()
{
  if (!m_ShieldNames.empty() || GetParent().IsEmpty())
    return m_ShieldNames;
  if (auto* parent = dynamic_cast<CQRVDialogGuiType*>(m_pGui->GetGuiType(GetParent())); parent != nullptr && parent != this)
    return parent->GetShieldNames();
  return m_ShieldNames;
}

// The reported names are kept in the type, so a text set every frame, or by many windows of one
// layout, logs a missing widget once.
void CQRVDialogGuiType::ReportMissing(CString const& widget)
{
  if (std::find(m_ReportedMissing.begin(), m_ReportedMissing.end(), widget) != m_ReportedMissing.end())
    return;
  m_ReportedMissing.push_back(widget);
  Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
      << "Dialog layout \"" << GetName() << "\" has no \"" << widget << "\"." << std::endl;
}

CQRVDialogGui::CQRVDialogGui(CQRVDialogGuiType* type, CGraphics& graphics, CGui& gui, CGraphicsSet& set,
                             C2dObject* parent)
  : CFixedWindow(type, graphics, gui, set, graphics.GetResolution(), parent), m_pType(type),
    m_RaiseGlue(*this, nullptr, &CQRVDialogGui::OnBackgroundDown, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr)
{
  for (CString const& name : type->ShieldNamesInForce())
  {
    // Built on the window's origin, GetOrigo, as parent, so that the shield is placed relative to
    // the window.
    CQRIcon* shield = type->CreateShield(name, GetOrigo(), set);
    if (shield == nullptr)
      continue;
    // The window starts hidden and its shields with it; Show shows both.
    shield->Hide();
    CheckComponentBoundaries(shield);
    // The table serves lookup by name, the list serves iteration. Both are filled together, and a
    // shield that could not be created enters neither.
    m_Shields.Add(name, shield);
    m_ShieldNames.push_back(name);
  }
  // A press on the background reaches OnBackgroundDown through this glue.
  if (CButtonDrag* background = GetDragBar())
    background->Attach(&m_RaiseGlue);
}

// The background may already be gone when the window is destroyed, so the interface is asked
// whether it still knows the object before the glue is detached.
CQRVDialogGui::~CQRVDialogGui()
{
  CButtonDrag* background = GetDragBar();
  if (background != nullptr && GetGui()->IsValid(background))
    background->Detach(&m_RaiseGlue);
}

template <class F>
void CQRVDialogGui::ForEachShield(F f) const
{
  for (CString const& name : m_ShieldNames)
    if (CQRIcon* shield = m_Shields.Get(name))
      f(shield);
}

void CQRVDialogGui::Show()
{
  CFixedWindow::Show();
  ForEachShield([](CQRIcon* shield) { shield->Show(); });
}

void CQRVDialogGui::Hide()
{
  CFixedWindow::Hide();
  ForEachShield([](CQRIcon* shield) { shield->Hide(); });
}

// The order of the calls sets the stacking: background, then the window's own parts, then the
// shields, which end up foremost.
void CQRVDialogGui::MoveToFront() const
{
  // The background first, so the children stay before it in the interface's input order.
  if (CButtonDrag* background = GetDragBar())
    GetGui()->MoveToFront(background);
  CFixedWindow::MoveToFront();
  ForEachShield([](CQRIcon* shield) { shield->MoveToFront(); });
}

void CQRVDialogGui::KillWindow()
{
  // The flag keeps a repeated call from killing the shields twice; the base call is made every
  // time.
  if (!m_bKilled)
  {
    ForEachShield([](CQRIcon* shield) { shield->KillObject(); });
    m_bKilled = true;
  }
  CFixedWindow::KillWindow();
}

void CQRVDialogGui::SetText(char const* box, CString const& text)
{
  if (CTextBox* target = GetTextBox(CString(box)))
    target->ChangeString(text);
  else
    m_pType->ReportMissing(CString(box));
}

void CQRVDialogGui::SetTitle(CString const& text)
{
  SetText("Title", text);
}

void CQRVDialogGui::SetDescription(CString const& text)
{
  SetText("Description", text);
}

// Unlike a missing text box or shield, a missing button is passed over without a log entry, so a
// layout may leave one out.
void CQRVDialogGui::SetButtonText(char const* button, CString const& text)
{
  if (TButton* target = GetButton(CString(button)))
    target->SetText(text, nullptr);
}

void CQRVDialogGui::SetAgreeButtonText(CString const& text)
{
  SetButtonText("AgreeButton", text);
}

void CQRVDialogGui::SetDeclineButtonText(CString const& text)
{
  SetButtonText("DeclineButton", text);
}

void CQRVDialogGui::SetShieldCountry(char const* shield, CCountryTag const& country)
{
  // The shield gets the country's index as its custom value, so the country must be set again to
  // change what it shows.
  if (CQRIcon* target = m_Shields.Get(shield))
    target->SetCustomValue(country.GetIndex());
  else
    m_pType->ReportMissing(CString(shield));
}

void CQRVDialogGui::SetLeftCountry(CCountryTag const& country)
{
  SetShieldCountry("LeftShield", country);
}

void CQRVDialogGui::SetRigthCountry(CCountryTag const& country)
{
  SetShieldCountry("RightShield", country);
}
