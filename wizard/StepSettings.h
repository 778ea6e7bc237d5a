#pragma once

#include <QString>

#include <string>

class QWidget;

namespace bexa {

class AddItemsStep;
class CreditsStep;
class InvoiceDraft;
class InvoiceTypeStep;
class ItemListStep;
class MissingFileReporter;
class SettingsCatalogue;
class StepRouter;
class TRotate3DLabel;

// What the steps take from the settings: the item headings and tax captions, the terms and
// carriers lists, the defaults a new invoice starts from, and the steps skipped.
class StepSettings {
public:
    struct Steps {
        AddItemsStep& addItems;
        ItemListStep& itemList;
        InvoiceTypeStep& invoiceType;
        CreditsStep& credits;
    };

    StepSettings(SettingsCatalogue& settings, InvoiceDraft& draft, StepRouter& router, MissingFileReporter& reporter,
                 Steps steps, const TRotate3DLabel& newInvoiceCaption, QWidget* window);

    void ApplyDefaults();
    void ApplyHeadings();
    void LoadSkippedSteps();

    // "<tax name> %", the tax's name shortened.
    static QString taxCaption(const SettingsCatalogue& settings, int tax);
    // The first 15 characters up to their last blank, with "..." when cut.
    static std::string ShortTaxName(const std::string& name);

private:
    SettingsCatalogue& m_settings;
    InvoiceDraft& m_draft;
    StepRouter& m_router;
    MissingFileReporter& m_reporter;
    Steps m_steps;
    const TRotate3DLabel& m_newInvoiceCaption;
    QWidget* m_window;
    bool m_defaultsNoticeUnsaved = false;
};

} // namespace bexa
