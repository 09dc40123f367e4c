// Whether the terminal named by TERM is described in the terminal database, asked apart from the
// drawing code because the database header defines macros with everyday names.
#pragma once

namespace pc::front {

bool TerminalTypeKnown();

}  // namespace pc::front
