#pragma once
// The settings file a first exit writes: both sections, keys in their order,
// every value its default, the password scrambled.
inline constexpr const char* kDefaultSettingsText =
    "[APP]\n"
    "MAINFORM_WindowState=normal\n"
    "[FTP]\n"
    "DBOX2_IP=192.168.0.23\n"
    "DBOX2_User=root\n"
    "DBOX2_Password=jgot1\n"
    "DBOX2_Path_Shutdown=/var/tuxbox/neutrino/icons\n"
    "DBOX2_Path_Radiomode=/var/tuxbox/neutrino/icons\n"
    "DBOX2_Path_Scan=/var/tuxbox/neutrino/icons\n"
    "DBOX2_Path_Bootlogos=/var/tuxbox/boot\n";
