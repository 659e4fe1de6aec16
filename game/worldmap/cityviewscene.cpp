// The town's scene from its files: the positions file of a culture gives every named frame's
// matrix (its locator) and the names that become objects; one mesh file per kind of object,
// the culture's own or the common one, gives the shape.
#include <cstring>

#include "engine/foundation/system.h"
#include "engine/frame/directorysettings.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/meshtype.h"
#include "game/country/country.h"
#include "game/map/graphicalculture.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"
#include "game/worldmap/cityview.h"
#include "game/worldmap/cityviewobject.h"
#include "platform/d3dxfile/xfile.h"
#include "platform/d3dxfile/xfilereader.h"

namespace
{
constexpr Windows::DWORD NAME_LENGTH = 511;

// Frames holding these words are cameras, lights and helpers of the modelling tool, not objects.
bool IsObjectName(std::string const& name)
{
  // This test must come first: "antiwater_0" contains "water_0", so the list below would otherwise
  // drop the land that covers the harbour.
  if (name.find("antiwater_0") != std::string::npos)
    return true;
  // The words match anywhere in the name and by exact case, so "desktop_1" is refused for its
  // "top".
  for (char const* word : {"SCENE_ROOT", "groundPlane_transform", "persp", "top", "front", "side", "water_0"})
    if (name.find(word) != std::string::npos)
      return false;
  return true;
}

std::string LowerCase(std::string text)
{
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool Contains(std::vector<std::string> const& list, std::string const& name)
{
  for (std::string const& entry : list)
    if (entry == name)
      return true;
  return false;
}
} // namespace

CString CCityView::HighlightEffectPath()
{
  // The leading slash joins the part to a directory name, so the directories are used without one
  // of their own.
  CString const part("/FX/highlight.fx");
  CDirectorySettings const* directories = CDirectorySettings::AccessInstance();
  if (directories == nullptr)
    return CString("gfx") + part;
  CString const base = directories->GetOriginalDirectory(CDirectorySettings::GFX);
  CString const mod = directories->GetModDirectory(CDirectorySettings::GFX);
  switch (directories->GetModAction(CDirectorySettings::GFX))
  {
  case CDirectorySettings::REPLACE:
    return mod + part;
  case CDirectorySettings::EXTEND:
    return CDirectorySettings::GetCorrectFileName(mod, base, part);
  default:
    return base + part;
  }
}

void CCityView::LoadViews()
{
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  CCountry const* country = player.IsCountry() ? player.GetCountry() : nullptr;
  CGraphicalCultureType const* culture = country != nullptr ? country->GetGraphicalCulture() : nullptr;
  // Without a culture no scene is read, and no culture has a town.
  if (culture == nullptr || !culture->IsValid())
  {
    // Clearing the pointer after the delete lets a second call skip the entry, and marks the
    // culture as having no scene.
    for (auto& entry : m_Cultures)
      if (entry->set != nullptr)
      {
        entry->set->DeleteAndRemoveAll();
        delete entry->set;
        entry->set = nullptr;
      }
    return;
  }
  CreateScene(CString("gfx\\cityview\\"), culture->GetKey(), culture->GetIndex());
}

bool CCityView::CreateLocatorTrieFromX(CString const& path, int index)
{
  // ReadChilderen indexes m_Cultures without a check of its own and relies on this one.
  if (index < 0 || index >= static_cast<int>(m_Cultures.size()))
    return false;
  Windows::IDirectXFile* file = nullptr;
  if (DirectXFileCreate(&file) != 0 || file == nullptr)
    return false;
  bool read = false;
  Windows::IDirectXFileEnumObject* objects = nullptr;
  // The templates have to be registered before the enumeration starts, since the parser needs them
  // to understand the objects in the file.
  if (file->RegisterTemplates(Halvik::D3DRM_XTEMPLATES, Halvik::D3DRM_XTEMPLATES_SIZE) == 0 &&
      file->CreateEnumObject(path.GetCharPtr(), Windows::DXFILELOAD_FROMFILE, &objects) == 0 && objects != nullptr)
  {
    Windows::IDirectXFileData* data = nullptr;
    while (objects->GetNextDataObject(&data) == 0 && data != nullptr)
    {
      // One top-level object is enough for success, even if it yields no locator.
      read = true;
      // A fresh name for each top-level object keeps a frame left without a matrix from lending
      // its name to the next object.
      std::string pending;
      ReadChilderen(data, pending, index);
      data = nullptr;
    }
  }
  if (objects != nullptr)
    objects->Release();
  file->Release();
  return read;
}

void CCityView::ReadChilderen(Windows::IDirectXFileData* data, std::string& pendingName, int index)
{
  char buffer[NAME_LENGTH + 1] = {};
  Windows::DWORD size = NAME_LENGTH + 1;
  // A longer name than the buffer is read as none.
  std::string const name = data->GetName(buffer, &size) == 0 ? std::string(buffer) : std::string();
  // A name waits here until an unnamed matrix claims it: frame "house_1" sets it, and the matrix
  // inside the frame then becomes the locator "house_1". The string is shared by the whole
  // recursion, so a nested named object met before the matrix replaces the outer name.
  if (!name.empty())
    pendingName = name;
  else if (!pendingName.empty())
  {
    Windows::GUID const* type = nullptr;
    Windows::DWORD bytes = 0;
    void* values = nullptr;
    bool const isMatrix = data->GetType(&type) == 0 && type != nullptr &&
                          std::memcmp(type, &Windows::TID_D3DRMFrameTransformMatrix, sizeof *type) == 0;
    if (isMatrix && data->GetData(nullptr, &bytes, &values) == 0 && values != nullptr &&
        bytes >= 16 * sizeof(float))
    {
      SCulture& culture = *m_Cultures[static_cast<std::size_t>(index)];
      // The first matrix of a name wins; a duplicate adds neither a locator nor a second scene
      // name.
      if (culture.locators.Get(CString(pendingName.c_str())) == nullptr)
      {
        // The locators keep pointers to these matrices. A deque leaves its elements in place when
        // it grows at the end, where a vector could move them and leave the pointers dangling.
        CMatrix4<float>& matrix = culture.matrices.emplace_back();
        std::memcpy(matrix.m, values, 16 * sizeof(float));
        culture.locators.Add(CString(pendingName.c_str()), &matrix);
        // Cameras and helpers keep their locator even when they are refused here, so they can
        // still be looked up by name.
        if (IsObjectName(pendingName))
          m_SceneNames.push_back(pendingName);
      }
      // Cleared for a duplicate too, so that a later unnamed matrix is not stored under this name.
      pendingName.clear();
    }
  }
  Windows::IDirectXFileObject* child = nullptr;
  while (data->GetNextObject(&child) == 0 && child != nullptr)
  {
    Windows::IDirectXFileData* childData = nullptr;
    // A child that is not a data object leaves the pointer null and is passed over.
    child->QueryInterface(&Windows::IID_IDirectXFileData, reinterpret_cast<void**>(&childData));
    if (childData != nullptr)
      ReadChilderen(childData, pendingName, index);
    child = nullptr;
  }
}

void CCityView::CreateScene(CString const& folder, CString const& culture, int index)
{
  Log(__FILE__, __LINE__, LOG_SETUP) << "Loading cityscene " << culture.GetCharPtr() << std::endl;
  // Reading a positions file only appends names, so the previous scene's must go first.
  m_SceneNames.clear();
  CString const effect = HighlightEffectPath();
  if (folder.IsEmpty() || index < 0 || index >= static_cast<int>(m_Cultures.size()))
    return;
  SCulture& scene = *m_Cultures[static_cast<std::size_t>(index)];
  std::string const root = folder.GetStdString();
  std::string const name = culture.GetStdString();
  if (!CreateLocatorTrieFromX(CString((root + "scenes\\" + name + "\\positions.x").c_str()), index))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Failed to find city for " << name.c_str() << std::endl;
    if (scene.set != nullptr)
    {
      scene.set->DeleteAndRemoveAll();
      delete scene.set;
    }
    scene.set = nullptr;
    return;
  }
  CSystem* system = CSystem::AccessInstance();
  // Runs parallel to m_SceneNames: each pass of the loop adds exactly one entry, "INVALID" for a
  // frame without a mesh, so that index i means the same frame in the second loop.
  std::vector<std::string> types;
  std::vector<std::string> madeNow;
  for (std::string const& frame : m_SceneNames)
  {
    // Cuts at the last "_", so "town_hall_2" is of kind "town_hall" and shares its mesh with
    // "town_hall_1".
    std::size_t const cut = frame.rfind('_');
    std::string const kind = cut == std::string::npos ? std::string() : frame.substr(0, cut);
    // Cameras and targets are places only, those of a building whose key holds a "_" too.
    std::string const lower = LowerCase(frame);
    // Without the prefix tests "camera_town_hall" would pass as kind "camera_town" and be logged
    // as a missing building.
    if (cut == std::string::npos || lower.rfind("camera_", 0) == 0 || lower.rfind("target_", 0) == 0)
    {
      types.emplace_back("INVALID");
      continue;
    }
    std::string mesh = root + "objects\\" + name + "\\" + kind + ".x";
    // The culture's name in front keeps its own shape apart from the common one: for culture
    // "abc", kind "house" is type "abchouse", while the common mesh is plain "house".
    std::string type = name + kind;
    bool shared = false;
    if (!system->FileExists(CString(mesh.c_str())))
    {
      mesh = root + "objects\\common\\" + kind + ".x";
      type = kind;
      shared = true;
      if (!system->FileExists(CString(mesh.c_str())))
      {
        Log(__FILE__, __LINE__, LOG_ERROR) << "Building " << kind.c_str() << " not found for citytype "
                                           << name.c_str() << std::endl;
        types.emplace_back("INVALID");
        continue;
      }
    }
    // m_SharedMeshes outlives the call, so a common type is registered once for all cultures;
    // madeNow stops a second frame of the same kind within this call.
    if (!Contains(m_SharedMeshes, type) && !Contains(madeNow, type) && m_pGraphics != nullptr)
    {
      auto* meshType = new CMeshType(CString(mesh.c_str()), effect, nullptr, &m_pGraphics->GetEffectHandler());
      m_pGraphics->Add3dType(CString(type.c_str()), meshType);
      m_RegisteredTypes.Add(CString(type.c_str()));
      madeNow.push_back(type);
      if (shared)
        m_SharedMeshes.push_back(type);
    }
    types.push_back(type);
  }
  // Objects are made in a second pass, when the types they ask the graphics for have been
  // registered.
  for (std::size_t i = 0; i < m_SceneNames.size() && i < types.size(); ++i)
  {
    std::string const& frame = m_SceneNames[i];
    std::size_t const cut = frame.rfind('_');
    if (types[i] == "INVALID" || cut == std::string::npos || m_pGraphics == nullptr || scene.set == nullptr)
      continue;
    CMatrix4<float> place;
    if (!GetLocator(CString(frame.c_str()), place, index))
      continue;
    // The sky gets the same technique twice, so highlighting does not change its look. Other
    // objects pass empty names and take the constructor's defaults.
    bool const sky = frame.substr(0, cut) == "skybox";
    auto* object = new CCityViewObject(m_pGraphics->GetType(CString(types[i].c_str())),
                                       CString(sky ? "NoLighting" : ""), CString(sky ? "NoLighting" : ""));
    scene.set->Add3dObject(object);
    std::string const lower = LowerCase(frame);
    // The name is stored in lower case, so lookups must use lower case as well.
    scene.objects.push_back(SObjectContainer{object, lower});
    object->SetWorldMatrix(place);
    object->Activate();
    if (lower.find("generichouse") != std::string::npos)
      m_Houses.push_back(object);
    if (lower.find("fort") != std::string::npos)
    {
      // Both lists grow together, so a part and its name share an index.
      m_FortParts.push_back(object);
      m_FortNames.push_back(lower);
    }
  }
}
