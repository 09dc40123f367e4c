// The member copy's one decoder workspace, allocated once per run and serving both methods: each
// member's stream starts the method it needs in it, as in
//   InitMethod10(workspace.emplace<Method10Workspace>());
// which also zeroes the dictionary's tables, so a damaged member decodes the same every run.
#pragma once
#include <variant>

#include "meridune/library/method10.h"
#include "meridune/common/method11.h"

namespace meridune {

using DecoderWorkspace = std::variant<Method10Workspace, Method11Workspace>;

static_assert(sizeof(Method11Workspace) <= Method10WorkspaceSize(),
              "the method-10 size that the member copy budgets holds either method");

}  // namespace meridune
