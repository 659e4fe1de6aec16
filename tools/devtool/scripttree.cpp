/*
 * Turns effect and condition trees into indented text. Class names come from run-time type
 * information and an effect's details from trial casts, so the script classes need no printing
 * code of their own. The tree printers show the children of the block they are given, not the
 * block itself, and call themselves for the level below. Where an effect has a limit, the effect
 * printer hands that part to the condition printer.
 */
#include "tools/devtool/scripttree.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

#include "game/script/effect.h"
#include "game/script/effectleaves.h"
#include "game/script/effecttargets.h"
#include "game/script/trigger.h"

std::string ScriptClassName(std::type_info const& type)
{
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // Falls back to the raw name when demangling fails. The text is copied before the buffer, which
  // __cxa_demangle allocates with malloc, is freed; freeing null does nothing.
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  std::free(demangled);
  return name;
}

std::string DescribeEffect(CEffect const& effect)
{
  std::string text = ScriptClassName(typeid(effect));
  // The first cast that fits wins, so at most one value is printed; an effect that fits none shows
  // no value.
  if (auto const* value = dynamic_cast<CValueEffect const*>(&effect))
    text += " value=" + value->GetValue().ToText().GetStdString();
  else if (auto const* whole = dynamic_cast<CIntEffect const*>(&effect))
    text += " value=" + whole->GetValue().ToText().GetStdString();
  else if (auto const* flag = dynamic_cast<CBoolEffect const*>(&effect))
    text += flag->GetValue() ? " value=yes" : " value=no";
  else if (auto const* words = dynamic_cast<CStringEffect const*>(&effect))
    text += " value=\"" + words->GetValue().GetStdString() + "\"";
  else if (auto const* name = dynamic_cast<CFlagEffect const*>(&effect))
    text += " value=\"" + name->GetValue().GetStdString() + "\"";
  else if (auto const* country = dynamic_cast<CDiplomaticEffect const*>(&effect))
    text += std::string(" value=") + (country->IsEmperor() ? "emperor" : country->GetTag().GetTag());
  if (effect.IsThis())
    text += " [this]";
  if (effect.IsFrom())
    text += " [from]";
  if (auto const* context = dynamic_cast<CContextEffect const*>(&effect))
  {
    CToken const& key = context->GetTarget().GetToken();
    // The length is passed along, so the token's text need not end in a zero.
    text += " target=" + std::string(key.GetString(), static_cast<std::size_t>(key.GetLength()));
  }
  if (auto const* multiple = dynamic_cast<CMultipleTargetEffect const*>(&effect))
    text += " limit=" + std::to_string(multiple->GetLimit().GetSize()) + " conditions";
  return text;
}

void PrintConditionTree(CTrigger const& condition, int depth)
{
  for (CTrigger const* child : condition)
  {
    std::printf("%*s%s\n", depth * 2, "", ScriptClassName(typeid(*child)).c_str());
    PrintConditionTree(*child, depth + 1);
  }
}

void PrintEffectTree(CEffect const& effect, int depth)
{
  for (CEffect const* child : effect)
  {
    std::printf("%*s%s\n", depth * 2, "", DescribeEffect(*child).c_str());
    if (auto const* multiple = dynamic_cast<CMultipleTargetEffect const*>(child);
        multiple != nullptr && !multiple->GetLimit().IsEmpty())
    {
      // At depth 1 the effect has 2 blanks, "limit:" has 4, its conditions 6, and the effect's own
      // children 4.
      std::printf("%*slimit:\n", depth * 2 + 2, "");
      PrintConditionTree(multiple->GetLimit(), depth + 2);
    }
    PrintEffectTree(*child, depth + 1);
  }
}
