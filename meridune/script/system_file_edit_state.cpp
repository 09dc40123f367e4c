/*
 * Defines the run's single editing record, starting from its header defaults.
 */
#include "meridune/script/system_file_edit_state.h"

namespace meridune {

SystemFileEditStateRecord SystemFileEditState;

}  // namespace meridune
