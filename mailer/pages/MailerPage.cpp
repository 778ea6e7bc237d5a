/*
 * Builds the frame shared by the mailer's pages and the helpers that derived pages use for text,
 * hints and saving. The constructor installs the vertical layout with the banner in it;
 * pageLayout() hands that layout out later, so what a derived page adds lands below the banner.
 * Text crosses between controls and files through q() and a(), and linesOf() already applies a(),
 * which makes its result ready for saveLines().
 */
#include "mailer/pages/MailerPage.h"

#include "mailer/MailerWidgets.h"
#include "platform/core/IoError.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/TextList.h"
#include "widgets/TRotate3DLabel.h"

#include <QAction>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace bexa {

namespace {

// The caption of a field of a form layout; empty for any other control.
QString fieldLabel(QWidget* control)
{
    // A missing parent, a layout of another kind and a caption that is no QLabel each end as null
    // here, so all of them give the empty text.
    const auto* form = control->parentWidget() ? qobject_cast<QFormLayout*>(control->parentWidget()->layout()) : nullptr;
    const auto* label = form ? qobject_cast<QLabel*>(form->labelForField(control)) : nullptr;
    return label ? label->text() : QString();
}

} // namespace

MailerPage::MailerPage(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    auto* banner = new TRotate3DLabel(this);
    banner->SetCaption(QStringLiteral("BexaMailer 98"));
    banner->SetAlignment(TAlignment::taCenter);
    banner->SetColor(QColor(128, 0, 0));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(21);
    font.setBold(true);
    banner->setFont(font);
    banner->setMinimumHeight(30);
    layout->addWidget(banner);
}

QString MailerPage::q(const std::string& text)
{
    return AnsiText::toQString(text);
}

std::string MailerPage::a(const QString& text)
{
    return AnsiText::fromQString(text);
}

QVBoxLayout* MailerPage::pageLayout() const
{
    // The static cast relies on the constructor's layout staying in place; a derived page must not
    // install another one.
    return static_cast<QVBoxLayout*>(layout());
}

void MailerPage::addWhatsThis(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls) {
        if (control->whatsThis().isEmpty())
            control->setWhatsThis(fieldLabel(control));
        // The control is also the connection's context, so the connection ends with it and the
        // captured pointer is not used afterwards. The hint is read when the action fires, so a
        // later change of it shows.
        connect(MailerWidgets::addWhatsThis(control), &QAction::triggered, control, [control] {
            QWhatsThis::showText(control->mapToGlobal(control->rect().center()), control->whatsThis(), control);
        });
    }
}

std::vector<std::string> MailerPage::linesOf(const QPlainTextEdit& memo)
{
    std::vector<std::string> lines;
    // Splitting an empty text would still give one empty line, so the empty memo leaves early.
    if (memo.document()->isEmpty())
        return lines;
    for (const QString& line : memo.toPlainText().split(QLatin1Char('\n')))
        lines.push_back(a(line));
    return lines;
}

void MailerPage::saveLines(const QString& title, const std::vector<std::string>& lines)
{
    const QString file = QFileDialog::getSaveFileName(window(), title, QString::fromStdString(ProgramFolder::path().string()),
                                                      QStringLiteral("Text File (*.txt)"));
    // A cancelled dialog gives an empty name; that is no error and nothing is written.
    if (file.isEmpty())
        return;
    try {
        TextList::write(std::filesystem::path(file.toStdString()), lines);
    } catch (const IoError&) {
        MessageBoxPort::error(window(), QStringLiteral("Could not save file ") + file);
    }
}

void MailerPage::restoreText(const QSettings& store, const QString& key,
                             const std::function<void(const QString&)>& setText)
{
    const QVariant value = store.value(key);
    // A stored empty text is valid too and clears the control; a missing key leaves the control as
    // it is.
    if (value.isValid())
        setText(value.toString());
}

} // namespace bexa
