/*
 * Builds the Qt main window and implements the Interaction the core commands use: status line,
 * template label, file dialogs, message boxes, event pumping and pauses. The load, generate,
 * export, upload and colour commands go through runCommand. It copies the selected mode into the
 * workspace, can disable the controls and bring up a cancel button, runs the command, turns std
 * exceptions into an error box, and finally restores the controls and shows workBitmap. FormCreate
 * sets up the temporary folder and shows the window; closing is refused while a command runs and
 * otherwise deletes temporary files and saves window state and receiver settings.
 */
#include "app/qt/Unit1.h"

#include "app/core/temporary_files.h"
#include "app/core/version.h"
#include "app/qt/Unit2.h"
#include "app/qt/Unit3.h"
#include "app/qt/file_filters.h"
#include "app/qt/form_style.h"
#include "app/qt/picture_view.h"
#include "imaging/file_io.h"
#include "transfer/settings_file.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

namespace tessivo {

namespace {

// The client area below the menu bar, status bar included: the central widget gets 614 - 19 = 595
// pixels of height, and the window adds the menu bar's height hint.
constexpr int kClientWidth = 909;
constexpr int kClientHeight = 614;
constexpr int kStatusBarHeight = 19;
constexpr int kColumnX = 8;
constexpr int kColumnWidth = 153;

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// Message texts use CR LF line breaks; Qt wants plain LF.
QString messageText(const std::string& text) {
    return qt(text).replace("\r\n", "\n");
}

// Opens the mode list as soon as the user types into it.
class OpenOnTyping : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Only a printable key pressed while the list is closed opens it; returning false lets the
    // combo box still handle the key itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter is installed only on ComboBox1, so watched is always that combo box.
        auto* combo = static_cast<QComboBox*>(watched);
        if (event->type() == QEvent::KeyPress && !combo->view()->isVisible()) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (!text.isEmpty() && text.front().isPrint())
                combo->showPopup();
        }
        return false;
    }
};

// Runs a modal dialog for both open and save; a cancel or an empty selection gives nullopt.
std::optional<std::string> runFileDialog(QWidget* parent, const FileDialogRequest& request,
                                         QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, qt(request.title));
    // Qt's own dialog, so that the name filters match without regard to case everywhere.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The save dialog asks no overwrite question of its own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    // AnyFile accepts names that do not exist, even in the open dialog, so an open dialog can
    // return a path that does not exist.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // The Windows-style "text|patterns|..." filter becomes Qt name filters, with the first one
    // selected; an empty list keeps Qt's default.
    const QStringList filters = NameFiltersFromWindowsFilter(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.front());
    }
    if (!request.initialFolder.empty())
        dialog.setDirectory(qt(request.initialFolder));
    if (!request.fileName.empty())
        dialog.selectFile(qt(request.fileName));
    // The default extension may come with or without a dot: ".bmp" and "bmp" both give "bmp".
    QString suffix = qt(request.defaultExtension);
    if (suffix.startsWith('.'))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().front();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setFont(FormFont(11));
    buildControls();
    buildMenu();
    // The window's minimum and start size is the client area plus the menu bar's height, for
    // example 909 x 635 with a 21-pixel menu bar.
    const QSize client(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    setMinimumSize(client);
    resize(client);

    workspace_.programFolder = QCoreApplication::applicationDirPath().toStdString();
    // The settings file is built from the program folder, so programFolder must be set first.
    settingsFile_ = SettingsFile(workspace_.programFolder);
}

TForm1::~TForm1() = default;

