// Transfer commands come from peers: an announcement, chunk or acknowledgement read from any
// bytes is either dropped or executed within its bounds, never a crash or an unbounded file;
// and the setup page's completion step takes whatever was received without a crash: checked,
// loaded or refused, and the transfer forgotten.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/foundation/referenceobject.h"
#include "engine/session/savegametransfer.h"
#include "engine/session/transfercommands.h"
#include "game/state/savetransfersteps.h"
#include "testcommands.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
  static CSession* s_pSession = nullptr;
  static CSaveGameTransfer* s_pTransfer = nullptr;
  if (s_pSession == nullptr)
  {
    CReferenceObject::TotalInit(0, 1);
    AddTransferPrototypes();
    std::atexit(DeInitOrders);
    s_pSession = MakeTestSession(CString("fuzz"));
    s_pSession->ResetMachineID(2);
    s_pTransfer = new CSaveGameTransfer(s_pSession, CString("/nonexistent-fuzz-folder"));
  }

  CValueAssociativeArray<CString, void const*> context;
  if (CCommand* command = CServer::ReadCommand(data, static_cast<uint32_t>(size), context, CString("fuzz")))
  {
    if (command->IsValid())
      command->Execute();
    delete command;
  }
  if (s_pTransfer->IsReceived())
    JoinedSaveStep(*s_pTransfer);
  // What the receiving machine posted (its acknowledgements) is not kept.
  for (CCommand* posted : TestServerOf(*s_pSession).m_Posted)
    delete posted;
  TestServerOf(*s_pSession).m_Posted.clear();
  return 0;
}
