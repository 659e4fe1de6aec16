// CGraphics: the registries of type records read from the .gfx files, the type factory, the
// preparation of types by load type and the creation of objects from types.
#include <string>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/animatedmaptext.h"
#include "engine/graphics/animatedmeshtype.h"
#include "engine/graphics/arrowtype.h"
#include "engine/graphics/bitmapfont.h"
#include "engine/graphics/corneredtilesprite.h"
#include "engine/graphics/d3dfont.h"
#include "engine/graphics/flaretype.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "engine/graphics/lighttype.h"
#include "engine/graphics/maptexttype.h"
#include "engine/graphics/meshtype.h"
#include "engine/graphics/mvlatype.h"
#include "engine/graphics/panelobject.h"
#include "engine/graphics/particletype.h"
#include "engine/graphics/primitiveobject.h"
#include "engine/graphics/progressbar3d.h"
#include "engine/graphics/progressbarsprite.h"
#include "engine/graphics/resizeablesprite.h"
#include "engine/graphics/smallavatar.h"
#include "engine/graphics/renderblock.h"
#include "engine/graphics/spritetype.h"
#include "engine/graphics/textsprite.h"
#include "engine/graphics/object3d.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxmesh/meshprefetch.h"

using namespace Windows;

namespace
{
void LogUnknownType(char const* kind, CString const& name)
{
  Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No " << kind << " type named \"" << name << "\".";
}
} // namespace

// Makes the empty record for a type keyword; its members are read afterwards. Types that need the
// device, the effect pool or the shared handlers get them through their constructors here, so a
// new kind of type needs a case in this switch. Keywords not listed go to the base factory.
CPersistent* CGraphics::Create(CReader& reader, int token)
{
  switch (token)
  {
  case KW_lightType:
    return new CLightType();
  case KW_meshType:
    return new CMeshType(m_pEffectPool, &m_EffectHandler);
  case KW_font:
    return new CD3dFont(*this);
  case KW_mapTextType:
    return new CMapTextType(*this, &m_EffectHandler);
  case KW_spriteType:
    return new CSpriteType(*this);
  case KW_corneredTileSpriteType:
    return new CCorneredTileSpriteType(*this);
  case KW_bitmapfont:
    return new CBitmapFont(*this);
  case KW_textSpriteType:
    return new CTextSpriteType(*this);
  case KW_animatedmaptext:
    return new CAnimatedMapTextType(*this);
  case KW_arrowType:
    return new CArrowType(*this);
  // Both keywords give the same class, so nothing in the new object tells which of the two was
  // written.
  case KW_flareType:
  case KW_gunSmoke:
    return new CFlareType();
  case KW_particleType:
    return new CParticleType();
  case KW_primitiveType:
    return new CPrimitiveType(*this);
  case KW_panelType:
    return new CPanelType(*this);
  case KW_animatedType:
    return new CMvlaType(*this, m_pEffectPool, &m_EffectHandler);
  case KW_animatedMeshType:
    return new CAnimatedMeshType(this, &m_EffectHandler, &m_TextureHandler, &m_AnimationHandler);
  case KW_resizeableSpriteType:
    return new CResizeableSpriteType(*this);
  case KW_progressbartype:
    return new CProgressbarSpriteType(*this);
  case KW_progressbar3dType:
    return new CProgressbar3DType(*this);
  default:
    return CFactory::Create(reader, token);
  }
}

// Each registry is read with this object as the factory, so the entries inside it come back
// through Create above.
void CGraphics::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_spriteTypes:
    reader.Read(m_2dTypes, *this);
    break;
  case KW_objectTypes:
    reader.Read(m_3dTypes, *this);
    break;
  case KW_lightTypes:
    reader.Read(m_LightTypes, *this);
    break;
  case KW_fonts:
    reader.Read(m_Fonts, *this);
    break;
  case KW_bitmapfonts:
    reader.Read(m_BitmapFonts, *this);
    break;
  default:
    CPersistent::ReadMember(reader, token);
  }
}

