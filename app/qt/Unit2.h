#pragma once
#include "transfer/receiver_settings.h"

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

namespace tessivo {

// The FTP settings dialog. Its fields are the live receiver settings: every
// upload reads them at the moment it starts, whether or not the dialog was opened.
class TForm2 : public QDialog {
  public:
    // Loads the settings file when it exists; otherwise the fields keep their defaults.
    TForm2(QWidget* parent, const std::string& settingsFile);

    // The fields as an upload or the settings file takes them.
    ReceiverSettings settings() const;
    // Puts the settings into the fields; the address goes through the address field rule.
    void setSettings(const ReceiverSettings& settings);

    QLineEdit* JvIPAddress1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QPushButton* OKButton;

  private:
    class TypingLimit;
    void FormCreate(const std::string& settingsFile);

    TypingLimit* userLimit_;
    TypingLimit* passwordLimit_;
};

} // namespace tessivo
