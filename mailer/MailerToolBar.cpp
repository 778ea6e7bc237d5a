/*
 * Builds a row of glyph buttons and signals when the mouse enters the bar. The buttons are reached
 * through public pointers, and their clicks are not connected here, so the owner gives them their
 * actions.
 */
#include "mailer/MailerToolBar.h"

#include "mailer/MailerGlyphs.h"
#include "widgets/TTransparentButton.h"

#include <QHBoxLayout>

namespace bexa {

MailerToolBar::MailerToolBar(QWidget* parent)
    : QWidget(parent)
{
    // Room for a button of 25 with the layout's margin of 4 above and below.
    setFixedHeight(33);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    // Buttons line up from left to right in the order of these calls. Each is a child of the bar,
    // which deletes it.
    const auto add = [&](MailerGlyphs::Glyph glyph, const QString& hint) {
        auto* button = new TTransparentButton(this);
        button->setFixedSize(25, 25);
        button->SetAutoGray(false);
        button->SetGlyph(MailerGlyphs::glyph(glyph));
        button->SetNumGlyphs(glyph == MailerGlyphs::Glyph::Search ? 1 : 2);
        button->setToolTip(hint);
        layout->addWidget(button);
        return button;
    };
    tbtnOpenInvoiceLogFile = add(MailerGlyphs::Glyph::Open, QStringLiteral("Open Invoice Log File"));
    tbtnSearchInvoices = add(MailerGlyphs::Glyph::Search, QStringLiteral("Search for a matching set of invoices"));
    tbtnLoadAllInvoices = add(MailerGlyphs::Glyph::LoadAll, QStringLiteral("Load all invoices from the log file"));
    tbtnViewInvoice = add(MailerGlyphs::Glyph::View, QStringLiteral("View Selected Invoice"));
    tbtnEmailInvoice = add(MailerGlyphs::Glyph::Send, QStringLiteral("Send the currently shown invoice"));
    tbtnExit = add(MailerGlyphs::Glyph::Exit, QStringLiteral("Exit BexaMailer 98"));
    // The stretch takes up the free width, so the help button added after it lands at the right
    // edge.
    layout->addStretch(1);
    tbtnHelp = add(MailerGlyphs::Glyph::Help, QStringLiteral("Open BexaWiz Help file to BexaMailer 98 topic"));
}

void MailerToolBar::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    emit mouseEntered();
}

} // namespace bexa