void TForm1::buildControls() {
    auto* client = new QWidget(this);
    client->setMinimumSize(kClientWidth, kClientHeight - kStatusBarHeight);
    setCentralWidget(client);

    Label2 = new QLabel(QStringLiteral("Modus"), client);
    Label2->setFont(FormFont(16, true));
    Label2->setGeometry(kColumnX, 4, kColumnWidth, 22);

    ComboBox1 = new QComboBox(client);
    ComboBox1->setGeometry(kColumnX, 32, kColumnWidth, 21);
    // Items follow kModeCaptions order, so the current index is the mode number that runCommand
    // and ComboBox1Change copy into the workspace.
    for (const char* caption : kModeCaptions)
        ComboBox1->addItem(QString::fromUtf8(caption));
    ComboBox1->setMaxVisibleItems(9);
    ComboBox1->installEventFilter(new OpenOnTyping(ComboBox1));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });

    // The cancel buttons are made first, so that they start out under the buttons they replace.
    auto makeButton = [&](const char* caption, int top, void (TForm1::*handler)()) {
        auto* button = new QPushButton(QString::fromUtf8(caption), client);
        button->setGeometry(kColumnX, top, kColumnWidth, 29);
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return button;
    };
    // Button3 and Button4 take the places of Button1 and Button2 at tops 60 and 96; runCommand
    // raises and enables them while a load or generate command runs.
    Button3 = makeButton("abbrechen", 60, &TForm1::Button3Click);
    Button4 = makeButton("abbrechen", 96, &TForm1::Button4Click);
    Button1 = makeButton("Vorlage öffnen", 60, &TForm1::Button1Click);
    Button2 = makeButton("Grafik erzeugen", 96, &TForm1::Button2Click);
    Button5 = makeButton("FTP Upload", 132, &TForm1::Button5Click);
    Button6 = makeButton("Bitmap Export", 168, &TForm1::Button6Click);
    for (QPushButton* cancel : {Button3, Button4}) {
        cancel->lower();
        cancel->setEnabled(false);
    }

    Label3 = new QLabel(kLabel3Text, client);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setGeometry(kColumnX, 560, kColumnWidth, 13);
    JvLabel1 = MakeLinkLabel(client);
    JvLabel1->setAlignment(Qt::AlignCenter);
    JvLabel1->setGeometry(kColumnX, 572, kColumnWidth, 13);

    Panel1 = new QFrame(client);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken); // lowered outside, raised inside
    Panel1->setGeometry(172, 0, 729, 585);
    Label1 = new QLabel(QStringLiteral("Keine Vorlage geladen"), Panel1);
    Label1->setFont(FormFont(40));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(4, 260, 721, 45);
    Image1 = new PictureView(Panel1); // made after Label1, so it lies in front of it
    Image1->setGeometry(4, 4, 720, 576);

    StatusBar1 = statusBar();
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(kStatusBarHeight);
    // A label of its own rather than a status message, which menus would clear.
    statusPanel_ = new QLabel(StatusBar1);
    StatusBar1->addWidget(statusPanel_, 1);
}

void TForm1::buildMenu() {
    // Adds an action whose trigger calls the given member function; the action is returned so that
    // About can be kept.
    auto item = [this](QMenu* menu, const char* caption, void (TForm1::*handler)()) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    QMenuBar* bar = menuBar();

    Datei1 = bar->addMenu(QStringLiteral("Datei"));
    item(Datei1, "Vorlage öffnen", &TForm1::Vorlageffnen1Click);
    item(Datei1, "Vorlage als Bitmap exportieren", &TForm1::BitmapExportClick);
    item(Datei1, "Grafik erzeugen", &TForm1::Grafikerzeugen1Click);
    Datei1->addSeparator();
    item(Datei1, "Programm beenden", &TForm1::Programmbeenden1Click);

    Bearbeiten1 = bar->addMenu(QStringLiteral("Bearbeiten"));
    item(Bearbeiten1, "Vorlage löschen", &TForm1::VorlageloeschenClick);
    QMenu* swap = Bearbeiten1->addMenu(QStringLiteral("Farben tauschen"));
    item(swap, "RGB -> RBG", &TForm1::RGBRBGClick);
    item(swap, "RGB -> BGR", &TForm1::RGBBGRClick);
    item(swap, "RGB -> BRG", &TForm1::RGBBRGClick);
    item(swap, "RGB -> GRB", &TForm1::RGBGRBClick);
    item(swap, "RGB -> GBR", &TForm1::RGBGBRClick);
    QMenu* reduce = Bearbeiten1->addMenu(QStringLiteral("Farben reduzieren"));
    item(reduce, "200 Farben", &TForm1::N200Farben1Click);
    item(reduce, "175 Farben (Radiomode)", &TForm1::N175Farben1Click);
    item(reduce, "150 Farben (Scan)", &TForm1::N150Farben1Click);
    item(reduce, "125 Farben", &TForm1::N125Farben1Click);
    item(reduce, "100 Farben", &TForm1::N100Farben1Click);
    QMenu* manipulate = Bearbeiten1->addMenu(QStringLiteral("Farben manipulieren"));
    item(manipulate, "Schwarz/Weiss", &TForm1::SchwarzWeiss1Click);
    item(manipulate, "Graustufen", &TForm1::NurGraustufenClick);
    item(manipulate, "Sepia", &TForm1::SepiaClick);
    item(manipulate, "Negativ", &TForm1::Negativ1Click);
    QMenu* dithering = Bearbeiten1->addMenu(QStringLiteral("Dithering"));
    item(dithering, "Floyd-Steinberg Dithering", &TForm1::FloydSteinbergDithering1Click);
    item(dithering, "Burkes Dithering", &TForm1::Burkes1Click);
    item(dithering, "Stucki Dithering", &TForm1::Stucki1Click);

    Einstellungen = bar->addMenu(QStringLiteral("Einstellungen"));
    item(Einstellungen, "FTP", &TForm1::FTPEinstellungenClick);

    FTP1 = bar->addMenu(QStringLiteral("FTP"));
    item(FTP1, "FTP Upload Shutdown Hintergrund", &TForm1::FTPMenu2Click);
    item(FTP1, "FTP Upload Radiomode Hintergrund", &TForm1::FTPMenu3Click);
    item(FTP1, "FTP Upload Scan Hintergrund", &TForm1::FTPMenu4Click);
    item(FTP1, "FTP Upload \"logo-lcd\" Bootlogo", &TForm1::FTPMenu5Click);
    item(FTP1, "FTP Upload \"logo-fb\" Bootlogo", &TForm1::FTPMenu6Click);

    N1 = bar->addMenu(QStringLiteral("?"));
    About = item(N1, "Über", &TForm1::AboutClick);

    // Menus open as windows of their own and do not inherit the window's font.
    for (QMenu* menu : bar->findChildren<QMenu*>())
        menu->setFont(font());
}

