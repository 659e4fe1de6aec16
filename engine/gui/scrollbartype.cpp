/*
 * Turns a scroll bar record read from data into live scroll bars. Reading fills plain fields and a
 * map of nested button records that this record owns; the part fields hold just names into that
 * map. InitPostRead then fills unset fields from ancestor records and corrects the step, so it has
 * to run after reading and before Instantiate, or the bar is built without its inherited values.
 * Instantiate builds a bar only when all four part names resolve, and the three part-creating
 * methods turn such a name into a widget and hand it to the interface object's list.
 */
#include "engine/gui/scrollbartype.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/buttontype.h"
#include "engine/gui/gui.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/track.h"

namespace
{
CVector2<short> Short(CPoint<int> const& point)
{
  return CVector2<short>(static_cast<short>(point.x), static_cast<short>(point.y));
}
// The cast wraps instead of clamping: a side of -1 becomes 65535.
CVector2<unsigned short> UnsignedShort(CPoint<int> const& point)
{
  return CVector2<unsigned short>(static_cast<unsigned short>(point.x), static_cast<unsigned short>(point.y));
}
} // namespace

// The token list drives inheritance in InitPostRead. A new inherited field needs an entry here and
// a case in both IsSet and CopyFrom: without the first it counts as set and is not copied, without
// the second it stays unset. The parent name, lockable and drag are not listed, so each record
// states its own.
CScrollbarType::CScrollbarType(CGraphics& graphics, CGui& gui)
  : m_pGraphics(&graphics), m_pGui(&gui),
    m_Inherited{KW_track,   KW_slider,   KW_rightButton, KW_leftButton, KW_position,   KW_priority,  KW_size,
                KW_borderSize, KW_maxValue, KW_minValue, KW_stepSize, KW_startValue, KW_horizontal}
{
}

CScrollbarType::~CScrollbarType()
{
  m_Buttons.ForEach([](CGuiType* button) { delete button; });
}

CPersistent* CScrollbarType::Create(CReader& reader, int token)
{
  if (token == KW_guiButtonType)
    return new CButtonType(*m_pGraphics, *m_pGui);
  return CFactory::Create(reader, token);
}

void CScrollbarType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_slider:
    reader.Read(m_Slider);
    break;
  case KW_track:
    reader.Read(m_Track);
    break;
  case KW_rightButton:
    reader.Read(m_RightButton);
    break;
  case KW_leftButton:
    reader.Read(m_LeftButton);
    break;
  case KW_parent:
    reader.Read(m_Parent);
    break;
  case KW_position:
    reader.Read(m_Position);
    break;
  case KW_size:
    reader.Read(m_Size);
    break;
  case KW_borderSize:
    reader.Read(m_BorderSize);
    break;
  case KW_maxValue:
    reader.Read(m_fMaxValue);
    break;
  case KW_minValue:
    reader.Read(m_fMinValue);
    break;
  case KW_stepSize:
    reader.Read(m_fStepSize);
    break;
  case KW_startValue:
    reader.Read(m_fStartValue);
    break;
  case KW_priority:
    reader.Read(m_fPriority);
    break;
  case KW_horizontal:
    reader.Read(m_nHorizontal);
    break;
  case KW_lockable:
    reader.Read(m_bLockable);
    break;
  case KW_drag:
    reader.Read(m_bDrag);
    break;
  case KW_guiButtonType:
  {
    auto* button = new CButtonType(*m_pGraphics, *m_pGui);
    reader.Read(*button);
    // The name is known only once the record has been read, so this test cannot come earlier. A
    // dropped record must be deleted here, because the destructor frees just what the map holds.
    if (!CTernary<CGuiType*>::CanHold(button->GetName()))
    {
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
          << "Scroll bar record \"" << GetName() << "\": a button record without a name in " << reader.GetFileName()
          << " is dropped." << std::endl;
      delete button;
      break;
    }
    // With a repeated name the later record takes the place of the earlier one, which is freed
    // here.
    if (CGuiType* held = m_Buttons.Get(button->GetName()))
      delete held;
    m_Buttons.Add(button->GetName(), button);
    break;
  }
  default:
    CGuiType::ReadMember(reader, token);
  }
}

// Zero stands for "not given", so an explicit 0 is inherited over like a missing field. A point
// counts as set only when both coordinates are nonzero: a position of (0, 40) is unset and is
// replaced as a whole.
bool CScrollbarType::IsSet(int token) const
{
  auto point = [](CPoint<int> const& p) { return p.x != 0 && p.y != 0; };
  switch (token)
  {
  case KW_track:
    return !m_Track.IsEmpty();
  case KW_slider:
    return !m_Slider.IsEmpty();
  case KW_rightButton:
    return !m_RightButton.IsEmpty();
  case KW_leftButton:
    return !m_LeftButton.IsEmpty();
  case KW_position:
    return point(m_Position);
  case KW_size:
    return point(m_Size);
  case KW_borderSize:
    return point(m_BorderSize);
  case KW_priority:
    return m_fPriority != 0.0f;
  case KW_maxValue:
    return m_fMaxValue != 0.0f;
  case KW_minValue:
    return m_fMinValue != 0.0f;
  case KW_stepSize:
    return m_fStepSize != 0.0f;
  case KW_startValue:
    return m_fStartValue != 0.0f;
  default:
    return true;  // horizontal always counts as set
  }
}

