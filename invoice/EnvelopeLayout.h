#pragma once

namespace bexa {

class InvoicePageHead;
class InvoiceTextItem;
class LayoutContext;

// The customer's envelope: the logo, the seller's return address and the addressee's
// lines at their configured place on the landscape envelope page.
class EnvelopeLayout {
public:
    EnvelopeLayout(LayoutContext& context, InvoicePageHead& head);

    void RenderEnvelope();
    // The header line's tag: [its section] ShowOnEnvelope.
    void LoadEnvelopeLineSwitch(InvoiceTextItem& item);

private:
    void printReturnAddress();
    void printAddressee();

    LayoutContext& m_context;
    InvoicePageHead& m_head;
};

} // namespace bexa
