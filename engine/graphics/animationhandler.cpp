/*
 * Keeps counted controllers in an array and finds them through a map from name to position.
 */
#include "engine/graphics/animationhandler.h"

#include "platform/d3dxfile/animationcontroller.h"

CAnimationHandler::~CAnimationHandler()
{
  for (int i = 0; i < m_Controllers.GetSize(); ++i)
    if (m_Controllers[i] != nullptr)
      m_Controllers[i]->Release();
  m_Controllers.RemoveAll();
}

Windows::ID3DXAnimationController* CAnimationHandler::GetAnimation(CString const& name)
{
  int position = m_Indices[name];
  if (position <= 0 || position > m_Controllers.GetSize())
    return nullptr;
  return m_Controllers[position - 1];
}

void CAnimationHandler::AddAnimation(CString const& name, Windows::ID3DXAnimationController* controller)
{
  if (controller == nullptr || m_Indices[name] != 0)
    return;
  controller->AddRef();
  m_Controllers.Add(controller);
  // Read after the Add, the size is the new entry's position: 1 for the first controller, which
  // GetAnimation reads at index 0.
  m_Indices[name] = m_Controllers.GetSize();
}
