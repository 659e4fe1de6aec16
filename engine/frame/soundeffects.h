#pragma once
// The sound definition file "interface\sound.sfx": a sequence of statements, each a sound
// name, "=" and a block of keys (file, pitch, pan, voicetype, volume). Each block becomes one
// CSoundConfigurator while it is read; once read it registers its sound with the installed
// player under the next id, which only grows, so ids follow the order of the definitions and
// are never reused in one run. A duplicate name still loads its file and uses up an id, but
// the name keeps its first id; a file that cannot be loaded also uses up its id.
//
// CSoundConfigurator takes the file as written; CQRVSoundConfigurator, the game's, resolves
// it in the sound folder through the active mod (directorysettings.h). Definitions are never
// written back.

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CReader;

class CSoundConfigurator : public CPersistent
{
public:
  explicit CSoundConfigurator(CString const& name);

  // Reads the block and registers the sound, also when the block held a bad key (the rest of
  // the block is used); the block's errors are logged.
  void Read(CReader& reader) override;
  void ReadMember(CReader& reader, int token) override;
  void WriteMembers(CWriter& writer) override;
  // Registers the definition with the installed player under the next id.
  void InitPostRead() override;

  CString const& GetName() const { return m_Name; }
  CString const& GetFile() const { return m_File; }
  int GetPitch() const { return m_nPitch; }
  int GetPan() const { return m_nPan; }
  int GetVoices() const { return m_nVoices; }
  int GetVolume() const { return m_nVolume; }

  // A new configurator of this class, for ReadSoundDefinitions.
  static CSoundConfigurator* Create(CString const& name);

  static int _nSoundHandle;  // the id the next definition receives; 0 at start

protected:
  CString m_Name;
  CString m_File;   // the sound file's path, relative to the data folder
  int m_nPitch;     // -1: not set
  int m_nPan;       // 0 to 255, 128 the centre; 0: not set
  int m_nVoices;    // a CSound::EVoices; 1 unless "single"
  int m_nVolume;    // percent; 100
};

class CQRVSoundConfigurator : public CSoundConfigurator
{
public:
  explicit CQRVSoundConfigurator(CString const& name);

  // "file" is resolved in the sound folder: the mod's copy when the mod replaces the folder,
  // or extends it and has the file; the base folder's otherwise. Every other key as the base.
  void ReadMember(CReader& reader, int token) override;

  static CSoundConfigurator* Create(CString const& name);
};

// Reads the definitions until the end of the reader's input, each block into a configurator
// the maker creates; true at the end.
bool ReadSoundDefinitions(CReader* reader, CSoundConfigurator* (*create)(CString const& name));
