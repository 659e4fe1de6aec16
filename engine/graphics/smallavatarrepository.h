#pragma once
// The one repository of unit figures: it declares an animated model type for every model
// file (".mvla") of a folder, named after the file, and maps country names to the texture
// files (".dds") of a folder. Until the application installs one, a null repository answers
// (empty textures, reading nothing). The game derives its own repository from this one.

#include <map>

#include "engine/foundation/string.h"

class CBlob;
class CGraphics;

class CSmallAvatarRepository
{
public:
  CSmallAvatarRepository() = default;
  CSmallAvatarRepository(CSmallAvatarRepository const&) = delete;
  CSmallAvatarRepository& operator=(CSmallAvatarRepository const&) = delete;
  virtual ~CSmallAvatarRepository();

  // Generates an "objectTypes" block of one animatedType per model file and hands it to the
  // graphics owner's reading. A file name with a double quote or a line break would change the
  // block: it is skipped and logged.
  virtual void ReadFromFolder(CString const& folder, CGraphics* graphics);
  // Country name (the file name without ".dds") to the file's path; a later file with the
  // same name replaces an earlier one.
  virtual void ReadTexturesFromFolder(CString const& folder, CGraphics* graphics);
  // The path stored for the name; an unknown name gives an empty text (and an empty entry).
  CString GetTextureForCountry(CString name);

  // Installs the repository (owned), deleting the one installed before.
  static void SetInstance(CSmallAvatarRepository* repository);
  static void UninitialiseInstance();
  // The installed repository; a null repository is installed when there is none.
  static CSmallAvatarRepository* AccessInstance();

  CBlob const* GetDeclarations() const { return m_pDeclarations; }
  std::map<CString, CString> const& GetTextures() const { return m_Textures; }

protected:
  CBlob* m_pDeclarations = nullptr;  // owned
  CGraphics* m_pGraphics = nullptr;
  std::map<CString, CString> m_Textures;

private:
  static CSmallAvatarRepository* _pInstance;
};

class CNullSmallAvatarRepository : public CSmallAvatarRepository
{
public:
  void ReadFromFolder(CString const&, CGraphics*) override {}
  void ReadTexturesFromFolder(CString const&, CGraphics*) override {}
};
