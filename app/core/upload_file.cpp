/*
 * Uploads one file over its own FTP session: open with a 2000 ms limit, delete an existing remote
 * copy, store, check the remote size, close. Every step first writes the status line. A failed
 * open, store or close also shows a message box with the host, remote path and error, and a failed
 * open or store ends the upload.
 */
#include "app/core/upload.h"

#include "app/core/version.h"
#include "imaging/error.h"
#include "imaging/file_io.h"

namespace tessivo {

namespace {

constexpr int kConnectLimitMs = 2000;

} // namespace

void UploadFile(Interaction& ui, const ReceiverSettings& settings, const std::string& localPath,
                const std::string& remotePath, const FtpOptions& options) {
    if (localPath.empty() || remotePath.empty() || !fileExists(localPath))
        return;
    const std::string& host = settings.host;
    const std::string name = fileNameOf(localPath);
    const auto report = [&](const Error& error) {
        ui.showMessage(kApplicationTitle, "FTP Upload -> DBOX2 IP " + host + "\r\n" + remotePath +
                                              "\r\n\r\n" + error.what());
    };

    FtpSession session(options);
    session.setUser(settings.user);
    session.setPassword(settings.password);
    session.setHost(host);
    ui.setStatus("Öffne FTP Verbindung -> DBOX2 IP " + host);
    try {
        session.Open(kConnectLimitMs);
    } catch (const Error& error) {
        ui.setStatus("Fehler: Keine Verbindung zu DBOX2 IP " + host + " möglich");
        report(error);
        return;
    }

    // Only a positive remote size triggers the delete; errors from RemoteSize itself are not
    // caught here.
    if (session.RemoteSize(remotePath) > 0) {
        ui.setStatus("Lösche \"" + remotePath + "\"");
        try {
            session.RemoteDelete(remotePath);
        } catch (const Error&) {
            // The store below overwrites the file if it can.
        }
    }

    ui.setStatus("Übertrage \"" + remotePath + "\"");
    try {
        session.Store(localPath, remotePath);
    } catch (const Error& error) {
        ui.setStatus("Fehler: FTP Upload von \"" + name + "\" -> \"" + remotePath +
                     "\" nicht möglich");
        report(error);
        // Leave nothing half open behind a failed store.
        try {
            session.Close();
        } catch (const Error&) {
        }
        return;
    }

    // Success is judged by a positive remote size, so a stored empty file is reported as failed.
    if (session.RemoteSize(remotePath) > 0)
        ui.setStatus("FTP Transfer \"" + name + "\" -> \"" + remotePath + "\" erfolgreich");
    else
        ui.setStatus("Fehler: FTP Transfer \"" + name + "\" -> \"" + remotePath + "\" mißlungen");

    try {
        session.Close();
    } catch (const Error& error) {
        ui.setStatus("Fehler: FTP Verbindung konnte nicht geschlossen werden");
        report(error);
    }
    // Gives the window a chance to paint the final status; the window's processEvents skips this
    // if it pumped within the last 10 ms.
    ui.processEvents();
}

} // namespace tessivo
