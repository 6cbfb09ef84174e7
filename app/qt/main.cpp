/*
 * Sets the application's name, icon and font, and creates the main window and runs its start-up
 * before the dialogs. The settings dialog takes form1's settings file, and the About box copies
 * form1's About and Label3 texts.
 */
#include "app/qt/Unit1.h"
#include "app/qt/Unit2.h"
#include "app/qt/Unit3.h"
#include "app/qt/form_style.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    using namespace tessivo;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessivo"));
    QApplication::setWindowIcon(ApplicationIcon());
    QApplication::setFont(FormFont(11));

    TForm1 form1;
    form1.FormCreate();
    // The dialogs are declared after form1, so they are destroyed before their parent and the
    // parent never deletes these stack objects.
    TForm2 form2(&form1, form1.settingsFile());
    TAboutBox aboutBox(&form1, form1.About->text(), form1.Label3->text());
    form1.setDialogs(&form2, &aboutBox);
    return application.exec();
}
