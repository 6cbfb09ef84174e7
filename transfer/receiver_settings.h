#pragma once
#include <string>

namespace tessivo {

// The receiver settings as the FTP settings dialog holds them.
struct ReceiverSettings {
    std::string host = "192.168.0.23";
    std::string user = "root";
    std::string password = "kelp4";
    std::string pathShutdown = "/var/tuxbox/neutrino/icons";
    std::string pathRadiomode = "/var/tuxbox/neutrino/icons";
    std::string pathScan = "/var/tuxbox/neutrino/icons";
    std::string pathBootlogos = "/var/tuxbox/boot";
};

} // namespace tessivo
