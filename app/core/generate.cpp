#include "app/core/commands.h"

namespace tessivo {

void Generate(Workspace&, Interaction&) {}

} // namespace tessivo
