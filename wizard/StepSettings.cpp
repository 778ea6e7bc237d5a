/*
 * Carries settings into the wizard: default values into the draft, headings and lists into the
 * steps, and skipped steps into the router. The draft is changed first and the steps are then told
 * to show it, so their display follows the new values. Unreadable list files and settings that
 * cannot be written are handled by the reporter and the write guard, and loading goes on.
 */
#include "wizard/StepSettings.h"

#include "platform/core/ProgramFolder.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "records/SettingsCatalogue.h"
#include "records/TextList.h"
#include "widgets/TRotate3DLabel.h"
#include "wizard/InvoiceDraft.h"
#include "wizard/MissingFileReporter.h"
#include "wizard/StepRouter.h"
#include "wizard/steps/AddItemsStep.h"
#include "wizard/steps/CreditsStep.h"
#include "wizard/steps/InvoiceTypeStep.h"
#include "wizard/steps/ItemListStep.h"

#include <QLabel>

namespace bexa {

StepSettings::StepSettings(SettingsCatalogue& settings, InvoiceDraft& draft, StepRouter& router,
                           MissingFileReporter& reporter, Steps steps, const TRotate3DLabel& newInvoiceCaption,
                           QWidget* window)
    : m_settings(settings)
    , m_draft(draft)
    , m_router(router)
    , m_reporter(reporter)
    , m_steps(steps)
    , m_newInvoiceCaption(newInvoiceCaption)
    , m_window(window)
{
}

void StepSettings::ApplyDefaults()
{
    // A settings file that cannot take the reset warns once, not on every activation.
    const bool modified = m_settings.defaultsModified() && !m_defaultsNoticeUnsaved;
    if (modified && !SettingsWriteGuard::attempt(m_window, [this] { m_settings.setDefaultsModified(false); }))
        m_defaultsNoticeUnsaved = true;
    // Defaults are for an invoice not yet begun; applying them later would replace what the user
    // has entered.
    if (m_draft.inProgress())
        return;
    if (modified)
        MessageBoxPort::show(m_window, {QStringLiteral("Warning"),
                                        QStringLiteral("Defaults have been edited. Check invoice carefully!"),
                                        QMessageBox::Warning, QMessageBox::Ok});
    // The caption's text decides between purchase order and invoice, so rewording that label
    // changes which defaults are applied.
    const bool purchaseOrder = m_newInvoiceCaption.Caption().contains(QStringLiteral("New Purchase Order"));
    m_steps.invoiceType.saveTermsListBy([&] { m_draft.applyDefaults(purchaseOrder); });
    m_steps.invoiceType.showTypeAndTerms();
    m_steps.credits.showCredits();
}

void StepSettings::ApplyHeadings()
{
    const auto heading = [this](Heading column) { return AnsiText::toQString(m_settings.headingText(column)); };
    m_steps.addItems.setHeadings({heading(Heading::ProductName), heading(Heading::PartNumber),
                                  heading(Heading::Description), heading(Heading::UnitCost), heading(Heading::Qty)});
    // Captions come from the labels of the add-items step rather than from the settings again, so
    // both steps word them alike.
    const auto label = [this](std::size_t index) { return m_steps.addItems.itemLabels[index]->text(); };
    // The order is that of LineItemGrid's columns, with ID before name and quantity before unit
    // cost; hence 1 comes before 0 and 4 before 3.
    m_steps.itemList.setHeadings({label(1), label(0), label(2), label(4), label(3), label(5),
                                  taxCaption(m_settings, 2), QStringLiteral("Search Keyword")});

    std::vector<std::string> terms;
    std::vector<std::string> carriers;
    m_reporter.attempt(ProgramFolder::resolve(TextList::dueItemsFile),
                       [&] { terms = TextList::read(TextList::dueItemsFile); });
    m_reporter.attempt(ProgramFolder::resolve(TextList::shipItemsFile),
                       [&] { carriers = TextList::read(TextList::shipItemsFile); });
    // A list that could not be read is still handed over, empty, and takes the place of the
    // earlier one.
    m_draft.setTermsList(std::move(terms));
    m_steps.credits.setCarriers(carriers);
    m_steps.invoiceType.showTypeAndTerms();
    m_steps.credits.showCredits();
}

void StepSettings::LoadSkippedSteps()
{
    // The whole router is replaced, not added to, so a step the settings no longer name is active
    // again.
    m_router = StepRouter::fromSettings(m_settings);
}

QString StepSettings::taxCaption(const SettingsCatalogue& settings, int tax)
{
    return AnsiText::toQString(ShortTaxName(settings.taxName(tax))) + QStringLiteral(" %");
}

std::string StepSettings::ShortTaxName(const std::string& name)
{
    std::string first = name.substr(0, 15);
    // The cut at the last blank applies to short names too: "Sales Tax" becomes "Sales...", and
    // "Value Added Tax Rate" is first cut to "Value Added Tax" and ends as "Value Added...". "VAT"
    // has no blank and stays whole, while a single word of 20 letters keeps its first 15 before
    // the dots.
    const std::size_t blank = first.rfind(' ');
    if (blank != std::string::npos)
        first.resize(blank);
    return first == name ? first : first + "...";
}

} // namespace bexa
