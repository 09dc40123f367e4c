// Keys bound by LetButton: reading one in GetKey runs its procedure as a nested level, in the
// middle of whatever command waited for the key, and gives that command back its screen.
#pragma once
#include <cstdint>

namespace meridune {

// A key-bound procedure is running; no second one starts until it ends.
extern std::uint8_t InButtonProcedure;

// Runs the procedure bound to key when there is one; true when it did (GetKey then returns 0).
// Error 165 when no Procedure statement has the bound name or the procedure runs past the last
// statement.
bool RunButtonProcedure(std::uint16_t key);

}  // namespace meridune
