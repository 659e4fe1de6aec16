#pragma once
// When a command passes each stage of its way between machines (it arrived, was sequenced,
// broadcast, executed, posted, sent) and when each transport update begins, written as lines
// "<microseconds> <stage> <token> <identity>" to the "Session timing" log category. The time
// is the system's monotonic clock, the same for every process of the machine, so the lines of
// the host and of a joining machine can be set side by side. Off unless switched on: it is for
// measuring turnaround, and a line per command would cost the game.

#include <cstdint>

class CCommand;

void SetSessionTiming(bool on);
// Told of every command this machine's session posts ("post", before it is checked) and executes
// ("execute", after it ran), timing on or off: a program's trace of its orders. Null for none.
using TCommandStageTrace = void (*)(char const* stage, CCommand& command);
void SetCommandStageTrace(TCommandStageTrace trace);
void TraceCommandStage(char const* stage, CCommand& command);
bool IsSessionTimingOn();
// A stage of the command (no line while timing is off).
void LogSessionStage(char const* stage, CCommand& command);
// A stage of the transport itself (token and identity 0).
void LogSessionStage(char const* stage);
