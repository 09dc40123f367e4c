// Every test program that links the engine runs with it wired as meridune's main wires it, before
// any test or fixture sets a stand-in of its own.
#include "meridune/engine/engine_binding.h"

namespace {

[[maybe_unused]] const bool kEngineBound = (meridune::BindEngine(), true);

}  // namespace
