"""The first-time setup's writes, read back with configparser."""
import configparser
import os
import subprocess
import sys
import tempfile

tool = sys.argv[1]


def run(mode, folder):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run([tool, folder, mode], check=True, env=env, timeout=60)
    ini = configparser.ConfigParser(interpolation=None, strict=False)
    ini.optionxform = str
    with open(os.path.join(folder, "bexawiz.ini"), encoding="cp1252") as f:
        ini.read_file(f)
    return ini


with tempfile.TemporaryDirectory() as folder:
    with open(os.path.join(folder, "shipItms.txt"), "wb") as f:
        f.write(b"FEDERAL EXPRESS\r\nUPS\r\n")
    ini = run("finish", folder)
    assert ini["Company"]["Value"] == "Caf\u00e9 Acme", ini["Company"]["Value"]
    assert ini["Company"]["Modified"] == "1"
    assert ini["Address1"]["Value"] == "1 Main Street"
    assert ini["Address2"]["Value"] == "My Suite Number"
    steps = {key: ini["Default"][key] for key in ini["Default"] if key.startswith("cbStep")}
    assert steps == {"cbStep1": "0", "cbStep2": "0", "cbStep4": "0", "cbStep6": "0",
                     "cbStep7": "7", "cbStep8": "0", "cbStep9": "9"}, steps
    assert ini["Default"]["Instructions"] == "1"
    assert ini["Formats"]["StartingInvoice"] == "000"
    assert ini["Formats"]["Region"] == "USA"
    assert ini["Formats"]["SerialInvoices"] == "0"
    assert ini["Formats"]["UnitCost"] == "2"
    assert "Date" not in ini["Formats"], "opening the setup wrote the date format"
    values = ini["DefaultValues"]
    assert (values["InvoiceType"], values["DueItems"], values["ShipItems"], values["ShipCost"], values["Deposit"]) \
        == ("INVOICE", "DUE ON RECEIPT", "FEDERAL EXPRESS", "0.00", "0"), dict(values)
    assert ini["Report"]["Notation"] == "Please Visit our web site at www.example.com"
    assert ini["Taxes"]["Tax1Name"] == "Tax 1"
    assert ini["TermsAlias"]["Value"] == "Terms"
    # Sections new to the file come out in the order Finish writes them.
    order = [s for s in ini.sections() if s in ("Report", "Statement", "Taxes", "Company", "Address5",
                                                 "TermsAlias", "Default", "Formats", "DefaultValues")]
    assert order == ["Formats", "Report", "Statement", "Taxes", "Company", "Address5", "TermsAlias",
                     "Default", "DefaultValues"], order
    with open(os.path.join(folder, "shipItms.txt"), "rb") as f:
        assert f.read() == b"FEDERAL EXPRESS\r\nUPS\r\nDHL\r\n"
    # A missing list the user left as it was is not written.
    assert not os.path.exists(os.path.join(folder, "dueItems.txt"))

with tempfile.TemporaryDirectory() as folder:
    ini = run("service", folder)
    assert ini["Report"]["Format"] == "3"
    headings = [ini[s]["Value"] for s in ("editQty", "editPartNumber", "editProductName", "editDescription",
                                          "editUnitCost", "editTotal")]
    assert headings == ["Hours", "ID", "Date", "Description", "Hourly Rate", "Amount"], headings
    assert ini["Options"]["BusinessType"] == "1"
    assert ini["Statement"]["Type"] == "Non-PO"
    assert not ini.has_option("Company", "Modified")
print("ok")
