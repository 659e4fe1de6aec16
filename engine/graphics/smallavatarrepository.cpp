// CSmallAvatarRepository: the generated model declarations, the country textures, the singleton.
#include "engine/graphics/smallavatarrepository.h"

#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/list.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/graphics/graphics.h"

// An installed repository must come from new, because replacing it and ending the program both
// delete it.
CSmallAvatarRepository* CSmallAvatarRepository::_pInstance = nullptr;

namespace
{
// Deletes the installed repository when the program ends.
struct SRepositoryAtExit
{
  ~SRepositoryAtExit() { CSmallAvatarRepository::UninitialiseInstance(); }
} g_RepositoryAtExit;

// The sizes are compared first because the subtraction would wrap round for a text shorter than
// the ending. Case counts: "a.MVLA" does not end in ".mvla".
bool EndsWith(std::string const& text, std::string const& end)
{
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

CSmallAvatarRepository::~CSmallAvatarRepository()
{
  delete m_pDeclarations;
}

void CSmallAvatarRepository::SetInstance(CSmallAvatarRepository* repository)
{
  // Installing the current repository again must stop here, or the delete below would destroy the
  // very object that is then stored.
  if (_pInstance == repository)
    return;
  delete _pInstance;
  _pInstance = repository;
}

void CSmallAvatarRepository::UninitialiseInstance()
{
  delete _pInstance;
  // Null again, so that a second call deletes nothing and a later AccessInstance installs a new
  // null repository.
  _pInstance = nullptr;
}

CSmallAvatarRepository* CSmallAvatarRepository::AccessInstance()
{
  if (_pInstance == nullptr)
    _pInstance = new CNullSmallAvatarRepository();
  return _pInstance;
}

void CSmallAvatarRepository::ReadFromFolder(CString const& folder, CGraphics* graphics)
{
  // A second reading replaces the declarations of the first instead of adding to them.
  delete m_pDeclarations;
  m_pDeclarations = new CBlob();
  CList<CString> files = CSystem::AccessInstance()->GetFileNames(folder, CString(".mvla"));
  std::string text = "\nobjectTypes = {\n";
  for (auto it = files.GetHead(); it.IsValid(); ++it)
  {
    std::string const& file = it->GetStdString();
    if (!EndsWith(file, ".mvla"))
      continue;
    // Nothing in a quoted text can escape a quotation mark or a line break.
    if (file.find_first_of("\"\r\n") != std::string::npos)
    {
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Model file \"" << *it << "\" in \"" << folder
                                                          << "\" skipped: its name holds a quotation mark or a line break.";
      continue;
    }
    text += "\nanimatedType ={ \n";
    // EndsWith has proved the ending, so cutting 5 characters leaves the bare name: "tank.mvla" in
    // "units" gives name "tank" and xfile "units\tank.mvla".
    text += "\nname = \"" + file.substr(0, file.size() - 5) + "\"";
    text += "\nxfile = \"" + folder.GetStdString() + "\\" + file + "\"";
    text += "\n}\n";
  }
  text += "\n}\n";
  m_pDeclarations->Append(text.data(), static_cast<unsigned long>(text.size()));
  // Without graphics the block is still generated and can be had from GetDeclarations.
  if (graphics == nullptr)
    return;
  // The reader works on a copy, so m_pDeclarations keeps the text whatever the reading does to its
  // blob.
  CBlob copy(*m_pDeclarations);
  CReader reader(new CTextLexer(new CMemoryFile(&copy, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  graphics->Read(reader);
}

void CSmallAvatarRepository::ReadTexturesFromFolder(CString const& folder, CGraphics* graphics)
{
  CList<CString> files = CSystem::AccessInstance()->GetFileNames(folder, CString(".dds"));
  std::string base = folder.GetStdString();
  if (base.empty() || base.back() != '\\')
    base += "\\";
  for (auto it = files.GetHead(); it.IsValid(); ++it)
  {
    std::string const& file = it->GetStdString();
    if (file.size() < 4)
      continue;
    // Both "tex" and "tex\" as folder map "france" to "tex\france.dds".
    m_Textures[CString(file.substr(0, file.size() - 4))] = CString(base + file);
  }
  m_pGraphics = graphics;
}

CString CSmallAvatarRepository::GetTextureForCountry(CString name)
{
  return m_Textures[name];
}
