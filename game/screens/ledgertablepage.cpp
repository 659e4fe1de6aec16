/*
 * Supplies what table pages share: localised texts, column rectangles, the filled table and its
 * place on the screen. A page's definition goes through both the table and the frame function,
 * which do not depend on each other.
 */
#include "game/screens/ledgertablepage.h"

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/gui.h"
#include "engine/gui/positiontype.h"

CString LedgerText(char const* key)
{
  CText const text = CCreateText(__FILE__, __LINE__)(CString(key));
  CSettings* settings = CSettings::AccessInstance();
  // Without settings there is no text format to ask for, so the key itself is shown.
  return settings != nullptr ? text.GetString(settings->GetTextFormatCondition()) : CString(key);
}

std::vector<SLedgerColumn> ExtentColumns(std::vector<std::pair<char const*, std::pair<int, int>>> const& columns)
{
  std::vector<SLedgerColumn> out;
  for (size_t i = 0; i < columns.size(); ++i)
  {
    auto const& [key, extent] = columns[i];
    auto const [left, right] = extent;
    SLedgerColumn column;
    column.header = CString(key);
    column.headerRect = CVector4<int>(left, 0, right, 30);
    column.cellRect = i == 0 ? CVector4<int>(left, 30, right, 60) : CVector4<int>(left, 60, right, 90);
    out.push_back(column);
  }
  return out;
}

std::unique_ptr<CTableLedgerData> MakeLedgerTable(SLedgerTableDefinition const& definition)
{
  CArray<std::pair<CString, bool>> headers;
  // Picture names and literal texts must not be looked up as keys, so they pass through unchanged.
  for (SLedgerColumn const& column : definition.columns)
    headers.Add({column.picture || column.literal ? column.header : LedgerText(column.header.GetCharPtr()), column.picture});
  auto data = std::make_unique<CTableLedgerData>(headers);
  data->SetScope(definition.scope);
  // Calling an empty std::function would throw; a definition without a filler gives a table with
  // headers alone.
  if (definition.fill)
    definition.fill(*data);
  return data;
}

std::optional<SLedgerFrame> LedgerFrame(CGui& gui, CPoint<int> resolution, SLedgerTableDefinition const& definition)
{
  auto* upperLeft = dynamic_cast<CPositionType*>(gui.GetGuiType(CString("ledger_UL")));
  auto* lowerRight = dynamic_cast<CPositionType*>(gui.GetGuiType(CString("ledger_LR")));
  // Both types are checked before returning, so a layout lacking both logs both names.
  for (auto [type, name] : {std::pair{upperLeft, "ledger_UL"}, std::pair{lowerRight, "ledger_LR"}})
    if (type == nullptr)
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
          << "No position type \"" << name << "\": the ledger page shows no table." << std::endl;
  if (upperLeft == nullptr || lowerRight == nullptr)
    return std::nullopt;
  CPoint<int> const& ul = upperLeft->GetPosition();
  CPoint<int> const& lr = lowerRight->GetPosition();
  SLedgerFrame frame;
  frame.size = CVector2<int>(lr.x + definition.wider, lr.y - definition.shorter);
  // A positive lower moves the table down: at a screen height of 800 with ul.y 300, lower 20 turns
  // 100 into 120.
  frame.offset = CVector2<int>(resolution.x / 2 - ul.x, resolution.y / 2 - ul.y + definition.lower);
  return frame;
}
