"""Runs settings_writer and reads the file it wrote with configparser: every key must be
spelled as the suite's other programs spell it, with the value written, once. The
installed default settings must parse as well, without a key twice."""

import configparser
import os
import subprocess
import sys
import tempfile

EXPECTED = {
    "LabelOnTop": {
        "Step 1": "Vendor Data filename (must have 'bwc' extension.):",
        "Step 2": "Product Data filename (must have 'bwp' extension.):",
        "Step 3": "Salesperson or Vendor Contact:",
        "Step 4": "Person (at my company) placing the order:",
    },
    "Defaults": {"NewStatement": "New P.O.", "Modified": "1"},
    "editBillTo": {"Value": "Vendor Information:", "TabPosition": "2"},
    "editShipTo": {"Value": "Ship To:", "TabPosition": "20"},
    "Report": {
        "Format": "6", "ShowCredits": "1", "ShowTax1": "1", "ShowTax2": "0",
        "ShowShipping": "1", "Notation": "Thanks \u20ac 5", "Zoom": "70",
    },
    "editQty": {"Value": "Qty", "EvenFormatWidth": "8"},
    "editPartNumber": {"Value": "Part No."},
    "editProductName": {"Value": "Product"},
    "editDescription": {"Value": "Description"},
    "editUnitCost": {"Value": "Unit Cost"},
    "editTotal": {"Value": "Extended", "OddFormatWidth": "15"},
    "editDiscount": {"Value": "Rabais", "CustomFormatWidth": "9"},
    "Statement": {"Type": "PO", "Value": "Come again"},
    "Options": {"BusinessType": "2"},
    "Company": {"Value": "Caf\u00e9 M\u00fcller", "Modified": "1", "TabPosition": "90"},
    "Address1": {"LineFeeds": "2"},
    "Address2": {"FontName": "Times New Roman", "FontSize": "11", "FontStyle": "4",
                 "FontColor": "255"},
    "Address3": {"ShowOnInvoice": "0"},
    "Address4": {"ShowOnEnvelope": "0"},
    "Address5": {"Value": "www.example.org"},
    "Taxes": {"Tax1Name": "NY", "Tax2Name": "Discount"},
    "CustomerAlias": {"Value": "Client"},
    "ShippedAlias": {"Value": "Shipping"},
    "TermsAlias": {"Value": "Conditions"},
    "Translate": {"Total": "Total d\u00fb", "Subtotal": "Sous-total"},
    "Formats": {
        "Date": "dd.mm.yyyy", "UnitCost": "4", "CustomerID": "2", "SerialInvoices": "1",
        "StartingInvoice": "1000", "LastInvoice": "1042", "Region": "Canada",
    },
    "Default": {"cbStep1": "1", "cbStep9": "9", "cbStep4": "0", "Instructions": "0"},
    "DefaultValues": {
        "InvoiceType": "ESTIMATE", "DueItems": "NET 30", "ShipItems": "UPS GROUND",
        "ShipCost": "7.50", "Deposit": "25",
    },
    "DataFiles": {"Customer": "customers.bwc", "Product": "/srv/data/products.bwp"},
    "Shipping": {"UPS GROUND": "12.50"},
    "Password": {"Off": "1"},
    "BMailConfig": {
        "AutoLoad": "1", "PrintPreview": "0", "StatusBar": "0", "ToolBar": "1",
        "ShowShipTo": "0", "CalcStatementDates": "1",
    },
    "Last": {"OpenLast": "1", "FileName": "06-1999.bwl", "InvoiceNumber": "1042"},
    "ToolBar": {"fsToolWindow": "0"},
    "BillShip": {"FontName": "Courier New", "FontSize": "11", "FontStyle": "0", "FontColor": "0"},
    "LineItemHeader": {"FontName": "Arial", "FontSize": "10", "FontStyle": "1",
                       "FontColor": "8421504"},
    "InvoiceFormat": {"WidthType": "CustomFormatWidth", "MaxLineItems": "12"},
    "PageMargins": {"Top": "75", "Bottom1": "150", "Bottom6": "300", "CurrentFormat": "6"},
    "Logo": {"Name": "logo.png", "Left": "500", "Top": "25", "ShowOnInvoice": "1",
             "ShowOnEnvelope": "0"},
    "Printer": {"DPI": "300", "A4": "1", "ManuallySet": "1"},
    "Suppression": {
        "InvoiceNumber": "1", "ShippingMethod": "0", "CustomerID": "1", "PaymentTerms": "0",
        "EnvelopeReturnAddress": "1",
    },
    "Envelope": {
        "UseBillingAddress": "0", "ContactName": "0", "AddressLine1": "1", "AddressLine6": "0",
        "CustomerAddrTopPos": "10", "CustomerAddrLeftPos": "45",
    },
    "Reprint": {"Notice": "COPY", "Message": "Second notice", "Terms": ""},
}


def parse(ini):
    parser = configparser.ConfigParser(interpolation=None, strict=True,
                                       delimiters=("=",), comment_prefixes=(";",))
    parser.optionxform = str
    with open(ini, encoding="cp1252") as text:
        parser.read_file(text)
    return parser


def main():
    writer = sys.argv[1]
    defaults = parse(os.path.join(os.environ["BEXA_SOURCE_DIR"], "records", "defaults",
                                  "bexawiz.ini"))
    # [Company] Modified stays unset so the first launch runs the first-time setup.
    if "Modified" in defaults["Company"] or defaults["Shipping"]["FEDERAL EXPRESS"] != "12.00":
        print("default settings lack their seeds")
        return 1
    with tempfile.TemporaryDirectory() as folder:
        ini = os.path.join(folder, "bexawiz.ini")
        subprocess.run([writer, ini], check=True)
        parser = parse(ini)
    found = {section: dict(parser[section]) for section in parser.sections()}
    failures = []
    for section in sorted(set(EXPECTED) | set(found)):
        want, got = EXPECTED.get(section), found.get(section)
        if want != got:
            failures.append(f"[{section}]\n  expected {want}\n  found    {got}")
    if failures:
        print("\n".join(failures))
        return 1
    print(f"{len(found)} sections as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
