#pragma once
// Uploads to the receiver, with the connection options open to tests (the
// program itself always uses the defaults: port 21).
#include "app/core/commands.h"
#include "transfer/ftp_session.h"

#include <string>

namespace tessivo {

// Sends one local file to the remote path in a session of its own and reports
// every step on the status line; connection, store and close failures also
// in a message box. Returns silently when a path is empty or the local file
// does not exist. Errors while asking for the remote size are passed on.
void UploadFile(Interaction& ui, const ReceiverSettings& settings, const std::string& localPath,
                const std::string& remotePath, const FtpOptions& options = {});

// RunUpload with explicit connection options.
void RunUploadWith(Workspace& workspace, Interaction& ui, UploadTarget target,
                   const ReceiverSettings& settings, const FtpOptions& options);

} // namespace tessivo
