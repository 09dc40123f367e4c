// IncrementNumber, DecrementNumber, IncrementString and DecrementString: a variable (or a
// [CommandLineN] slot) counted up or down by one. Their argument names the variable as written.
#pragma once

namespace meridune {

void HandleIncrementNumber();
void HandleDecrementNumber();
void HandleIncrementString();
void HandleDecrementString();

}  // namespace meridune
