/*
 * Reads the keys common to type records and gates device setup and release by load type. The
 * two-argument InitForDevice and DeInitForDevice check the prepared flag and the load type, then
 * call the one-argument version that a derived record supplies; their answer tells whether that
 * call was made.
 */
#include "engine/graphics/objecttype.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/object3d.h"

void CObjectType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name:
    reader.Read(m_Name);
    break;
  case KW_loadType:
  {
    CString value;
    reader.Read(value);
    if (value == CString("FRONTEND"))
      m_nLoadType = LOAD_TYPE_FRONTEND;
    else if (value == CString("INGAME"))
      m_nLoadType = LOAD_TYPE_INGAME;
    else
      m_nLoadType = LOAD_TYPE_ALWAYS;
    break;
  }
  case KW_norefcount:
    reader.Read(m_bNoRefCount);
    break;
  default:
    CPersistent::ReadMember(reader, token);
  }
}

bool CObjectType::InitForDevice(CGraphics& graphics, LOAD_TYPE loadType)
{
  // An INGAME record asked with FRONTEND stays as it is and answers false. A LOAD_TYPE_ALWAYS
  // record passes with whichever type comes first, and the flag then turns the second request
  // away.
  if (m_bInitialised || (m_nLoadType != LOAD_TYPE_ALWAYS && m_nLoadType != loadType))
    return false;
  m_bInitialised = true;
  InitForDevice(graphics);
  return true;
}

bool CObjectType::DeInitForDevice(CGraphics& graphics, LOAD_TYPE loadType)
{
  if (!m_bInitialised || (m_nLoadType != LOAD_TYPE_ALWAYS && m_nLoadType != loadType))
    return false;
  m_bInitialised = false;
  DeInitForDevice(graphics);
  return true;
}

int C3dObjectType::ComputeBoundingBox()
{
  m_MinBox = CVector4<float>();
  return 0;
}

int C3dObjectType::ComputeBoundingSphere()
{
  m_SphereCentre = CVector4<float>();
  m_fSphereRadius = 0.0f;
  return 0;
}

C3dVisibleObject* C3dObjectType::Instantiate()
{
  return new C3dVisibleObject(this);
}
