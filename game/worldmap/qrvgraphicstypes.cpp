// The game's entries of the type factory and the factories of the province objects.
#include "engine/foundation/exception.h"
#include "engine/foundation/keywords.h"
#include "engine/graphics/graphicsset.h"
#include "game/country/countrydatabase.h"
#include "game/rules/gamelog.h"
#include "game/worldmap/flagobject.h"
#include "game/worldmap/projection.h"
#include "game/worldmap/provinceobject.h"
#include "game/worldmap/qrvbitmapfont.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/unitavatars.h"
#include "game/worldmap/shields.h"

// Makes the game's type records while interface files are read, then turns those records into map
// objects on request. Create chooses the record class by keyword; later the province, water, flag
// and projection factories find a record by name through GetType, build an object from it and add
// it to the caller's set. The records must therefore be read before these factories are called, or
// they return null. The two avatar factories need no record and pass the model name straight to
// the constructor.
CPersistent* CQRVGraphics::Create(CReader& reader, int token)
{
  switch (token) {
  case KW_provinceType:
    return new CProvinceType(*this);
  case KW_provinceWaterType:
    return new CProvinceWaterType(*this);
  case KW_flagType:
    return new CFlagType(*this);
  case KW_maskedShieldType:
    return new CMaskedSpriteType(*this, m_FlagTexturemap);
  case KW_bitmapfont:
    return new CQRVBitmapFont(*this);
  case KW_projectionType:
    return new CProjectionType(*this);
  default:
    return CGraphics::Create(reader, token);
  }
}

CProvinceObject* CQRVGraphics::CreateProvince(CString const& typeName, CGraphicsSet& set,
                                              CArray<CPixel> const& pixels, CPixel const& position,
                                              CQRVMapCache const& cache, int id, bool)
{
  // The shape is worked out before the type name is looked up, so a missing record still costs
  // that work. The unnamed last argument is dropped here.
  return CreateProvince(typeName, set, MakeProvinceShape(pixels, position, cache), position, cache, id);
}

CProvinceObject* CQRVGraphics::CreateProvince(CString const& typeName, CGraphicsSet& set, SProvinceShape&& shape,
                                              CPixel const& position, CQRVMapCache const& cache, int id)
{
  // The cast gives null for an absent record and also for one of another kind under the same name,
  // so both end in the same null return.
  auto* type = dynamic_cast<CProvinceType*>(GetType(typeName));
  if (type == nullptr) {
    if (!m_bMissingProvinceTypeLogged)
      Log(__FILE__, __LINE__, LOG_ERROR) << "No provinceType \"" << typeName << "\" in the interface files" << std::endl;
    // One flag serves every name: once a missing "A" is logged, a missing "B" returns null without
    // a message.
    m_bMissingProvinceTypeLogged = true;
    return nullptr;
  }
  // The shape is handed on here, so the caller must not count on its contents afterwards; on the
  // null return above it is left untouched.
  CProvinceObject* object = type->Instantiate(std::move(shape), position, cache, id);
  set.Add3dObject(object);
  return object;
}

CProvinceWaterObject* CQRVGraphics::CreateProvinceWater(CString const& typeName, CGraphicsSet& set,
                                                        CPixel const& position, int id)
{
  // Unlike land, water needs neither a shape nor the height cache, and its separate flag keeps a
  // missing land record from silencing this message.
  auto* type = dynamic_cast<CProvinceWaterType*>(GetType(typeName));
  if (type == nullptr) {
    if (!m_bMissingWaterTypeLogged)
      Log(__FILE__, __LINE__, LOG_ERROR) << "No provinceWaterType \"" << typeName << "\" in the interface files" << std::endl;
    m_bMissingWaterTypeLogged = true;
    return nullptr;
  }
  CProvinceWaterObject* object = type->Instantiate(position, id);
  set.Add3dObject(object);
  return object;
}

void CQRVGraphics::LoadFlagTextures()
{
  m_FlagTexturemap.CreatTexturesFromDisc(CString("gfx\\flags"), CCountryDataBase::AccessInstance(), *this);
}

CFlagObject* CQRVGraphics::CreateOnMapFlag(CCountryTag const& tag, CGraphicsSet& set, CDisplayWindow* window,
                                           CString const& typeName)
{
  auto* type = dynamic_cast<CFlagType*>(GetType(typeName));
  if (type == nullptr)
  {
    if (!m_bMissingFlagTypeLogged)
      Log(__FILE__, __LINE__, LOG_ERROR) << "No flagType \"" << typeName << "\" in the interface files" << std::endl;
    m_bMissingFlagTypeLogged = true;
    return nullptr;
  }
  // The set is given to the constructor as well as receiving the flag below; window is passed on
  // without a null check.
  auto* flag = new CFlagObject(*this, set, window, tag, type, m_FlagTexturemap);
  set.Add3dObject(flag);
  return flag;
}

void CQRVGraphics::CheckMapTypes() const
{
  // The same cast as in CreateProvince, so a record of the wrong kind fails here too, before a
  // null object can come of it.
  if (dynamic_cast<CProvinceType*>(GetType(CString(PROVINCE_TYPE))) == nullptr)
    KELDANE_THROW(CFileException, "The interface files define no provinceType \"Provinces\"");
  if (dynamic_cast<CProvinceWaterType*>(GetType(CString(PROVINCE_WATER_TYPE))) == nullptr)
    KELDANE_THROW(CFileException, "The interface files define no provinceWaterType \"ProvinceWater\"");
}

CQRVSmallAvatar* CQRVGraphics::CreateQRVSmallAvatar(CString const& model, CGraphicsSet& set, CGraphicsSet& farSet)
{
  // farSet only goes to the constructor; the avatar itself is added to set.
  auto* avatar = new CQRVSmallAvatar(model, *this, set, farSet);
  set.Add3dObject(avatar);
  return avatar;
}

CQRVMovingSmallAvatar* CQRVGraphics::CreateQRVMovingSmallAvatar(CConstruction* construction, CString const& model,
                                                               CGraphicsSet& set, CGraphicsSet& secondSet)
{
  auto* avatar = new CQRVMovingSmallAvatar(construction, model, *this, set, secondSet);
  set.Add3dObject(avatar);
  return avatar;
}

CProjectionObject* CQRVGraphics::CreateProjectionObject(CGraphicsSet& set, CString const& typeName,
                                                       CGraphicalObject* object)
{
  // Missing names are remembered one by one: "A" asked for twice logs once, and "B" still gets its
  // own message.
  auto* type = dynamic_cast<CProjectionType*>(GetType(typeName));
  if (type == nullptr)
  {
    // Asked for every frame by some callers: each missing name is reported once.
    if (m_MissingProjectionTypes.insert(typeName.GetStdString()).second)
      Log(__FILE__, __LINE__, LOG_ERROR) << "No projectionType \"" << typeName << "\" in the interface files" << std::endl;
    return nullptr;
  }
  auto* projection = new CProjectionObject(type, object);
  // Activated before it is added, so the set receives a projection that is already running.
  projection->Activate();
  set.Add3dObject(projection);
  return projection;
}
