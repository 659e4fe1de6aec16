#include "game/messages/messagehandler.h"

#include "engine/foundation/exception.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "game/country/countrytext.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

std::unique_ptr<CMessageHandler> CMessageHandler::_pInstance;

namespace
{
char const* const CUSTOM_TYPES_FILE = "interface\\messagetypes_custom.txt";
char const* const GAME_TYPES_FILE = "interface\\messagetypes.txt";

CQRVIdler* GetIdler()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetGraphicsOwner() : nullptr;
}
} // namespace

CMessageHandler::CMessageHandler() : m_Table(511) {}

CMessageHandler::~CMessageHandler()
{
  m_Table.RemoveAll();
  for (CMessageType* type : m_Types)
    delete type;
}

CMessageHandler* CMessageHandler::AccessInstance()
{
  if (_pInstance == nullptr)
    _pInstance.reset(new CMessageHandler);
  return _pInstance.get();
}

void CMessageHandler::UninitialiseInstance()
{
  _pInstance.reset();
}

void CMessageHandler::InitTypes(CReader* reader)
{
  std::unique_ptr<CReader> owned(reader);
  while (!reader->IsAtFileEnd())
  {
    reader->ReadSimpleStatement();
    CToken const& key = reader->GetKey();
    auto type = std::make_unique<CMessageType>(CString(key.GetString(), key.GetLength()));
    if (reader->IsStatementComplete() && reader->GetValue().Match(TOKEN_OPEN_BRACE))
      type->Read(*reader);
    else
      reader->ReportMalformed();
    if (!reader->IsOk())
    {
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Failed to read message types" << std::endl;
      return;
    }
    if (m_Table.Find(type->GetName()) != nullptr)
      continue;  // the first definition wins
    m_Table.Add(type.get());
    m_Types.Append(type.release());
  }
}

CMessageType const* CMessageHandler::GetMessageType(CString const& name) const
{
  if (CMessageType const* type = m_Table.Find(name))
    return type;
  Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Failed to find message type: " << name << std::endl;
  return CNullMessageType::GetType();
}

bool CMessageHandler::IsDeliverable() const
{
  return m_bEnabled && GetIdler() != nullptr;
}

void CMessageHandler::DoMessage(CMessage const& message)
{
  if (!IsDeliverable())
    return;
  if (message.GetType()->IsLog())
    Deliver(message.Clone());
  WriteGameLog(message);
}

void CMessageHandler::Deliver(CMessage* message)
{
  std::unique_ptr<CMessage> owned(message);
  if (CQRVIdler* idler = GetIdler())
    idler->LogMessage(*owned);
}

void CMessageHandler::WriteGameLog(CMessage const& message)
{
  Log(__FILE__, __LINE__, LogCategory::GAME) << message.GetLogText() << std::endl;
}

bool CMessageHandler::ZoomToProvince(CMessage const& message)
{
  if (CQRVIdler* idler = GetIdler())
    if (CProvince const* province = message.GetProvince())
      idler->CenterToProvince(province);
  return true;
}

CString CMessageHandler::GetLocalizedTitle(CString const& key)
{
  return GetLocalisedText(key);
}

void LoadMessageTypes()
{
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  for (char const* file : {CUSTOM_TYPES_FILE, GAME_TYPES_FILE})
  {
    CReader* reader = nullptr;
    try
    {
      reader = new CReader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
    }
    catch (CFileException const&)
    {
      // The player's own file is optional; a data folder without the game's file has no types.
      if (file == GAME_TYPES_FILE)
        Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Failed to open " << file << std::endl;
      continue;
    }
    handler->InitTypes(reader);
  }
}