CFont* CGraphics::GetFont(CString const& name) const
{
  // Device fonts first; a name no device font holds is looked for among the bitmap fonts.
  if (CD3dFont* font = m_Fonts.Get(name))
    return font;
  return m_BitmapFonts.Get(name);
}

// Gathers just the files InitGraphics is about to need: mesh types that load always and are not
// yet prepared. The cast gives null for other kinds of type, which are passed over. The names are
// copied into strings, so the list does not depend on the types while the files are read.
void CGraphics::PrefetchModelFiles()
{
  std::vector<std::string> modelFiles;
  m_3dTypes.ForEach([&modelFiles](C3dObjectType* type) {
    auto const* mesh = dynamic_cast<CMeshType const*>(type);
    if (mesh != nullptr && !mesh->IsInitialised() && mesh->GetLoadType() == CObjectType::LOAD_TYPE_ALWAYS)
      modelFiles.push_back(mesh->GetXFile().GetStdString());
  });
  Halvik::PrefetchXMeshFiles(modelFiles);
}

void CGraphics::InitGraphics()
{
  // The scissor rectangle is saved here and put back at the end, so whatever the preparation of a
  // type does to it does not last.
  m_pDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
  m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
  RECT scissor{};
  m_pDevice->GetScissorRect(&scissor);
  // The model files are read on a few threads (a file already asked for is not read again);
  // the meshes are then made in order.
  PrefetchModelFiles();
  m_3dTypes.ForEach([this](C3dObjectType* type) {
    CObjectType& record = *type;
    // The render blocks are entered in the shared table only when the type answers that it was
    // prepared.
    if (record.InitForDevice(*this, CObjectType::LOAD_TYPE_ALWAYS))
      type->SetUsedRenderBlocks(&m_RenderBlocks);
  });
  // Dropped only after the last 3D type is made, as the meshes are built from this data; the 2D
  // types below do not need it.
  Halvik::DropPrefetchedXMeshes();
  m_2dTypes.ForEach([this](C2dObjectType* type) {
    CObjectType& record = *type;
    record.InitForDevice(*this, CObjectType::LOAD_TYPE_ALWAYS);
  });
  m_pDevice->SetScissorRect(&scissor);
  // These two states are set to fixed values, not to what they were before the call: the scissor
  // test ends off and depth testing on.
  m_pDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
  m_pDevice->SetRenderState(D3DRS_ZENABLE, 1);
}

// Prepares the types of one load type, the 2D ones first. The copies hold the same type pointers,
// so the work reaches the registered types themselves. A 2D type registered during the first walk
// is not visited by it, while a 3D type registered then is, because the second copy is taken
// later.
void CGraphics::InitLoadType(CObjectType::LOAD_TYPE loadType)
{
  // Copies: a type's preparation may register further types.
  CAssociativeArray<CString, C2dObjectType*> types2d = m_2dTypes;
  types2d.ForEach([this, loadType](C2dObjectType* type) {
    CObjectType& record = *type;
    // The load type is compared first, so types of another kind are never asked to prepare
    // themselves. The step that follows depends on the answer.
    if (record.GetLoadType() == loadType && record.InitForDevice(*this, loadType))
      type->TransparanceCheck(true);
  });
  CAssociativeArray<CString, C3dObjectType*> types3d = m_3dTypes;
  types3d.ForEach([this, loadType](C3dObjectType* type) {
    CObjectType& record = *type;
    if (record.GetLoadType() == loadType && record.InitForDevice(*this, loadType))
      type->SetUsedRenderBlocks(&m_RenderBlocks);
  });
}

