#include "app/qt/Unit3.h"

#include "app/core/version.h"
#include "app/qt/form_style.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tessivo {

TAboutBox::TAboutBox(QWidget* parent, const QString& caption, const QString& copyright)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setFont(FormFont(11));
    setFixedSize(298, 222);
    setWindowTitle(QStringLiteral("Info"));

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setGeometry(8, 8, 281, 169);
    auto label = [panel](int x, int y, int width, int height) {
        auto* l = new QLabel(panel);
        l->setGeometry(x, y, width, height);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    ProgramIcon = label(128, 8, 37, 37);
    ProductName = label(8, 48, 265, 14);
    Version = label(8, 64, 269, 14);
    Copyright = label(8, 80, 269, 14);
    // The link label does not use the centring helper and keeps its own right alignment.
    JvLabel1 = MakeLinkLabel(panel);
    JvLabel1->setGeometry(93, 96, 97, 14);
    JvLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Comments = label(8, 116, 265, 49);
    Comments->setWordWrap(true);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(111, 188, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // What the box shows is set once, here.
    setWindowTitle(caption);
    ProductName->setText(QStringLiteral("Tessivo"));
    // The application's window icon is preferred, and the drawn icon is used only when none is
    // set. It is rendered at 37 by 37, the label's size.
    const QIcon icon =
        QApplication::windowIcon().isNull() ? ApplicationIcon() : QApplication::windowIcon();
    ProgramIcon->setPixmap(icon.pixmap(37, 37));
    // The version text is shown with a leading "V".
    Version->setText("V" + QString::fromStdString(GetFileVersionText()));
    Copyright->setText(copyright);
    Comments->setText(QStringLiteral(
        "Dieses Programm dient zur Erzeugung diverser Grafiken für die Benutzeroberfläche (GUI) "
        "\"Neutrino\" der DBOX2 mit Linux Software"));
}

} // namespace tessivo
