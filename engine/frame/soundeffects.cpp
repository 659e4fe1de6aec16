/*
 * Turns a sound definition file into loaded, named sounds. ReadSoundDefinitions takes one "name =
 * { ... }" at a time, has the given function create a configurator and reads the block into it. At
 * the end of the block InitPostRead loads the sound into the installed player and enters its name
 * under the next id. The id counter is shared by all configurators, so ids follow reading order,
 * and the player must be installed before the definitions are read. The derived configurator
 * differs in how it turns the file key into a path.
 */
#include "engine/frame/soundeffects.h"

#include "engine/foundation/filelist.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/sound.h"

namespace
{
}  // namespace

int CSoundConfigurator::_nSoundHandle = 0;

// These values apply when a block leaves a key out: a pitch of -1 means none was given, and 100 is
// a volume in percent that changes nothing.
CSoundConfigurator::CSoundConfigurator(CString const& name)
    : m_Name(name), m_nPitch(-1), m_nPan(0), m_nVoices(CSound::VOICES_MULTIPLE), m_nVolume(100)
{
}

CSoundConfigurator* CSoundConfigurator::Create(CString const& name)
{
  return new CSoundConfigurator(name);
}

void CSoundConfigurator::Read(CReader& reader)
{
  // As the base, except that a block with a bad key still registers its sound: the reader's
  // errors last for the whole file, and one typing error must not silence every later sound.
  int const errorsBefore = reader.GetErrorList().GetSize();
  // Kept from before the loop so that an unclosed block is reported where it began, not at the end
  // of the file.
  int const line = reader.GetLineNumber();
  while (!reader.IsAtListEnd())
  {
    reader.ReadSimpleStatement();
    // An incomplete statement is passed over and the loop goes on with the next one.
    if (reader.IsStatementComplete())
      ReadMember(reader, reader.GetKey().GetKind());
  }
  if (reader.IsAtFileEnd())
    reader.NoteUnclosedBlock(line);
  // Moves past the closing brace, so the next definition starts at its own name.
  reader.ReadToken();
  int index = 0;
  // The list covers the whole file, so entries from before this block are counted past: with 2
  // errors before and 3 now, only the one at index 2 is logged for this sound.
  for (auto entry = reader.GetErrorList().GetHead(); entry; ++entry, ++index)
    if (index >= errorsBefore)
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Error: \"" << entry->GetInfo() << "\" in sound " << m_Name
                                                 << " of file: \"" << reader.GetFileName() << "\"." << std::endl;
  InitPostRead();
}

void CSoundConfigurator::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
    case KW_file:
      reader.Read(m_File, false);
      break;
    case KW_pitch:
      reader.Read(m_nPitch);
      break;
    case KW_pan:
      reader.Read(m_nPan);
      break;
    case KW_voicetype:
    {
      CString word;
      reader.Read(word, false);
      // Any word other than "single", a misspelt one included, means multiple voices.
      m_nVoices = word == CString("single") ? CSound::VOICES_SINGLE : CSound::VOICES_MULTIPLE;
      break;
    }
    case KW_volume:
      reader.Read(m_nVolume);
      break;
    default:
      reader.ReportUnexpected();
      break;
  }
}

void CSoundConfigurator::WriteMembers(CWriter&)
{
}

void CSoundConfigurator::InitPostRead()
{
  int const id = _nSoundHandle;
  CSound* sound = CSound::AccessInstance();
  // Loading comes first because the calls below adjust the sound held under this id.
  sound->AddSound(id, m_File, static_cast<CSound::EVoices>(m_nVoices));
  // If the name is already known, the table keeps the earlier id; this sound is then loaded but
  // cannot be found by name.
  CSound::AddNameIdRelation(m_Name, id);
  sound->ModifyVolume(m_nVolume, id);
  if (m_nPitch != -1)
    sound->Pitch(id, m_nPitch);
  if (m_nPan != 0)
    sound->Pan(id, m_nPan);
  // The id is used up even when the file could not be loaded, so one bad sound does not shift the
  // ids of those after it.
  _nSoundHandle = id + 1;
  // Logs a count starting at 1: the sound with id 0 appears as 1.
  Log(__FILE__, __LINE__, LogCategory::KERNEL_DEBUG) << "Loaded sound " << m_File << " " << (id + 1) << " " << m_nVolume
                                            << std::endl;
}

CQRVSoundConfigurator::CQRVSoundConfigurator(CString const& name) : CSoundConfigurator(name) {}

CSoundConfigurator* CQRVSoundConfigurator::Create(CString const& name)
{
  return new CQRVSoundConfigurator(name);
}

void CQRVSoundConfigurator::ReadMember(CReader& reader, int token)
{
  if (token != KW_file)
  {
    CSoundConfigurator::ReadMember(reader, token);
    return;
  }
  CString text;
  reader.Read(text, false);
  // The name comes from a data file or a mod: it must stay inside the sound folder.
  if (text.IsEmpty() || !Cfilelist::IsConfinedPath(text))
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Sound " << m_Name << ": the file \"" << text
                                               << "\" lies outside the sound folder and is not loaded." << std::endl;
    // Only the file is dropped; the rest of the block is still read and the sound still takes its
    // name and id.
    m_File = CString();
    return;
  }
  // Stands in when no directory settings are installed; built once, on the first file key that
  // gets this far.
  static CDirectorySettings const defaults;
  CDirectorySettings const* settings = CDirectorySettings::AccessInstance();
  if (settings == nullptr)
    settings = &defaults;
  int const folder = CDirectorySettings::SOUND;
  CString const modFile = settings->GetModDirectory(folder) + "/" + text;
  CString const baseFile = settings->GetOriginalDirectory(folder) + "/" + text;
  // For "click.wav", REPLACE takes the mod's path without checking that the file exists, EXTEND
  // takes it only if it does and otherwise falls back to the original folder, and any other action
  // uses the original folder.
  switch (settings->GetModAction(folder))
  {
    case CDirectorySettings::REPLACE:
      m_File = modFile;
      break;
    case CDirectorySettings::EXTEND:
      m_File = CSystem::AccessInstance()->FileExists(modFile) ? modFile : baseFile;
      break;
    default:
      m_File = baseFile;
      break;
  }
}

// False means only that there was no reader; errors in the definitions are reported and still end
// in true. The create function must return an object made with new, since it is deleted here.
bool ReadSoundDefinitions(CReader* reader, CSoundConfigurator* (*create)(CString const& name))
{
  if (reader == nullptr)
    return false;
  bool strayNoted = false;
  while (!reader->IsAtFileEnd())
  {
    if (reader->IsAtListEnd())
    {
      // A "}" closing no block: reported once and passed over, so that it takes no statement
      // with it.
      reader->ReadToken();
      if (!strayNoted)
        reader->Warn("A \"}\" closes no block; it is passed over");
      strayNoted = true;
      continue;
    }
    reader->ReadSimpleStatement();
    if (!reader->IsStatementComplete())
      continue;
    CToken const& key = reader->GetKey();
    // Taken before the block is read, because the reader's key then moves on to the keys inside
    // the block.
    CString const name(key.GetString(), key.GetLength());
    if (!reader->GetValue().Match(TOKEN_OPEN_BRACE))
    {
      // "name = value" with no block: nothing to define.
      reader->ReportMalformed();
      continue;
    }
    CSoundConfigurator* configurator = create(name);
    reader->Read(*configurator);
    // What the block defined now lives in the player and the name table, so the configurator is no
    // longer needed.
    delete configurator;
  }
  return true;
}