// The counterpart of InitLoadType, again walking copies so that the registries may change
// meanwhile. The types stay registered and can be prepared again later.
void CGraphics::DeInitLoadType(CObjectType::LOAD_TYPE loadType)
{
  CAssociativeArray<CString, C2dObjectType*> types2d = m_2dTypes;
  types2d.ForEach([this, loadType](C2dObjectType* type) {
    CObjectType& record = *type;
    if (record.GetLoadType() == loadType)
      record.DeInitForDevice(*this, loadType);
  });
  CAssociativeArray<CString, C3dObjectType*> types3d = m_3dTypes;
  types3d.ForEach([this, loadType](C3dObjectType* type) {
    CObjectType& record = *type;
    if (record.GetLoadType() == loadType && record.IsInitialised())
    {
      // The table must let go of the blocks while the type can still list them; once the type has
      // given up its device data, there may be no list left to compare with.
      ForgetRenderBlocks(type);
      record.DeInitForDevice(*this, loadType);
    }
  });
}

// Takes a type's blocks out of the shared table by clearing their slots, not by closing the gaps.
// A block's number is its index, so if block 5 goes, slot 5 becomes null and block 6 keeps its
// number. Code that walks the table therefore has to accept null entries.
void CGraphics::ForgetRenderBlocks(C3dObjectType* type)
{
  CArray<CRenderBlock*>* blocks = type->GetRenderBlocks();
  if (blocks == nullptr)
    return;
  for (int i = 0; i < blocks->GetSize(); ++i)
  {
    int number = (*blocks)[i]->GetNr();
    // A slot is cleared only if it holds this very block. A number out of range, or a slot that
    // another block has since taken, is left alone.
    if (number >= 0 && number < m_RenderBlocks.GetSize() && m_RenderBlocks[number] == (*blocks)[i])
      m_RenderBlocks[number] = nullptr;
  }
}

// The type must not be null. It is prepared before it is registered, so a lookup by name does not
// meet it half made.
void CGraphics::Add3dType(CString const& name, C3dObjectType* type)
{
  type->InitForDevice(*this);
  type->SetUsedRenderBlocks(&m_RenderBlocks);
  m_3dTypes.Add(name, type);
}

// Names without a type are passed over, and so is a name listed twice, because its first turn has
// removed the entry.
void CGraphics::UnloadTypes(CArray<CString> const& names)
{
  for (int i = 0; i < names.GetSize(); ++i)
  {
    C3dObjectType* type = m_3dTypes.Get(names[i]);
    if (type == nullptr)
      continue;
    // The order matters: the blocks leave the shared table first, then the device data goes, then
    // the type itself. Deleting earlier would leave the table pointing at blocks that are gone.
    ForgetRenderBlocks(type);
    type->DeInitForDevice(*this);
    delete type;
    m_3dTypes.Remove(names[i]);
  }
}

// Answers null for an unknown type or when the type makes no object. Otherwise the new object is
// entered in the list of 2D objects and attached before it is returned.
CGraphicalObject* CGraphics::CreateVisible2dObj(CString const& typeName, C2dObject* parent, bool alwaysInFront,
                                                CString& text)
{
  C2dObjectType* type = m_2dTypes.Get(typeName);
  if (type == nullptr)
  {
    LogUnknownType("sprite", typeName);
    return nullptr;
  }
  // The resolution is narrowed to 16 bits, so each side has to stay below 65536.
  CGraphicalObject* object = type->Instantiate(
    CVector2<unsigned short>(static_cast<unsigned short>(m_Resolution.x), static_cast<unsigned short>(m_Resolution.y)));
  if (object == nullptr)
    return nullptr;
  m_2dObjects.Add(object);
  if (!text.IsEmpty())
    object->SetText(this, CString(), text, CString(), 0, 0, CVector2<unsigned int>(0, 0), FONT_FORMAT_CENTRE, true);
  // This flag wins over the parent: an object in front hangs under its own root even when a parent
  // is given. Without either it hangs under the common 2D origin.
  if (alwaysInFront)
    object->AttachTo(&m_AlwaysInFront);
  else
    object->AttachTo(parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &m_Origo);
  return object;
}

