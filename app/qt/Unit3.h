#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace tessivo {

// The About box: name, version, the main window's one-line text, a link and a description.
class TAboutBox : public QDialog {
  public:
    // caption: the caption of the main window's "Über" item; copyright: its Label3 text.
    TAboutBox(QWidget* parent, const QString& caption, const QString& copyright);

    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* JvLabel1;
    QLabel* Comments;
    QPushButton* OKButton;
};

} // namespace tessivo
