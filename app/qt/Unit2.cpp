/*
 * Builds the settings dialog, a framed panel of seven labelled line edits with an OK button that
 * accepts it, then fills the fields with the defaults and, when the settings file exists, with
 * what it holds. settings() and setSettings() convert between the fields and ReceiverSettings. The
 * address passes through AddressFieldText in both directions, and the password crosses as 8-bit
 * text. The user and password edits each get a TypingLimit, which has to exist before the first
 * setSettings call because that call writes through it. A load failure is shown in a message box,
 * and the defaults stay in the fields.
 */
#include "app/qt/Unit2.h"

#include "app/qt/form_style.h"
#include "imaging/file_io.h"
#include "transfer/settings_file.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace tessivo {

namespace {

// The lowest typing allowance; a TypingLimit never allows less than this.
constexpr qsizetype kTypingLimit = 30;

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// Lets typing make a text at most 30 characters long, while a longer text put
// in from the settings file stays whole and may still be shortened. With
// latin1Only, only characters of the 8-bit character set can be typed.
class TForm2::TypingLimit : public QValidator {
  public:
    // The validator takes the edit as its Qt parent, so the edit deletes it.
    TypingLimit(QLineEdit* edit, bool latin1Only)
        : QValidator(edit), edit_(edit), latin1Only_(latin1Only) {
        edit->setValidator(this);
        // After every change the allowance becomes the current length, but never less than 30. A
        // 45-character user name from the file stays allowed, and once the user cuts it to 40 the
        // allowance drops to 40, so it cannot grow back past that.
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { allowed_ = std::max(kTypingLimit, text.size()); });
    }
    // Puts in a text that may be longer than typing could make it.
    void setText(const QString& text) {
        // Raising the allowance before the text goes in means the validator already accepts the
        // longer text when the field holds it.
        allowed_ = std::max(kTypingLimit, text.size());
        edit_->setText(text);
    }
    State validate(QString& input, int&) const override {
        // A single character above 0xFF makes the whole input Invalid, so pasting a text that
        // contains one into the password field is refused.
        if (latin1Only_ &&
            std::any_of(input.begin(), input.end(), [](QChar c) { return c.unicode() > 0xFF; }))
            return Invalid;
        // Invalid, not Intermediate, so a keystroke that goes past the allowance is refused. With
        // 30 allowed, a 31st character never appears.
        return input.size() <= allowed_ ? Acceptable : Invalid;
    }

  private:
    QLineEdit* edit_;
    bool latin1Only_;
    qsizetype allowed_ = kTypingLimit;
};

TForm2::TForm2(QWidget* parent, const std::string& settingsFile)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setFont(FormFont(11));
    // The dialog has a fixed size, and every child is placed at absolute coordinates.
    setFixedSize(246, 326);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setGeometry(8, 8, 230, 278);
    // Each field takes 38 pixels: the label at top, the edit 15 below and 21 high. The seventh
    // field starts at 6+6·38 = 234, so its edit ends at 270, inside the 278-high panel.
    int top = 6;
    auto field = [&](const char* caption) {
        auto* label = new QLabel(QString::fromUtf8(caption), panel);
        label->setGeometry(8, top, 214, 14);
        auto* edit = new QLineEdit(panel);
        edit->setGeometry(8, top + 15, 214, 21);
        top += 38;
        return edit;
    };
    JvIPAddress1 = field("DBOX2 IP");
    Edit1 = field("User");
    Edit2 = field("Password");
    Edit3 = field("Pfad -> shutdown.raw / shutdown.pal");
    Edit4 = field("Pfad -> radiomode.raw / radiomode.pal");
    Edit5 = field("Pfad -> scan.raw / scan.pal");
    Edit6 = field("Pfad -> logo-lcd / logo-fb");

    // Four dot-separated numbers of up to three digits, as an address control takes them.
    JvIPAddress1->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"(\d{0,3}(\.\d{0,3}){0,3})")), JvIPAddress1));
    // When editing ends, the text is rewritten by the same address rule that settings() applies.
    connect(JvIPAddress1, &QLineEdit::editingFinished, this, [this] {
        JvIPAddress1->setText(qt(AddressFieldText(JvIPAddress1->text().toStdString())));
    });
    // These must be set before the setSettings call below, which writes the user name and password
    // through them.
    userLimit_ = new TypingLimit(Edit1, false);
    passwordLimit_ = new TypingLimit(Edit2, true);
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(86, 293, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Defaults go in first, so the fields are filled even when the file is missing or fails to
    // load.
    setSettings(ReceiverSettings());
    FormCreate(settingsFile);
}

void TForm2::FormCreate(const std::string& settingsFile) {
    setWindowTitle(QStringLiteral("FTP Einstellungen"));
    // A missing settings file is not an error; the defaults simply remain.
    if (!fileExists(settingsFile))
        return;
    try {
        setSettings(LoadSettings(settingsFile));
    } catch (const std::exception& e) {
        // The error box is parented to the main window and captioned with the application name,
        // and the dialog is still built.
        QMessageBox::critical(parentWidget(), QCoreApplication::applicationName(),
                              QString::fromStdString(e.what()));
    }
}

ReceiverSettings TForm2::settings() const {
    ReceiverSettings s;
    // The address is normalised here as well, so a value whose editing has not finished still
    // comes out in address form.
    s.host = AddressFieldText(JvIPAddress1->text().toStdString());
    s.user = Edit1->text().toStdString();
    // The password travels as the 8-bit text the receiver and older settings files know.
    s.password = Edit2->text().toLatin1().toStdString();
    s.pathShutdown = Edit3->text().toStdString();
    s.pathRadiomode = Edit4->text().toStdString();
    s.pathScan = Edit5->text().toStdString();
    s.pathBootlogos = Edit6->text().toStdString();
    return s;
}

void TForm2::setSettings(const ReceiverSettings& s) {
    JvIPAddress1->setText(qt(AddressFieldText(s.host)));
    userLimit_->setText(qt(s.user));
    // fromLatin1 mirrors the toLatin1 in settings(): each byte becomes one character and comes
    // back unchanged.
    passwordLimit_->setText(
        QString::fromLatin1(s.password.data(), static_cast<qsizetype>(s.password.size())));
    Edit3->setText(qt(s.pathShutdown));
    Edit4->setText(qt(s.pathRadiomode));
    Edit5->setText(qt(s.pathScan));
    Edit6->setText(qt(s.pathBootlogos));
}

} // namespace tessivo
