#include "app/core/commands.h"

namespace tessivo {

void ExportBitmap(Workspace&, Interaction&) {}

} // namespace tessivo
