#include "app/core/temporary_files.h"

namespace tessivo {

// The boot logo pipeline fills these in with its temporary files.
void PrepareTemporaryFiles(Workspace&, const std::string&) {}

void DeleteTemporaryFiles(const Workspace&) {}

} // namespace tessivo
