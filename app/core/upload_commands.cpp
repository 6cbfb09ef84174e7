#include "app/core/commands.h"

namespace tessivo {

void RunUpload(Workspace&, Interaction&, UploadTarget, const ReceiverSettings&) {}

} // namespace tessivo
