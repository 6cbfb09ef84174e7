#pragma once
#include <QFont>
#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

namespace tessivo {

// The nearest installed sans-serif font at the given pixel height, preferring
// one with the metrics of Arial.
QFont FormFont(int pixelSize, bool bold = false);

// The program's icon, drawn at the usual sizes.
QIcon ApplicationIcon();

// The one-line text under the buttons of the main window, which the About box repeats.
inline const QString kLabel3Text = QStringLiteral("Für DBOX2 mit Neutrino");

// A blue, underlined label that opens the project's web page in the browser.
QLabel* MakeLinkLabel(QWidget* parent);

} // namespace tessivo
