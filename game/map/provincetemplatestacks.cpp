// The unit shields of a province template: which of the four stacks a unit belongs in, the
// seven slots of each stack, and where each shield stands.
#include "game/map/provincetemplate.h"
#include "game/map/stackunit.h"
#include "game/map/templategraphics.h"

bool CProvinceTemplate::ChooseStack(TStackUnit& unit, UNIT_STACK& stack) const
{
  // A fleet in port shows no shield.
  CProvinceTemplate const* location = unit.GetLocationTemplate();
  if (unit.IsNavy() && location != nullptr && location->IsLand())
    return false;
  if (unit.InCombat())
    stack = unit.IsAttacker() ? STACK_ATTACKING : STACK_DEFENDING;
  else
    stack = unit.IsMoving() ? STACK_MOVING : STACK_STANDING;
  return true;
}

int CProvinceTemplate::FindEmptySlot(UNIT_STACK stack) const
{
  for (int slot = 0; slot < SLOTS_PER_STACK; ++slot)
    if (m_Slots[stack][slot].unit == nullptr)
      return slot;
  return -1;
}

void CProvinceTemplate::ClearSlotOf(UNIT_STACK stack, TStackShield* shield)
{
  // A shield stands in one slot at most.
  for (SSlot& slot : m_Slots[stack])
    if (slot.shield == shield)
    {
      slot = SSlot();
      return;
    }
}

CProvinceTemplate::SStacked* CProvinceTemplate::FindStacked(TStackUnit const* unit)
{
  for (SStacked& stacked : m_Stacked)
    if (stacked.unit == unit)
      return &stacked;
  return nullptr;
}

CProvinceTemplate::SStacked const* CProvinceTemplate::FindStacked(TStackUnit const* unit) const
{
  return const_cast<CProvinceTemplate*>(this)->FindStacked(unit);
}

bool CProvinceTemplate::GetStack(TStackUnit* unit, UNIT_STACK& stack) const
{
  SStacked const* stacked = FindStacked(unit);
  if (stacked == nullptr)
    return false;
  stack = stacked->stack;
  return true;
}

TStackShield* CProvinceTemplate::GetShield(TStackUnit* unit) const
{
  SStacked const* stacked = FindStacked(unit);
  return stacked == nullptr ? nullptr : stacked->shield;
}

void CProvinceTemplate::AddToStack(TStackUnit* unit)
{
  UNIT_STACK stack;
  if (unit == nullptr || !ChooseStack(*unit, stack))
    return;
  // A unit added again starts afresh: its old shield would otherwise stay in a slot for good.
  RemoveFromStack(unit);
  m_Stacked.push_back(SStacked{unit, stack, nullptr});
  int const slot = FindEmptySlot(stack);
  if (slot < 0)
    return;
  if (m_pGraphics == nullptr)
    m_pGraphics = TTemplateGraphics::AccessInstance();
  TStackShield* shield = m_pGraphics->CreateShield(*this, *unit);
  m_Slots[stack][slot] = SSlot{unit, shield};
  // Found again: creating the shield may have stacked other units.
  if (SStacked* stacked = FindStacked(unit))
    stacked->shield = shield;
  SetFlagPositions(stack);
}

void CProvinceTemplate::ChangeStack(TStackUnit* unit)
{
  SStacked* stacked = unit != nullptr ? FindStacked(unit) : nullptr;
  if (stacked == nullptr)
    return;
  UNIT_STACK const oldStack = stacked->stack;
  UNIT_STACK newStack;
  if (!ChooseStack(*unit, newStack))
    return;
  stacked->stack = newStack;
  TStackShield* shield = stacked->shield;
  if (shield == nullptr)
    return;
  shield->SetSuperState(unit->IsRetreating() ? 2 : 1);
  ClearSlotOf(oldStack, shield);
  int const slot = FindEmptySlot(newStack);
  if (slot < 0)
  {
    // The new stack is full: the unit keeps its stack but loses its shield (found again: the
    // shield's calls may have changed the block).
    if (SStacked* entry = FindStacked(unit))
      entry->shield = nullptr;
    m_pGraphics->DeleteShield(shield);
    return;
  }
  m_Slots[newStack][slot] = SSlot{unit, shield};
  SetFlagPositions(newStack);
  SetFlagPositions(oldStack);
}

void CProvinceTemplate::RemoveFromStack(TStackUnit* unit)
{
  SStacked* stacked = unit != nullptr ? FindStacked(unit) : nullptr;
  if (stacked == nullptr)
    return;
  UNIT_STACK const stack = stacked->stack;
  TStackShield* shield = stacked->shield;
  m_Stacked.erase(m_Stacked.begin() + (stacked - m_Stacked.data()));
  if (shield != nullptr)
  {
    ClearSlotOf(stack, shield);
    shield->Deactivate();
    m_pGraphics->DeleteShield(shield);
  }
}

void CProvinceTemplate::ClearStacks()
{
  TTemplateGraphics* graphics = m_pGraphics != nullptr ? m_pGraphics : TTemplateGraphics::AccessInstance();
  std::vector<SStacked> stacked;
  stacked.swap(m_Stacked);
  for (SStacked const& entry : stacked)
    if (entry.shield != nullptr)
      graphics->DeleteShield(entry.shield);
  for (auto& stack : m_Slots)
    for (SSlot& slot : stack)
      slot = SSlot();
}

void CProvinceTemplate::SetFlagPositions(UNIT_STACK stack)
{
  SSlot* slots = m_Slots[stack];
  // The taken slots move forward in their order, in one pass: the stack is mostly one shield.
  int taken = 0;
  for (int slot = 0; slot < SLOTS_PER_STACK; ++slot)
  {
    if (slots[slot].unit == nullptr)
      continue;
    if (slot != taken)
    {
      slots[taken] = slots[slot];
      slots[slot] = SSlot();
    }
    ++taken;
  }
  for (int k = 0; k < taken; ++k)
  {
    if (slots[k].unit == nullptr || slots[k].shield == nullptr)
      continue;
    CVector3<float> position = m_StackPositions[stack];
    if (slots[k].unit->IsArmy())
    {
      position = position + _FlagOffsets[k];
      position.y += 4.5f;
    }
    else
    {
      position = position + _FlagOffsets[7 + k];
      position.y += 2.5f;
    }
    slots[k].shield->SetTranslation(position);
  }
}
