/*
 * Copies stored invoices and digest rows into the InvoiceDocument the form works from, and words
 * the captions shown meanwhile. A reprint is filled from one loaded invoice, and its notes and
 * carrier may then be replaced from the overflow file. A digest takes its rows from the summary,
 * its title and files from the log model. Both take the seller block through sellerLines.
 */
#include "logs/FormFilling.h"

#include "logs/LogQueries.h"
#include "platform/core/DateText.h"
#include "records/DataFile.h"
#include "records/InvoiceLogRoutines.h"
#include "records/RecordBytes.h"


namespace bexa::FormFilling {

namespace {

TLineItem lineItem(const InvoiceItemRecord& item)
{
    TLineItem line;
    line.ProductID = item.ProductID;
    line.ProductName = item.ProductName;
    line.Description = RecordBytes::cut(item.Description, ProductRecord::DescriptionLength);
    line.Tax1 = static_cast<double>(item.Tax1);
    line.Tax2 = static_cast<double>(item.Tax2);
    line.UnitCost = static_cast<double>(item.UnitCost);
    line.Quantity = item.Quantity;
    return line;
}

// Works on a document already filled from the invoice record: it needs the number to search by and
// the notations to judge by their length. Without an overflow file or a matching record, the
// values from the log stay.
void completeFromOverflow(InvoiceDocument& document)
{
    // Exactly 80 characters is the sign that the text may have been cut when stored; 79 or fewer
    // is taken as complete.
    if (document.FNotations.size() != InvoiceRecord::NotationsLength)
        return;
    // The opened file is kept in the document, so a later call with the same document reuses it.
    if (!document.FOverflowFile)
        document.FOverflowFile = OverflowFile::openIfReadable(OverflowFileName);
    OverflowRecord record;
    if (!document.FOverflowFile || !FindOverflow(*document.FOverflowFile, document.FInvoiceNumber, record))
        return;
    // The overflow text replaces the cut one and is not appended to it.
    document.FNotations = record.Notations;
    document.FShipVia = record.ShipVia;
}

} // namespace

std::vector<std::string> sellerLines(const InvoiceRecord& record)
{
    std::vector<std::string> lines{record.Seller.Name};
    lines.insert(lines.end(), record.Seller.Lines.begin(), record.Seller.Lines.end());
    return lines;
}

void fillReprint(InvoiceDocument& document, const LoadedInvoice& invoice)
{
    const InvoiceRecord& record = invoice.record;
    document.FDocumentMode = dmReprint;
    document.FBillToLines = invoice.billToLines;
    document.FShipToLines = invoice.shipToLines;
    // A document filled before would otherwise keep its old lines in front of the new ones.
    document.FLineItems.clear();
    for (const InvoiceItemRecord& item : invoice.lines)
        document.FLineItems.push_back(lineItem(item));
    document.FItemCount = static_cast<int>(document.FLineItems.size());
    document.FDocumentTitle = record.InvoiceType;
    document.FTerms = record.Terms;
    document.FInvoiceNumber = record.InvoiceNumber;
    document.FShipVia = record.ShipVia;
    document.FShipping = Money(record.ShippingCost);
    document.FCredit = Credit::fromStored(record.Credit);
    document.FStatementMessage = record.StatementMessage;
    document.FNotations = record.Notations;
    document.FInvoiceDate = record.InvoiceDate;
    document.FCompanyLines = sellerLines(record);
    document.FEditable = false;
    document.FCreditDate = record.CreditDate;
    // Must stay last: it reads FInvoiceNumber and FNotations, and the assignments above would
    // overwrite what it puts into FNotations and FShipVia.
    completeFromOverflow(document);
}

void fillDigest(InvoiceDocument& document, const SalesSummary& summary, const LogModel& model)
{
    const LogImage& log = model.snapshot().log();
    // An empty log has no last record, and count() - 1 would wrap around; the document then keeps
    // the company lines it had.
    if (log.count() != 0)
        document.FCompanyLines = sellerLines(log.read(log.count() - 1));
    document.FDigestRows = summary.rows();
    document.FItemCount = static_cast<int>(summary.rows().size());
    document.FDigestTitle = model.listing().title;
    document.FDocumentMode = dmDigest;
    document.FRecurringLog = model.isRecurring();
    document.FLogFile = LogFile::openIfReadable(model.logPath());
    document.FItemFile = ItemFile::openIfReadable(model.itemPath());
}

std::string digestCaption(const SalesSummary& summary, const LogModel& model)
{
    if (model.isRecurring() || model.isAnnual())
        return LogTitle(model.logName()) + " Digest";
    // There is no first row to take a month from, so the caption is the bare word with its leading
    // space.
    if (summary.rows().empty())
        return " Digest";
    const std::string month = DateText("mmm, yyyy", summary.rows().front().InvoiceDate);
    // A damaged log's date may be no date at all: the digest is named after the log.
    return (month.empty() ? LogTitle(model.logName()) : month) + " Digest";
}

std::string reprintCaption(const InvoiceRecord& record)
{
    // The suffix takes 11 characters, so names up to 30 keep it whole; a name of 35 leaves room
    // for " Invoi" only.
    return RecordBytes::cut(record.SoldTo.Name + " Invoice...", 41);
}

} // namespace bexa::FormFilling
