#pragma once
// The program's --trace lines for orders: "post move_order unit 75 province 2" when this
// machine's session posts one, "execute ..." when it ran. Daily ticks are left out.

// Switches the lines on (true) or off.
void TraceOrders(bool on);
