// Command packets and synch data come from peers: any bytes must either read back as a whole
// command or be dropped, never crash or execute half-read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/foundation/blob.h"
#include "engine/foundation/referenceobject.h"
#include "engine/session/chatbuffer.h"
#include "engine/session/commandfactory.h"
#include "engine/session/session.h"
#include "testcommands.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
  static bool s_bRegistered = false;
  if (!s_bRegistered)
  {
    s_bRegistered = true;
    CReferenceObject::TotalInit(0, 1);
    CCommandFactory::AddPrototype(new CTestOrder());
    CCommandFactory::AddPrototype(new CChatBuffer::CSendChatMessage());
    CCommandFactory::AddPrototype(new CChatBuffer::CWriteToChatBuffer());
    std::atexit(DeInitOrders);
  }
  static CChatBuffer s_Buffer(nullptr, CString(), CID(22, 26));

  CValueAssociativeArray<CString, void const*> context;
  if (CCommand* command = CServer::ReadCommand(data, static_cast<uint32_t>(size), context, CString("fuzz")))
  {
    if (command->IsValid())
      command->Execute();
    delete command;
  }

  // The same bytes as a joining machine's synch data.
  CSession* session = MakeTestSession(CString("fuzz"), false);
  CBlob* blob = new CBlob();
  blob->Append(data, static_cast<unsigned long>(size));
  session->SetSynchData(blob);
  session->SetState(SESSION_WAITING_FOR_SYNCH);
  session->RequestSynch();
  delete session;
  g_Journal.clear();
  return 0;
}
