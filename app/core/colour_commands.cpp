#include "app/core/commands.h"

namespace tessivo {

void RunColourCommand(Workspace&, Interaction&, ColourCommand) {}

} // namespace tessivo