void TForm1::setDialogs(TForm2* settingsDialog, TAboutBox* aboutBox) {
    settingsDialog_ = settingsDialog;
    aboutBox_ = aboutBox;
}

QString TForm1::status() const {
    return statusPanel_->text();
}

void TForm1::FormCreate() {
    // Keeps an icon already set for the application and falls back to ApplicationIcon otherwise.
    setWindowIcon(QApplication::windowIcon().isNull() ? ApplicationIcon()
                                                      : QApplication::windowIcon());
    // This is the same text MainWindowCaption returns, and it is also passed to
    // PrepareTemporaryFiles.
    const std::string caption = "Tessivo V" + GetFileVersionText();
    setWindowTitle(qt(caption));
    About->setText(qt("Über " + caption));
    // The temporary folder must exist before PrepareTemporaryFiles, which works in
    // workspace.tempFolder. Any failure still shows the window, then an error box, and skips
    // restoring the maximised state.
    try {
        temporaryFolder_ = std::make_unique<TemporaryFolder>();
        workspace_.tempFolder = temporaryFolder_->path();
        PrepareTemporaryFiles(workspace_, caption);
        showCentred();
        RestoreWindowState();
    } catch (const std::exception& e) {
        showCentred();
        showErrorBox(e.what());
    }
}

