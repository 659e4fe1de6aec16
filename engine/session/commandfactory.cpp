#include "engine/session/commandfactory.h"

#include "engine/session/chatbuffer.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/token.h"

namespace
{
constexpr int ORDER_TABLE_BUCKETS = 511;
}

CCommandFactory::COrderTable CCommandFactory::_OrderTable(ORDER_TABLE_BUCKETS);

CPersistent* CCommandFactory::Create(CReader& reader, int token)
{
  CCommand* prototype = _OrderTable.Find(CCommand::CKey(static_cast<uint32_t>(token)));
  if (prototype == nullptr)
  {
    // The block of a keyword without prototype is passed over, so that a list reads on with
    // the next command.
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "No command for token " << token << ", skipped" << std::endl;
    reader.SkipToken();
    return nullptr;
  }
  return prototype->Clone(reader.GetName());
}

void CCommandFactory::AddPrototype(CCommand* prototype)
{
  if (prototype != nullptr)
    _OrderTable.Add(prototype);
}

CCommand* CCommandFactory::FindPrototype(CCommand::CKey key)
{
  return _OrderTable.Find(key);
}

CCommand* CCommandFactory::ReadCommand(CReader& reader)
{
  reader.ReadSimpleStatement();
  if (!reader.IsStatementComplete())
    return nullptr;
  return ReadCommandOfStatement(reader);
}

CCommand* CCommandFactory::ReadCommandOfStatement(CReader& reader)
{
  int const token = reader.GetKey().GetKind();
  if (!reader.ValueIs(TOKEN_OPEN_BRACE))
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Command " << token << " without block, dropped" << std::endl;
    return nullptr;
  }
  CCommandFactory factory;
  CPersistent* object = factory.Create(reader, token);
  if (object == nullptr)
    return nullptr;
  CCommand* command = static_cast<CCommand*>(object);
  int const errorsBefore = reader.GetErrorList().GetSize();
  reader.Read(*command);
  // A command is executed only when its whole block was read: no value failed to convert and
  // the block ended with its own "}" rather than with the end of the input.
  CToken const* last = reader.GetLast();
  if (reader.GetErrorList().GetSize() != errorsBefore || last == nullptr || !last->Match(TOKEN_CLOSE_BRACE))
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Command " << token << " did not read back cleanly, dropped" << std::endl;
    delete command;
    return nullptr;
  }
  return command;
}

void DeInitOrders()
{
  CCommandFactory::_OrderTable.DeleteAll();
  CChatBuffer::SetPlayerNames(nullptr);
  CChatBuffer::SetPlayerCountries(nullptr);
}
