#include "app/core/template_branches.h"

namespace tessivo {

// The LCD boot logo, icon and radar modes load nothing yet.
void LoadIconModeBranch(Workspace&, Interaction&, const std::string&) {}

} // namespace tessivo