void CScrollbarType::CopyFrom(int token, CScrollbarType const& from)
{
  switch (token)
  {
  case KW_track:
    m_Track = from.m_Track;
    break;
  case KW_slider:
    m_Slider = from.m_Slider;
    break;
  case KW_rightButton:
    m_RightButton = from.m_RightButton;
    break;
  case KW_leftButton:
    m_LeftButton = from.m_LeftButton;
    break;
  case KW_position:
    m_Position = from.m_Position;
    break;
  case KW_size:
    m_Size = from.m_Size;
    break;
  case KW_borderSize:
    m_BorderSize = from.m_BorderSize;
    break;
  case KW_priority:
    m_fPriority = from.m_fPriority;
    break;
  case KW_maxValue:
    m_fMaxValue = from.m_fMaxValue;
    break;
  case KW_minValue:
    m_fMinValue = from.m_fMinValue;
    break;
  case KW_stepSize:
    m_fStepSize = from.m_fStepSize;
    break;
  case KW_startValue:
    m_fStartValue = from.m_fStartValue;
    break;
  default:
    break;
  }
}

void CScrollbarType::InitPostRead(Registry* registry)
{
  std::vector<CGuiType*> buttons;
  m_Buttons.ForEach([&buttons](CGuiType* button) { buttons.push_back(button); });
  for (CGuiType* button : buttons)
    button->InitPostRead(registry);

  auto anyUnset = [this] {
    return std::any_of(m_Inherited.begin(), m_Inherited.end(), [this](int token) { return !IsSet(token); });
  };
  // Without a registry or a parent name the fields stay as read, but the step is still checked
  // below.
  if (registry != nullptr && !m_Parent.IsEmpty() && anyUnset())
  {
    // The shared walk ends at a missing parent or a circle, with a log line.
    for (CGuiType* ancestor : GetParentChain(*registry))
    {
      auto* parent = dynamic_cast<CScrollbarType*>(ancestor);
      if (parent == nullptr)
        continue;
      // The nearest ancestor with a set value wins, since a filled field is skipped from then on.
      // An ancestor's own unset value leaves the field unset, so the walk goes on to the next one.
      for (int token : m_Inherited)
        if (!IsSet(token))
          CopyFrom(token, *parent);
      if (!anyUnset())
        break;
    }
  }
  // Checked after inheritance, so a step of 0 may first be supplied by an ancestor. A negative
  // step counts as set and comes straight here.
  if (m_fStepSize <= 0.0f)
  {
    float const span = m_fMaxValue - m_fMinValue;
    // A span of 0.5 gives a step of 0.5, a span of 10 gives 1, and an empty or reversed range also
    // gives 1.
    float const step = span > 0.0f && span < 1.0f ? span : 1.0f;
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "Scroll bar record \"" << GetName() << "\": stepSize " << m_fStepSize << " is not positive; the step is "
        << step << "." << std::endl;
    m_fStepSize = step;
  }
}

// Looks in this record, then in its direct parent only, unlike the field walk over the whole
// chain. A part name inherited from further up resolves only if one of these two holds the button
// record.
CButtonType* CScrollbarType::ButtonType(CString const& name)
{
  if (auto* own = dynamic_cast<CButtonType*>(m_Buttons.Get(name)))
    return own;
  if (!m_Parent.IsEmpty())
    if (auto* parent = dynamic_cast<CScrollbarType*>(m_pGui->GetGuiType(m_Parent)))
      return dynamic_cast<CButtonType*>(parent->m_Buttons.Get(name));
  return nullptr;
}

CScrollbar* CScrollbarType::Instantiate(CGraphics& graphics, CGui& gui)
{
  // Tested before anything is constructed, so a missing part leaves no half-built bar behind.
  for (CString const* name : {&m_Slider, &m_Track, &m_RightButton, &m_LeftButton})
    if (ButtonType(*name) == nullptr)
    {
      // Logged once per record, however often a bar is requested; the first name that fails is the
      // one reported.
      if (!m_bLoggedMissing)
        Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
            << "Scroll bar record \"" << GetName() << "\": no button record \"" << *name
            << "\" here or in its parent; no bar is made." << std::endl;
      m_bLoggedMissing = true;
      return nullptr;
    }
  return new CScrollbar(this, graphics, gui, *this, m_Slider, m_Track, m_RightButton, m_LeftButton, Short(m_Position),
                        UnsignedShort(m_Size), UnsignedShort(m_BorderSize), m_fMaxValue, m_fMinValue, m_fStartValue,
                        m_fStepSize, m_Parent, static_cast<unsigned short>(m_nHorizontal), m_bLockable, m_bDrag);
}

// Returns null, with nothing appended, when the name does not resolve. The list owns the widget,
// so the caller must not delete the returned pointer.
CButtonStandard* CScrollbarType::CreateButtonStandard(CString const& name, C2dObject* origin)
{
  CButtonType* type = ButtonType(name);
  if (type == nullptr)
    return nullptr;
  CPoint<int> const screen = m_pGraphics->GetResolution();
  CButtonStandard* button = type->InstantiateStandardButton(*m_pGraphics, *m_pGui, origin, CVector2<int>(screen.x, screen.y));
  m_pGui->AppendGuiObject(button);
  return button;
}

CButtonDrag* CScrollbarType::CreateButtonDrag(CString const& name, C2dObject* origin)
{
  CButtonType* type = ButtonType(name);
  if (type == nullptr)
    return nullptr;
  // The slider gets a zero vector where the end buttons and the track get the screen resolution.
  CButtonDrag* button = type->InstantiateButtonDrag(*m_pGraphics, *m_pGui, origin, CVector2<int>(0, 0));
  m_pGui->AppendGuiObject(button);
  return button;
}

CTrack* CScrollbarType::CreateTrack(CString const& name, C2dObject* origin)
{
  CButtonType* type = ButtonType(name);
  if (type == nullptr)
    return nullptr;
  CPoint<int> const screen = m_pGraphics->GetResolution();
  CTrack* track = type->InstantiateTrack(*m_pGraphics, *m_pGui, origin, CVector2<int>(screen.x, screen.y));
  m_pGui->AppendGuiObject(track);
  return track;
}
