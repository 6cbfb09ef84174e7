#include "app/core/commands.h"

namespace tessivo {

void LoadTemplate(Workspace&, Interaction&) {}

} // namespace tessivo
