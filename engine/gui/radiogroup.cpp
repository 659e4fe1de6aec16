/*
 * Keeps one check box of a set down by listening to the boxes' own notices. OnSelected puts the
 * live boxes up silently, sets the chosen one down with notice and then tells the group's
 * observers; OnClick and SetSelected change boxes without telling those observers. The changes run
 * under a CWalk, whose count makes the group ignore the notices it causes itself. Members carry a
 * shared alive token, so a deleted box is recognised without touching it.
 */
#include "engine/gui/radiogroup.h"

#include <algorithm>

#include "engine/gui/radiogrouptype.h"

namespace
{
CString KeyOf(CString const& name)
{
  CString key = name;
  key.ToLower();
  return key;
}

// Counts the group's own ticking and unticking, whose notices it does not answer.
class CWalk
{
public:
  // A count and not a flag, because walks can nest: the end of an inner one must not reopen the
  // handlers while an outer one still runs.
  explicit CWalk(int& depth) : m_nDepth(depth) { ++m_nDepth; }
  ~CWalk() { --m_nDepth; }
  CWalk(CWalk const&) = delete;
  CWalk& operator=(CWalk const&) = delete;

private:
  int& m_nDepth;
};
} // namespace

CRadioButtonGroup::CRadioButtonGroup(CGuiType* type, CGraphics& graphics, CGui& gui)
  : CGuiObject(type, &gui), m_Graphics(graphics), m_pType(dynamic_cast<CRadioButtonGroupType*>(type))
{
}

CRadioButtonGroup::CRadioButtonGroup(CGuiType* type, CGraphics& graphics, CGui& gui, CRadioButtonGroupType& record,
                                     unsigned short priority, CString, std::vector<CString> const& names)
  : CRadioButtonGroup(type, graphics, gui)
{
  for (CString const& name : names)
    if (CCheckBox* box = record.CreateCheckBox(name))
      Attach(box, name);
  SetPriority(static_cast<float>(priority));
}

CRadioButtonGroup::~CRadioButtonGroup()
{
  // Tests the token alone: a box killed but not yet deleted still has the group as an observer and
  // must be left too.
  for (SMember const& member : m_Members)
    if (*member.alive)
      member.box->TCheckBox::Detach(this);
}

bool CRadioButtonGroup::IsLive(SMember const& member)
{
  // The token comes first, since the box pointer may be used only while it is true.
  return *member.alive && !member.box->IsKilled();
}

std::vector<CRadioButtonGroup::SMember> CRadioButtonGroup::LiveMembers() const
{
  std::vector<SMember> live;
  for (SMember const& member : m_Members)
    if (IsLive(member))
      live.push_back(member);
  return live;
}

CRadioButtonGroup::SMember* CRadioButtonGroup::Find(CString const& name)
{
  // The entry is found even when its box is gone, so callers test the token or IsLive before they
  // use the box.
  CString const key = KeyOf(name);
  for (SMember& member : m_Members)
    if (member.key == key)
      return &member;
  return nullptr;
}

int CRadioButtonGroup::GetBoxCount() const
{
  return static_cast<int>(LiveMembers().size());
}

void CRadioButtonGroup::Attach(CCheckBox* box, CString const& name)
{
  if (box == nullptr)
    return;
  {
    CWalk walk(m_nWalking);
    box->SetUp();
  }
  box->SetRadioMode(true);
  if (SMember* held = Find(name))
  {
    if (*held->alive && held->box != box)
      held->box->TCheckBox::Detach(this);
    std::erase_if(m_Members, [held](SMember const& m) { return &m == held; });
  }
  // One observation a box, whatever names it is held under.
  if (std::none_of(m_Members.begin(), m_Members.end(), [box](SMember const& m) { return m.box == box; }))
    box->TCheckBox::Attach(this);
  m_Members.push_back(SMember{KeyOf(name), box, box->GetAliveToken()});
}

TCheckBox* CRadioButtonGroup::GetCheckBox(CString const& name)
{
  SMember* member = Find(name);
  return member != nullptr && *member->alive ? member->box : nullptr;
}

TCheckBox* CRadioButtonGroup::GetSelected() const
{
  if (m_pSelected == nullptr)
    return nullptr;
  // m_pSelected is not cleared when its box goes, so it is only compared here, and given out once
  // a member's token vouches for it.
  for (SMember const& member : m_Members)
    if (member.box == m_pSelected && *member.alive)
      return m_pSelected;
  return nullptr;
}

void CRadioButtonGroup::SetSelected(CString const& name)
{
  CWalk walk(m_nWalking);
  for (SMember const& member : LiveMembers())
    member.box->SetUpWithoutNotify();
  SMember* chosen = Find(name);
  if (chosen == nullptr || !IsLive(*chosen))
    return;
  chosen->box->SetDownWithoutNotify();
  m_pSelected = chosen->box;
}

void CRadioButtonGroup::OnSelected(TCheckBox* selected)
{
  if (m_nWalking > 0)
    return;
  auto* box = dynamic_cast<CCheckBox*>(selected);
  {
    CWalk walk(m_nWalking);
    m_pSelected = selected;
    for (SMember const& member : LiveMembers())
      if (IsLive(member))
        member.box->SetUpWithoutNotify();
    // A handler of the boxes' notices may have killed the one just ticked.
    auto const held = std::find_if(m_Members.begin(), m_Members.end(),
                                   [box](SMember const& m) { return m.box == box && IsLive(m); });
    // If the cast gave null no member matches, as Attach refuses null boxes, so box is used only
    // when it was found.
    if (held != m_Members.end())
      box->SetDown();
  }
  // Outside the walk, so that a box ticked by a handler of OnChanged is answered by OnSelected
  // again.
  NotifyChanged();
}

void CRadioButtonGroup::OnClick()
{
  if (m_nWalking > 0)
    return;
  CWalk walk(m_nWalking);
  // Tests each member again, because a notice from SetUp may have killed a box later in the copy.
  for (SMember const& member : LiveMembers())
    if (IsLive(member) && !member.box->WasRadioClicked())
      member.box->SetUp();
}
