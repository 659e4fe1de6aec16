/*
 * Loads the message types, sends messages out by their type's switches and carries out what the
 * player picks. LoadMessageTypes creates the single handler and fills its table and list; the
 * DoMessage template then runs the delivery steps in turn. The steps that reach the screen look
 * the idler up afresh and do nothing when it is gone. Pausing the game and sending a colonist are
 * posted to the session as commands, not done here.
 */
#include "game/messages/messagehandler.h"

#include "engine/foundation/blob.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/state/colonyorders.h"
#include "game/state/gamestate.h"
#include "game/state/ingamempcommands.h"
#include "game/state/savegame.h"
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
  // The list owns the types; the table points at the same objects and is emptied before they go.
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
  // This deletes the registered types too, so pointers to them die here. A later AccessInstance
  // makes a new handler with no types until they are read again.
  _pInstance.reset();
}

void CMessageHandler::InitTypes(CReader* reader)
{
  // Takes the reader over at once, so the early return below frees it as well.
  std::unique_ptr<CReader> owned(reader);
  while (!reader->IsAtFileEnd())
  {
    reader->ReadSimpleStatement();
    CToken const& key = reader->GetKey();
    // Held by a unique_ptr until it joins the list, so a faulty or duplicate entry is freed on the
    // way out.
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
    // LoadMessageTypes reads the player's file first, so its entry hides the game's entry of the
    // same name, while names found only in the game's file are still added.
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
  // With no owner and no action the template clones the message, and Clone is virtual, so a
  // function message passed in here keeps its own action.
  DoMessage<CMessageHandler>(message, nullptr, nullptr);
}

CString CMessageHandler::GetPopupLayout(EMessagePopupType kind)
{
  switch (kind)
  {
  case POPUP_DEFAULT: return CString("DefaultPopup");
  case POPUP_END_OF_LAND_COMBAT: return CString("EndOfLandCombatPopup");
  case POPUP_END_OF_NAVAL_COMBAT: return CString("EndOfNavalCombatPopup");
  case POPUP_NEW_COLONY: return CString("NewColonyDialog");
  }
  // DoMessage takes the empty name as a sign to ask for no pop-up; a pausing type still pauses the
  // game.
  return CString();
}

void CMessageHandler::RequestPopup(CMessage* message)
{
  std::unique_ptr<CMessage> owned(message);
  // The idler takes ownership at release; without an idler the message is freed here.
  if (CQRVIdler* idler = GetIdler())
    idler->ShowMessagePopup(owned.release());
}

void CMessageHandler::PauseIfAlone(CMessageType const& type)
{
  CQRVIdler* idler = GetIdler();
  if (idler == nullptr || !type.IsPausePopup() || idler->IsMultiplayer() || idler->IsPaused())
    return;
  CSession* session = idler->GetSession();
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (session == nullptr || state == nullptr)
    return;
  // Only if still running when it executes: the player may have paused meanwhile.
  session->Post(new CPauseGame(state->GetLocalHuman().GetName(), false, true));
}

void CMessageHandler::ShowMapText(CMessage const& message)
{
  CMessageType const* type = message.GetType();
  if (!type->IsOnMap())
    return;
  bool const one = CMessage::IsSetTag(message.GetTagOne());
  bool const two = CMessage::IsSetTag(message.GetTagTwo());
  if (!one && !two && message.GetProvince() == nullptr)
    return;
  // A null province means the constructor found no capital, so the lookup is repeated with the
  // game state of this moment.
  CProvince const* place = message.GetProvince();
  if (place == nullptr)
    place = one ? CMessage::GetCapitalOf(message.GetTagOne()) : CMessage::GetCapitalOf(message.GetTagTwo());
  if (place == nullptr)
    return;
  CText text = CCreateText(__FILE__, __LINE__)(type->GetName() + "_MAP");
  for (CMessageValue const& value : message.GetValues())
    text.Set(value.GetName(), CCreateText(__FILE__, __LINE__)(value.GetValue()));
  AddText(place, FinishText(text));
}

void CMessageHandler::AddText(CProvince const* province, CString const& text)
{
  if (CQRVIdler* idler = GetIdler(); idler != nullptr && province != nullptr)
    idler->AddMapText(province, text);
}

void CMessageHandler::Deliver(CMessage* message)
{
  std::unique_ptr<CMessage> owned(message);
  // Unlike RequestPopup this passes a reference: the message is deleted on return, so a log that
  // keeps it needs its own copy.
  if (CQRVIdler* idler = GetIdler())
    idler->LogMessage(*owned);
}

void CMessageHandler::WriteGameLog(CMessage const& message)
{
  Log(__FILE__, __LINE__, LogCategory::GAME) << message.GetLogText() << std::endl;
}

namespace
{
// The message's province, else the capital of its first set country, else of its second.
CProvince const* PlaceOf(CMessage const& message)
{
  if (CProvince const* province = message.GetProvince())
    return province;
  if (CMessage::IsSetTag(message.GetTagOne()))
    return CMessage::GetCapitalOf(message.GetTagOne());
  if (CMessage::IsSetTag(message.GetTagTwo()))
    return CMessage::GetCapitalOf(message.GetTagTwo());
  return nullptr;
}
} // namespace

bool CMessageHandler::SelectProvince(CMessage const& message)
{
  CProvince const* province = PlaceOf(message);
  CQRVIdler* idler = GetIdler();
  // This comes before the second button is looked at, so without a place or an idler neither
  // button does anything and the pop-up stays open.
  if (province == nullptr || idler == nullptr)
    return true;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // The second button closes the pop-up even when no colonist may go, and it leaves selection and
  // map position alone.
  if (message.GetDoSecondButtonAction())
  {
    CCountry const* player = state != nullptr ? state->GetCountry(state->GetPlayer()) : nullptr;
    CSession* session = idler->GetSession();
    if (player != nullptr && session != nullptr && player->CanPlaceColonist(province))
      session->Post(new CSendColonistCommand(player->GetTag(), province));
    return false;
  }
  // The message holds a const province, so the one to select is fetched from the state by id.
  CProvince* selectable = state != nullptr ? state->GetProvince(province->GetID()) : nullptr;
  // When the province is already selected, the selection stays as it is and the map is only
  // centred.
  if (selectable != nullptr && !selectable->IsSelected())
  {
    idler->DeselectAll();
    idler->Select(selectable);
  }
  idler->CenterToProvince(province);
  return true;
}

bool CMessageHandler::ZoomToProvince(CMessage const& message)
{
  CQRVIdler* idler = GetIdler();
  if (CProvince const* province = PlaceOf(message); province != nullptr && idler != nullptr)
    idler->CenterToProvince(province);
  return true;
}

bool CMessageHandler::SelectUnit(CMessage const& message)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CQRVIdler* idler = GetIdler();
  // The unit is looked up by id when the player acts, since it may have been destroyed after the
  // message was made.
  CUnit* unit = state != nullptr ? state->GetLiveUnit(message.GetID()) : nullptr;
  if (unit == nullptr || idler == nullptr)
    return false;
  idler->DeselectAll();
  idler->Select(unit);
  idler->CenterToProvince(unit->GetLocation());
  return false;
}