void TForm1::showCentred() {
    // With no screen at all, the window is shown where Qt places it.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

void TForm1::RestoreWindowState() {
    // Only the text "maximized" maximises the window; any other or missing value leaves the normal
    // size.
    if (ReadWindowState(settingsFile_) == "maximized")
        showMaximized();
}

std::string TForm1::windowStateText() const {
    // A window minimised from the maximised state counts as normal too.
    return !isMinimized() && isMaximized() ? "maximized" : "normal";
}

void TForm1::FormClose() {
    // Temporary files go first, so they are deleted even when saving fails. The receiver settings
    // come from the settings dialog when there is one; otherwise they are read back from the file,
    // so saving keeps them.
    DeleteTemporaryFiles(workspace_);
    try {
        const ReceiverSettings receiver =
            settingsDialog_ ? settingsDialog_->settings() : LoadSettings(settingsFile_);
        SaveSettings(settingsFile_, windowStateText(), receiver);
    } catch (const std::exception& e) {
        // Shown, but the program still ends: otherwise it could never be quit.
        showErrorBox(e.what());
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // While a command runs or the window is busy, closing is refused, so the quit menu item does
    // nothing then.
    if (busy_ || commandRunning_) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TForm1::showErrorBox(const std::string& text) {
    QMessageBox::critical(this, QCoreApplication::applicationName(), messageText(text));
}

void TForm1::EnterBusyState() {
    setCommandsEnabled(false);
}

void TForm1::LeaveBusyState() {
    setCommandsEnabled(true);
}

// The cancel buttons are in neither list, so they stay usable while the rest is disabled; busy_
// records the state for runCommand and closeEvent.
void TForm1::setCommandsEnabled(bool enabled) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{Button1, Button2, Button5, Button6, ComboBox1})
        control->setEnabled(enabled);
    for (QMenu* menu : {Datei1, Bearbeiten1, Einstellungen, FTP1, N1})
        menu->menuAction()->setEnabled(enabled);
    busy_ = !enabled;
    // Show the new look at once, before the work starts or goes on.
    repaint();
    QCoreApplication::processEvents();
}

// Runs one user command. Commands pump events, so a second click can arrive mid-command;
// commandRunning_ turns it into a no-op. The mode is copied from the list at the start.
// std::bad_alloc and other std::exception errors become an error box, shown after the controls and
// picture are restored.
void TForm1::runCommand(bool enterBusy, QPushButton* cancelButton,
                        const std::function<void()>& command) {
    if (commandRunning_)
        return;
    commandRunning_ = true;
    workspace_.graphicMode = ComboBox1->currentIndex();
    std::optional<std::string> error;
    try {
        if (enterBusy)
            EnterBusyState();
        if (cancelButton) {
            cancelButton->setEnabled(true);
            cancelButton->raise();
        }
        command();
    } catch (const std::bad_alloc&) {
        error = "Zu wenig Arbeitsspeicher";
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (cancelButton) {
        cancelButton->lower();
        cancelButton->setEnabled(false);
    }
    // Also leaves a busy state that the command entered itself and did not leave.
    if (busy_)
        LeaveBusyState();
    // Shown after every command, failed ones too, so the view matches workBitmap after a load
    // error has cleared it.
    showPicture();
    commandRunning_ = false;
    if (error)
        showErrorBox(*error);
}

void TForm1::showPicture() {
    Image1->setImage(ToQImage(workspace_.workBitmap));
}

// The load runs busy with Button3 as its cancel button; its errors, rethrown by LoadTemplate,
// reach runCommand's error box.
void TForm1::Button1Click() {
    runCommand(true, Button3, [this] { commands.loadTemplate(workspace_, *this); });
}

void TForm1::Button2Click() {
    runCommand(true, Button4, [this] { commands.generate(workspace_, *this); });
}

void TForm1::Button3Click() {
    // Sets the flag only; the running command sees it when it next checks, since this click is
    // handled inside that command's event pumping.
    cancelRequested_ = true;
}

void TForm1::Button4Click() {
    cancelRequested_ = true;
}

void TForm1::Button5Click() {
    // Modes without an upload (icons, radar frames) do nothing.
    if (const auto target = UploadTargetForMode(ComboBox1->currentIndex()))
        upload(*target);
}

void TForm1::Button6Click() {
    // Export keeps its own busy state: without a template it does nothing at all.
    runCommand(false, nullptr, [this] { commands.exportBitmap(workspace_, *this); });
}

void TForm1::colourCommand(ColourCommand command) {
    // The colour commands enter the busy state themselves, each where it has
    // one ("Schwarz/Weiss" keeps the window enabled).
    runCommand(false, nullptr,
               [this, command] { commands.colourCommand(workspace_, *this, command); });
}

void TForm1::upload(UploadTarget target) {
    // The upload enters and leaves the busy state itself.
    runCommand(false, nullptr, [this, target] {
        // Without a settings dialog, the upload uses default-constructed ReceiverSettings.
        const ReceiverSettings settings =
            settingsDialog_ ? settingsDialog_->settings() : ReceiverSettings();
        commands.upload(workspace_, *this, target, settings);
    });
}

// A mode change drops the loaded template, so a picture fitted for one mode never stays under
// another.
void TForm1::ComboBox1Change() {
    workspace_.graphicMode = ComboBox1->currentIndex();
    ClearTemplate(workspace_, *this);
    showPicture();
}

void TForm1::VorlageloeschenClick() {
    ClearTemplate(workspace_, *this);
    showPicture();
}

void TForm1::Programmbeenden1Click() {
    close();
}

void TForm1::FTPEinstellungenClick() {
    if (settingsDialog_)
        settingsDialog_->exec();
}

void TForm1::AboutClick() {
    if (aboutBox_)
        aboutBox_->exec();
}

void TForm1::setStatus(const std::string& text) {
    statusPanel_->setText(qt(text));
}

void TForm1::processEvents() {
    // Pumping costs far more than the pixel work between two poll points, so
    // pump at most every 10 ms; the caller still tests the flag every time.
    if (lastPump_.isValid() && lastPump_.elapsed() < 10)
        return;
    // The first call pumps because lastPump_ is not yet valid; the timer restarts after each pump.
    QCoreApplication::processEvents();
    lastPump_.start();
}

void TForm1::pause(int milliseconds) {
    // Shows workBitmap first, so a command can display intermediate steps. Zero or less pumps
    // events only once; otherwise a nested event loop runs for the given time, during which clicks
    // such as the cancel buttons are handled.
    showPicture();
    if (milliseconds <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void TForm1::setTemplateLabel(const std::string& text) {
    Label1->setText(qt(text));
}

bool TForm1::askYesNo(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Question, qt(caption), messageText(text),
                    QMessageBox::Yes | QMessageBox::No, this);
    // German button texts, with Yes as the default button.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void TForm1::showMessage(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Information, qt(caption), messageText(text), QMessageBox::Ok,
                    this);
    box.exec();
}

void TForm1::openWithDefaultProgram(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(qt(path)));
}

std::optional<std::string> TForm1::chooseOpenFile(const FileDialogRequest& request) {
    return runFileDialog(this, request, QFileDialog::AcceptOpen);
}

std::optional<std::string> TForm1::chooseSaveFile(const FileDialogRequest& request) {
    return runFileDialog(this, request, QFileDialog::AcceptSave);
}

} // namespace tessivo
