/*
 * Holds a group of 3D objects under one root, with the list of those to draw and the lights that
 * shine on them. Adding an object links it to the root and enters it in the map. The matrix walk
 * follows the root's links, while deletion and the fill of the visible list follow the map. The
 * two can therefore differ once objects are forgotten without being detached.
 */
#include "engine/graphics/graphicsset.h"

#include <algorithm>

#include "engine/graphics/light.h"
#include "platform/d3d9/d3d9.h"

CGraphicsSet::~CGraphicsSet()
{
  CGraphicsSet::DeleteAndRemoveAll();
}

void CGraphicsSet::DeleteAndRemoveAll()
{
  // Emptied first, so an object's destructor that asks the set finds nothing half gone.
  std::map<CGraphicalObject*, CGraphicalObject*> objects;
  objects.swap(m_Objects);
  m_Visible.clear();
  for (auto& entry : objects)
  {
    // The object is unlinked while it is still alive; after the delete there would be nothing left
    // to unlink.
    entry.second->Detach();
    delete entry.second;
  }
}

void CGraphicsSet::RemoveAll()
{
  m_Objects.clear();
  m_Visible.clear();
}

void CGraphicsSet::MaintainConstraints()
{
  CGraphicalObject::WalkTree_UpdateBranchSiblingsAndChildren(&m_Root, CMatrix4<float>());
}

void CGraphicsSet::Add3dObject(CGraphicalObject* object)
{
  if (object == nullptr || m_Objects.contains(object))
    return;
  object->SetGraphicsSet(this);
  object->AttachTo(&m_Root);
  m_Objects.emplace(object, object);
}

void CGraphicsSet::DeleteObject(CGraphicalObject* object)
{
  if (object == nullptr)
    return;
  object->Detach();
  m_Objects.erase(object);
  auto visible = std::find(m_Visible.begin(), m_Visible.end(), object);
  if (visible != m_Visible.end())
    m_Visible.erase(visible);
}

int CGraphicsSet::RenderLights(Windows::IDirect3DDevice9* device)
{
  int index = 0;
  for (int i = 0; i < m_Lights.GetSize(); ++i)
  {
    CLight* light = m_Lights[i];
    if (light->IsActive())
    {
      Windows::D3DLIGHT9 record = light->GetLight();
      device->SetLight(static_cast<Windows::DWORD>(index), &record);
      // With an active, an inactive and an active light, index 0 is enabled, index 1 is disabled,
      // and index 1 is then set and enabled. The answer is 2, and the last loop disables 2 to 7.
      device->LightEnable(static_cast<Windows::DWORD>(index), 1);
      ++index;
    }
    else
    {
      device->LightEnable(static_cast<Windows::DWORD>(index), 0);
    }
  }
  for (int j = index; j < 8; ++j)
    device->LightEnable(static_cast<Windows::DWORD>(j), 0);
  return index;
}

void CGraphicsSet::AddAllToVisibleList()
{
  m_Visible.clear();
  for (auto& entry : m_Objects)
    m_Visible.push_back(entry.first);
}
