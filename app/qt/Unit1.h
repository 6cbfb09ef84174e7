#pragma once
#include "app/core/commands.h"
#include "app/core/workspace.h"
#include "imaging/interaction.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;

namespace tessivo {

class PictureView;
class TAboutBox;
class TForm2;
class TemporaryFolder;

// The commands the window starts; the program's own unless a test puts others in.
struct ShellCommands {
    std::function<void(Workspace&, Interaction&)> loadTemplate = LoadTemplate;
    std::function<void(Workspace&, Interaction&)> generate = Generate;
    std::function<void(Workspace&, Interaction&)> exportBitmap = ExportBitmap;
    std::function<void(Workspace&, Interaction&, ColourCommand)> colourCommand = RunColourCommand;
    std::function<void(Workspace&, Interaction&, UploadTarget, const ReceiverSettings&)> upload =
        RunUpload;
};

// The main window. It owns the workspace, shows the picture and the status
// line, and is the Interaction through which the commands talk to the user.
class TForm1 : public QMainWindow, public Interaction {
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up: icon, caption, temporary folder, showing the window and its stored state.
    void FormCreate();
    // Shut-down: temporary files and settings. Runs when the window closes.
    void FormClose();
    void RestoreWindowState();
    // The dialogs are made after the window; it shows them and reads the settings dialog.
    void setDialogs(TForm2* settingsDialog, TAboutBox* aboutBox);

    const std::string& settingsFile() const { return settingsFile_; }
    Workspace& workspace() { return workspace_; }
    bool busy() const { return busy_; }
    QString status() const;
    // "maximized" or "normal", as the settings file stores it.
    std::string windowStateText() const;

    ShellCommands commands;

    // Handlers, named after the controls and menu items that run them.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void ComboBox1Change();
    void Vorlageffnen1Click() { Button1Click(); }
    void BitmapExportClick() { Button6Click(); }
    void Grafikerzeugen1Click() { Button2Click(); }
    void Programmbeenden1Click();
    void VorlageloeschenClick();
    void RGBRBGClick() { colourCommand(ColourCommand::SwapRbg); }
    void RGBBGRClick() { colourCommand(ColourCommand::SwapBgr); }
    void RGBBRGClick() { colourCommand(ColourCommand::SwapBrg); }
    void RGBGRBClick() { colourCommand(ColourCommand::SwapGrb); }
    void RGBGBRClick() { colourCommand(ColourCommand::SwapGbr); }
    void N200Farben1Click() { colourCommand(ColourCommand::Reduce200); }
    void N175Farben1Click() { colourCommand(ColourCommand::Reduce175); }
    void N150Farben1Click() { colourCommand(ColourCommand::Reduce150); }
    void N125Farben1Click() { colourCommand(ColourCommand::Reduce125); }
    void N100Farben1Click() { colourCommand(ColourCommand::Reduce100); }
    void SchwarzWeiss1Click() { colourCommand(ColourCommand::BlackWhite); }
    void NurGraustufenClick() { colourCommand(ColourCommand::Grey); }
    void SepiaClick() { colourCommand(ColourCommand::Sepia); }
    void Negativ1Click() { colourCommand(ColourCommand::Negative); }
    void FloydSteinbergDithering1Click() { colourCommand(ColourCommand::FloydSteinberg); }
    void Burkes1Click() { colourCommand(ColourCommand::Burkes); }
    void Stucki1Click() { colourCommand(ColourCommand::Stucki); }
    void FTPEinstellungenClick();
    void FTPMenu2Click() { upload(UploadTarget::Shutdown); }
    void FTPMenu3Click() { upload(UploadTarget::Radiomode); }
    void FTPMenu4Click() { upload(UploadTarget::Scan); }
    void FTPMenu5Click() { upload(UploadTarget::LogoLcd); }
    void FTPMenu6Click() { upload(UploadTarget::LogoFb); }
    void AboutClick();

    void EnterBusyState();
    void LeaveBusyState();

    // Interaction
    void setStatus(const std::string& text) override;
    void processEvents() override;
    bool cancelRequested() const override { return cancelRequested_; }
    void setCancelRequested(bool value) override { cancelRequested_ = value; }
    void pause(int milliseconds) override;
    void setTemplateLabel(const std::string& text) override;
    void enterBusyState() override { EnterBusyState(); }
    void leaveBusyState() override { LeaveBusyState(); }
    bool askYesNo(const std::string& caption, const std::string& text) override;
    void showMessage(const std::string& caption, const std::string& text) override;
    void openWithDefaultProgram(const std::string& path) override;
    std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) override;

    // Controls, named as on the form.
    QLabel* Label2;
    QComboBox* ComboBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QLabel* Label3;
    QLabel* JvLabel1;
    QFrame* Panel1;
    QLabel* Label1;
    PictureView* Image1;
    QStatusBar* StatusBar1;
    QMenu* Datei1;
    QMenu* Bearbeiten1;
    QMenu* Einstellungen;
    QMenu* FTP1;
    QMenu* N1;
    QAction* About;

  protected:
    void closeEvent(QCloseEvent* event) override;
    // The error box of the program; the one place where a command's error reaches the user.
    virtual void showErrorBox(const std::string& text);

  private:
    void buildControls();
    void buildMenu();
    void setCommandsEnabled(bool enabled);
    void colourCommand(ColourCommand command);
    void upload(UploadTarget target);
    // Runs one command: the busy state around it (unless the command keeps its
    // own), the cancel button in front while it runs, and its errors shown in
    // the error box. The window is usable again on every way out.
    void runCommand(bool enterBusy, QPushButton* cancelButton,
                    const std::function<void()>& command);
    void showPicture();
    void showCentred();

    Workspace workspace_;
    std::string settingsFile_;
    std::unique_ptr<TemporaryFolder> temporaryFolder_;
    TForm2* settingsDialog_ = nullptr;
    TAboutBox* aboutBox_ = nullptr;
    QLabel* statusPanel_;
    bool busy_ = false;
    bool commandRunning_ = false;
    bool cancelRequested_ = false;
    QElapsedTimer lastPump_;
};

} // namespace tessivo