int CMessageHandler::GetNextNudge()
{
  // Counts up before testing: 9 gives 10, then 10 becomes 11 and wraps to 0. That makes eleven
  // different steps, and the first call gives 1.
  if (++m_nNudge > NUDGE_LIMIT)
    m_nNudge = 0;
  return m_nNudge;
}

CString CMessageHandler::GetMessageSetupText(CMessageType const* type) const
{
  return GetLocalisedText((type != nullptr ? type->GetName() : CNullMessageType::GetType()->GetName()) + "_SETUP");
}

CString CMessageHandler::GetLocalizedTitle(CString const& key)
{
  return GetLocalisedText(key);
}

char const* CMessageHandler::GetCustomTypesFile()
{
  return CUSTOM_TYPES_FILE;
}

namespace
{
// The registry as the file's top-level entries.
class CTypesFile : public CPersistent
{
public:
  explicit CTypesFile(CList<CMessageType*> const& types) : m_Types(types) {}
  void WriteMembers(CWriter& writer) override
  {
    for (CMessageType* type : m_Types)
      writer.Write(type->GetName(), type);
  }

private:
  // A reference, not a copy: the handler's list must outlive this object, as it does for the local
  // one in SaveTypes.
  CList<CMessageType*> const& m_Types;
};
} // namespace

bool CMessageHandler::SaveTypes()
{
  CBlob blob;
  {
    // The inner block ends the writer before the blob is used, so nothing is still writing into it
    // when it goes to disc.
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    CTypesFile file(m_Types);
    writer.WriteTopLevelList(file);
  }
  if (CSaveGame::WriteFileSafely(CString(CUSTOM_TYPES_FILE), blob))
    return true;
  Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Failed to save message types to " << CUSTOM_TYPES_FILE
                                                   << std::endl;
  // The dialog needs an idler, but the log line and the false answer do not.
  if (CQRVIdler* idler = GetIdler())
    idler->ShowInfoDialog(CString("DefaultInfoDialog"), GetLocalisedText("MESSAGETYPES_SAVE_FAILED_TITLE"),
                          GetLocalisedText("MESSAGETYPES_SAVE_FAILED"));
  return false;
}

void LoadMessageTypes()
{
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  // The player's own file is optional and skipped without a word when it cannot be opened.
  CReader* custom = nullptr;
  // Only the opening is tried, and only a file exception is swallowed; what InitTypes throws on
  // the player's file passes through.
  try
  {
    custom = new CReader(new CTextLexer(CString(CUSTOM_TYPES_FILE)), "UNNAMED_SESSION");
  }
  catch (CFileException const&)
  {
  }
  if (custom != nullptr)
    handler->InitTypes(custom);
  // The game's file is not: its file exception ends the start-up.
  handler->InitTypes(new CReader(new CTextLexer(CString(GAME_TYPES_FILE)), "UNNAMED_SESSION"));
}
