#include "engine/graphics/graphicalobject.h"

#include "engine/graphics/objecttype.h"

int gfx_obj_count = 0;

CGraphicalObject::CGraphicalObject()
{
  ++gfx_obj_count;
}

CGraphicalObject::~CGraphicalObject()
{
  --gfx_obj_count;
  // Not virtual here: a subclass is already gone, and its overrides must not run.
  CGraphicalObject::Detach();
  if (m_pChild != nullptr)
    m_pChild->SetPrevious(nullptr);
}

CString const& CGraphicalObject::GetTexture() const
{
  static CString const empty;
  return empty;
}

void CGraphicalObject::AttachTo(CGraphicalObject* parent)
{
  if (parent == nullptr)
    return;
  CGraphicalObject* last = parent->m_pChild;
  if (last == nullptr)
  {
    m_pPrevious = parent;
    parent->SetChild(this);
    return;
  }
  // A node whose link points at itself ends the chain as well.
  while (last->m_pSiblings != nullptr && last->m_pSiblings != last)
    last = last->m_pSiblings;
  last->SetSiblings(this);
  m_pPrevious = last;
}

bool CGraphicalObject::Detach()
{
  if (m_pPrevious != nullptr)
  {
    if (m_pPrevious->m_pSiblings == this)
      m_pPrevious->SetSiblings(m_pSiblings);
    else
      m_pPrevious->SetChild(m_pSiblings);
  }
  if (m_pSiblings != nullptr)
    m_pSiblings->SetPrevious(m_pPrevious);
  m_pPrevious = nullptr;
  m_pSiblings = nullptr;
  return true;
}

void CGraphicalObject::DetachFromAll()
{
  CGraphicalObject::Detach();
}

void CGraphicalObject::WalkTree_UpdateBranchSiblingsAndChildren(CGraphicalObject* node,
                                                                 CMatrix4<float> const& parentAbsolute)
{
  // Siblings in a loop, children by recursion: the depth is the tree's, not the set's size.
  for (; node != nullptr; node = node->m_pSiblings == node ? nullptr : node->m_pSiblings)
  {
    node->m_AbsoluteMatrix = node->m_RelativeMatrix * parentAbsolute;
    if (node->m_pChild != nullptr)
      WalkTree_UpdateBranchSiblingsAndChildren(node->m_pChild, node->m_AbsoluteMatrix);
  }
}

void CGraphicalObject::UpdateAbsoluteMatrix()
{
  // Back along the left siblings to the first of the chain, whose previous is the parent.
  CGraphicalObject* first = this;
  CGraphicalObject* parent = m_pPrevious;
  while (parent != nullptr && parent->m_pChild != first)
  {
    first = parent;
    parent = parent->m_pPrevious;
  }
  if (parent == nullptr)
    return;
  m_AbsoluteMatrix = m_RelativeMatrix * parent->m_AbsoluteMatrix;
  if (m_pChild != nullptr)
    WalkTree_UpdateBranchSiblingsAndChildren(m_pChild, m_AbsoluteMatrix);
}

void CGraphicalObject::SetModulateColor(CColor const& colour, bool modulate)
{
  m_bModulate = modulate;
  m_ModulateColor = colour;
  float red, green, blue, alpha;
  m_ModulateColor.Get(red, green, blue, alpha);
  SetTransparent(alpha < 1.0f);
}

Windows::ID3DXEffect* CGraphicalObject::GetEffect() const
{
  if (m_pEffect != nullptr)
    return m_pEffect;
  return m_pType != nullptr ? m_pType->GetEffect() : nullptr;
}

CString CGraphicalObject::GetTechnique() const
{
  if (!m_Technique.IsEmpty())
    return m_Technique;
  return m_pType != nullptr ? m_pType->GetTechnique() : CString();
}