CGraphicalObject* CGraphics::CreateVisible3dObj(CString const& typeName, CGraphicsSet& set)
{
  C3dObjectType* type = m_3dTypes.Get(typeName);
  if (type == nullptr)
  {
    LogUnknownType("object", typeName);
    return nullptr;
  }
  CGraphicalObject* object = type->Instantiate();
  // The set owns the object from here on and deletes it together with its others, so the caller
  // must not delete it while it is in the set.
  if (object != nullptr)
    set.Add3dObject(object);
  return object;
}

CGraphicalObject* CGraphics::CreateParticle(CString const& typeName, CGraphicsSet& set)
{
  return CreateVisible3dObj(typeName, set);
}

CSmallAvatar* CGraphics::CreateSmallAvatar(CString const& name, CGraphicsSet& set, CGraphicsSet& secondSet)
{
  return new CSmallAvatar(name, *this, set, secondSet);
}

CLight* CGraphics::CreateLight(CString const& typeName)
{
  CLightType* type = m_LightTypes.Get(typeName);
  if (type == nullptr)
  {
    LogUnknownType("light", typeName);
    return nullptr;
  }
  CLight* light = type->Instantiate();
  // This list makes the light one of ours, and DeleteLight will delete only what it finds here.
  m_Lights.Append(light);
  return light;
}

CLight* CGraphics::CreateLight(CString const& typeName, CGraphicsSet& set)
{
  CLight* light = CreateLight(typeName);
  // The set merely refers to the light; ownership stays with the list that the other CreateLight
  // appended it to.
  if (light != nullptr)
    set.AddLight(light);
  return light;
}

// Sets are not told. One that still lists the light has to drop it, through RemoveLights, before
// it next renders its lights.
void CGraphics::DeleteLight(CLight* light)
{
  // The removal doubles as the test of ownership: a pointer that is not in the list is left alone.
  if (light != nullptr && m_Lights.Remove(light))
    delete light;
}

// Unlike CreateVisible2dObj, this does not fail on an unknown type name but makes a text type for
// it. Types made here stay in the registry, so later calls with the same name share them.
CGraphicalObject* CGraphics::CreateTextSprite(CString const& typeName, CString const& text, CString const& font,
                                              CString const& background, unsigned short maxWidth,
                                              unsigned short maxHeight, CVector2<unsigned int> border,
                                              C2dObject* parent, FontFormatting format, bool fixed)
{
  C2dObjectType* type = m_2dTypes.Get(typeName);
  // A text over an image sprite (a button's caption) takes a text sprite over the image and its
  // frames, whose type is made once beside the image's.
  if (auto* image = dynamic_cast<CSpriteType*>(type))
  {
    // For an image type "button" the text type is kept as "button:text". The image's own entry
    // stays as it is, and the next caption on the same image finds the type already made.
    CString const name = typeName + CString(":text");
    type = m_2dTypes.Get(name);
    if (type == nullptr)
    {
      type = new CTextSpriteType(*this, image->GetTextureFile(), image->GetNoOfFrames(), image->GetDefaultClickSound());
      type->SetName(name);
      m_2dTypes.Add(name, type);
    }
  }
  if (type == nullptr)
  {
    // Reached only when the name was not registered at all, since the branch above always leaves a
    // type. This one has no texture and is registered under the plain name.
    type = new CTextSpriteType(*this, nullptr, 0, CVector2<unsigned int>(120, 200));
    type->SetName(typeName);
    m_2dTypes.Add(typeName, type);
  }
  CGraphicalObject* object = type->Instantiate(Screen2dSize());
  if (object == nullptr)
    return nullptr;
  m_2dObjects.Add(object);
  // Unlike the type, which is shared, the text, font and size limits belong to this one object.
  object->SetText(this, text, font, background, maxWidth, maxHeight, border, format, fixed);
  object->AttachTo(parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &m_Origo);
  return object;
}
