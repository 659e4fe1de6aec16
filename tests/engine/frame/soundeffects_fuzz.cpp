// Sound definition files come from mods: any bytes read as definitions register ids in order
// with the player and never leave the sound folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/filelist.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/sound.h"
#include "engine/frame/soundeffects.h"

namespace {
// Checks every file the definitions hand to the player.
class CCheckingSound : public CNullSound {
public:
  bool AddSound(int id, CString file, EVoices) override {
    if (id != m_nNext++) std::abort();
    std::string const& name = file.GetStdString();
    if (!name.empty() && (name.rfind("sound/", 0) != 0 || !Cfilelist::IsConfinedPath(file))) std::abort();
    return false;
  }
  int m_nNext = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSound::ClearNames();
  CSoundConfigurator::_nSoundHandle = 0;
  CCheckingSound* sound = new CCheckingSound;
  CSound::SetInstance(sound);
  CBlob blob;
  blob.Append(reinterpret_cast<const char*>(data), static_cast<unsigned long>(size));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  if (!ReadSoundDefinitions(&reader, CQRVSoundConfigurator::Create)) std::abort();
  if (sound->m_nNext != CSoundConfigurator::_nSoundHandle) std::abort();
  CSound::SetInstance(nullptr);
  return 0;
}
