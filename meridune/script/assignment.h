// Assignment statements "name := value" to user variables and numbered built-in variables.
#pragma once

namespace meridune {

// Carries out the current statement; called by the dispatcher.
void AssignUserVariable();

}  // namespace meridune
