/*
 * Moves a save from the host to the joined machines in steps that answer WAITING instead of
 * blocking. SendSave packs and sends it, then HostSaveStep and JoinedSaveStep are called again and
 * again until the transfer object has what they need. The host loads only once each listed machine
 * is reported done.
 */
#include "game/state/savetransfersteps.h"

#include "engine/foundation/log.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"
#include "engine/session/savegametransfer.h"
#include "game/rules/gamelog.h"
#include "game/state/savegame.h"

namespace
{
// The colour code: the byte 0xA7 and a letter.
CString Colour(char letter)
{
  char const code[3] = {static_cast<char>(0xA7), letter, '\0'};
  return CString(code);
}
} // namespace

bool SendSave(CSaveGameTransfer& transfer, CString const& name, CBlob const& save, CList<int> const& machines)
{
  CBlob packed;
  if (!CSaveGameTransfer::Pack(save, packed))
    return false;
  Log(__FILE__, __LINE__, LOG_GAME) << "Sending " << name << " with chksum " << CLargefileHandler::GetChecksum(save)
                                       << " compressed to " << static_cast<long>(packed.GetSize()) << std::endl;
  // Taken over the unpacked save, so it describes the file itself and not its compressed form.
  int32_t const checksum = CLargefileHandler::GetChecksum(save);
  for (int machine : machines)
    transfer.SendPacked(static_cast<uint32_t>(machine), name, checksum, packed);
  return true;
}

ESaveStep HostSaveStep(CSaveGameTransfer const& transfer, CList<int> const& machines, CBlob const& save)
{
  // With no machines in the list there is nothing to wait for, and the save loads on the first
  // call.
  for (int machine : machines)
    if (!transfer.IsReportedDone(machine))
      return ESaveStep::WAITING;
  return CSaveGame::LoadBytes(save) ? ESaveStep::LOADED : ESaveStep::FAILED;
}

ESaveStep JoinedSaveStep(CSaveGameTransfer& transfer)
{
  if (!transfer.IsReceived())
    return ESaveStep::WAITING;
  CLargefileHandler const* handler = transfer.GetReceiver();
  CString const name = handler->GetFileName();
  // Read before any DropReceiver, since the return value at the end still depends on it.
  bool const local = transfer.IsLocalCopy();
  CBlob file;
  if (!transfer.GetReceivedFile(file))
  {
    transfer.DropReceiver();
    return ESaveStep::FAILED;
  }
  Log(__FILE__, __LINE__, LOG_GAME) << "Received " << static_cast<long>(file.GetSize()) << std::endl;
  if (!CSaveGame::LoadBytes(file))
  {
    transfer.DropReceiver();
    return ESaveStep::FAILED;
  }
  // The game is already loaded here, so a failed store is only logged and the done report still
  // goes out. A name that is not plain is not stored at all.
  if (!local)
  {
    // Kept so that the next transfer of this game finds an identical copy here.
    if (CSaveGameTransfer::IsPlainName(name) && !CSaveGame::WriteFileSafely(transfer.GetPath(name), file))
      Log(__FILE__, __LINE__, LOG_ERROR) << "failed to store game locally" << std::endl;
    transfer.ReportDone();
  }
  transfer.DropReceiver();
  return local ? ESaveStep::LOADED_LOCAL : ESaveStep::LOADED;
}

CString SaveProgressText(CSaveGameTransfer const& transfer, int machine)
{
  CText text = CTextDatabase::AccessInstance()->CreateText(CString("SAVE_PROG"));
  // The cast drops the fraction: a progress of 0.996 shows as 99.
  text.Set(CString("VALUE"), static_cast<int>(transfer.GetProgress(machine) * 100.0f));
  CString const shown = text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
  return Colour(transfer.IsReportedDone(machine) ? 'G' : 'Y') + shown + Colour('W');
}
