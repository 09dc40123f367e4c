// Script variables. The tables and the DefineVariables compiler come with the variables; the
// compiler calls these two entry points.
#pragma once
#include <string_view>

namespace meridune {

// Compiles the script's leading DefineVariables block (atRunTime false) or a block reached at a
// nested level (true).
void CompileDefineVariables(bool atRunTime);

// The compiler's test that a label or procedure name (error 96 or 97) names no variable; a clash
// ends the run. lineOffset is the node's Line.
void CheckNameNotVariable(int errorNumber, std::string_view text, int lineOffset);

}  // namespace meridune

namespace meridune {

// The reader's scan of one script line for references to built-in variables (line is 1-based).
void ScanBuiltInVariableReferences(std::string_view line, int lineNumber);

}  // namespace meridune
