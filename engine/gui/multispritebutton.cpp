/*
 * Builds a grid of extra sprites over a standard button and keeps their frames in step with it.
 * SetProperties creates the sprites from a list of names and attaches them to the button's own
 * sprite. Each state handler runs the base handler first and then sets one frame on every extra
 * sprite: 1 for up, 2 for down, 3 for over, 4 for disabled.
 */
#include "engine/gui/multispritebutton.h"

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/gui.h"

namespace
{
// Keeps empty parts, since a name's index decides its grid cell: "a;;b" gives three names, and an
// empty text gives one empty name.
std::vector<CString> SplitNames(CString const& text)
{
  std::vector<CString> names;
  std::string const all = text.GetStdString();
  std::size_t start = 0;
  for (;;)
  {
    std::size_t const end = all.find(';', start);
    names.emplace_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
    if (end == std::string::npos)
      return names;
    start = end + 1;
  }
}
} // namespace

CMultiSpriteButton::CMultiSpriteButton(CButtonType* type, CGraphics& graphics, CGui& gui, CString const& sprite,
                                       CVector2<short> position, CString parentName, CString tooltipType,
                                       CString tooltipText, CString delayedTooltipText, C2dObject* parent, CString,
                                       CString font)
  : CButtonStandard(type, graphics, gui, sprite, position, parentName, tooltipType, tooltipText, delayedTooltipText,
                    parent, font, CString(), CENTER, CVector2<int>(0, 0), CPoint<int>(0, 0)),
    m_pGraphics(&graphics)
{
}

CMultiSpriteButton::~CMultiSpriteButton()
{
  // Runs before the base destructor, while the button part these sprites are attached to still
  // exists.
  for (CGraphicalObject* sprite : m_Sprites)
    m_pGraphics->Delete2dObject(sprite, false);
}

void CMultiSpriteButton::ShowOnSprites(unsigned short frame)
{
  for (CGraphicalObject* sprite : m_Sprites)
    sprite->SetState(frame);
}

void CMultiSpriteButton::OnUp()
{
  CButtonStandard::OnUp();
  ShowOnSprites(1);
}

void CMultiSpriteButton::OnDown()
{
  CButtonStandard::OnDown();
  ShowOnSprites(2);
}

void CMultiSpriteButton::OnOver()
{
  CButtonStandard::OnOver();
  ShowOnSprites(3);
}

void CMultiSpriteButton::OnDisable()
{
  CButtonStandard::OnDisable();
  ShowOnSprites(4);
}

void CMultiSpriteButton::SetProperties(CPropertyMap const& properties)
{
  CGraphicalObject* own = AccessSprite();
  // Contains first: asking for a missing name would add it to the caller's table.
  if (own == nullptr || !properties.Contains(CString("sprites")))
    return;
  std::vector<CString> const names = SplitNames(properties.Get(CString("sprites")).GetText());
  int const n = static_cast<int>(names.size());
  CVector2<short> const whole = own->GetSize();
  for (int i = 0; i < n; ++i)
  {
    CString const& name = names[static_cast<std::size_t>(i)];
    if (name.IsEmpty())
      continue;
    if (m_pGraphics->GetSpriteType(name) == nullptr)
    {
      GetGui()->LogMissingOnce("sprite type", name);
      continue;
    }
    CString noText;
    CGraphicalObject* sprite = m_pGraphics->CreateVisible2dObj(name, nullptr, false, noText);
    if (sprite == nullptr)
      continue;
    CVector2<short> const size = sprite->GetSize();
    // Whole rows only, worked out for each sprite from its own height: a button 90 high holds 3
    // rows of 30 but 2 of 40.
    int const rows = size.y > 0 ? whole.y / size.y : 0;
    if (size.x <= 0 || rows == 0)
    {
      // No place in the grid: a sprite without a size, or one taller than the button.
      if (size.x > 0 && size.y > 0)
        Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
            << "Multi-sprite button \"" << GetName() << "\": the sprite \"" << name << "\" is " << size.y
            << " high, taller than the button's " << whole.y << "; it is left out." << std::endl;
      // Not yet in m_Sprites, so the destructor would never reach it.
      m_pGraphics->Delete2dObject(sprite, false);
      continue;
    }
    sprite->DetachFromAll();
    sprite->AttachTo(own);
    // Cells are filled by index, so a skipped name leaves a gap. With 6 names, a 120 by 90 button
    // and 40 by 30 sprites there are 3 rows, 2 columns and a step of 40: index 0 moves by (0, 60),
    // index 4 by (40, 30).
    int const column = i / rows;
    int const row = rows - 1 - i % rows;
    int const columns = n / rows;
    // Fewer names than rows make columns 0; the test avoids dividing by it, and every index is
    // then in column 0 anyway.
    int const step = columns >= 1 ? (whole.x - size.x) / columns : 0;
    sprite->MoveRelative(CPoint<int>(step * column, size.y * row));
    sprite->Activate();
    sprite->SetState(1);
    m_Sprites.push_back(sprite);
  }
}
