// Script trees as the developer tool prints them: one line per effect (its class, value, marks,
// target and limit size) or condition (its class), two blanks of indent per level.
#pragma once

#include <string>
#include <typeinfo>

class CEffect;
class CTrigger;

// The demangled name of a class.
std::string ScriptClassName(std::type_info const& type);
// The effect's class, value, marks, target and limit size on one line.
std::string DescribeEffect(CEffect const& effect);
// The children of the condition block, each at the depth, their own children deeper.
void PrintConditionTree(CTrigger const& condition, int depth);
// The children of the effect block; a multiple-target effect's limit under "limit:".
void PrintEffectTree(CEffect const& effect, int depth);
