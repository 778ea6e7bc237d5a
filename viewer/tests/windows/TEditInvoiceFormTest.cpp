/*
 * Drives the invoice editing form against a fixture log and its item file, through the arrows,
 * combo box, check box and OK button. SetUp opens the log and hands the form the lines of A-1001,
 * then its stored record; the tests change fields and read back the widgets or the bytes on disk.
 * Saving takes two steps: CheckBox1 has to be ticked before BitBtn1 is enabled, and the click on
 * BitBtn1 then either stores the line or reports one message and leaves the item file as it was.
 */
#include "viewer/TEditInvoiceForm.h"

#include "logs/LogModel.h"
#include "logs/tests/FixtureLogs.h"
#include "platform/gui/tests/MessageRecorder.h"
#include "records/InvoiceAmounts.h"
#include "records/Money.h"
#include "records/Real48.h"
#include "widgets/TUpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace bexa {
namespace {

constexpr std::size_t ItemSize = 196;
// Records follow one another with no file header, so the quantity of the record at index 1 starts
// at 1 * 196 + 172 = 368.
constexpr std::size_t QuantityAt = 172;

class TEditInvoiceFormTest : public FixtureLogs {
protected:
    void SetUp() override
    {
        write("main");
        // A failed open ends SetUp here and googletest skips the test body, so the record below is
        // not dereferenced without an open log.
        ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
        form.LoadInvoiceItems("A-1001", ItemEditing::linesOf(model.snapshot(), "A-1001"));
        form.SetFiled(model.logPath(), *model.load("A-1001"), {});
    }
    // The 6-byte real of a line's quantity as the file holds it.
    std::string quantityBytes(std::size_t index) const
    {
        return folder.bytes("12-1998.bwi").substr(index * ItemSize + QuantityAt, 6);
    }

    LogModel model;
    // Has to stay declared before form, whose initializer uses it. Both are built with the fixture
    // object, before SetUp writes the fixture files.
    ItemFile items = OpenItemFile("12-1998.bwi");
    TEditInvoiceForm form{items};
};

TEST_F(TEditInvoiceFormTest, TheArrowsStepTheQuantityWithinItsRange)
{
    EXPECT_EQ(form.UpDown1->Min(), 0);
    EXPECT_EQ(form.UpDown1->Max(), 32767);
    EXPECT_EQ(form.editQuantity->text(), "2");
    form.UpDown1->btnUp->click();
    EXPECT_EQ(form.editQuantity->text(), "3");

    form.comboSelectProduct->setCurrentIndex(1);
    EXPECT_EQ(form.editProductName->text(), "Gadget");
    EXPECT_EQ(form.editQuantity->text(), "1");
    // The quantity is 1, so the first click reaches 0 and the second has to stay there.
    form.UpDown1->btnDown->click();
    form.UpDown1->btnDown->click();
    EXPECT_EQ(form.editQuantity->text(), "0");

    form.editQuantity->setText(QStringLiteral("32767"));
    form.UpDown1->btnUp->click();
    EXPECT_EQ(form.editQuantity->text(), "32767");
}

TEST_F(TEditInvoiceFormTest, TheArrowsStepAFractionalQuantityFromTheValueShown)
{
    struct Case {
        const char* shown;
        int clicks;
        const char* after;
    };
    // A step adds or takes 1 and keeps the fraction; a result outside the range becomes the bound.
    // So 0.5 - 1 = -0.5 gives 0, and 32766.5 + 1 = 32767.5 gives 32767.
    const Case cases[] = {
        {"2.5", 1, "3.5"}, {"2.5", -2, "0.5"}, {"0.5", -1, "0"}, {"32766.5", 1, "32767"}, {"2", 1, "3"},
    };
    for (const Case& c : cases) {
        form.editQuantity->setText(QString::fromLatin1(c.shown));
        for (int i = 0; i < std::abs(c.clicks); ++i)
            (c.clicks > 0 ? form.UpDown1->btnUp : form.UpDown1->btnDown)->click();
        EXPECT_EQ(form.editQuantity->text(), c.after) << c.shown << " " << c.clicks;
    }
}

TEST_F(TEditInvoiceFormTest, AnInvoiceWithoutLinesOffersNoOk)
{
    form.LoadInvoiceItems("NONE", {});
    EXPECT_FALSE(form.CheckBox1->isEnabled());
    // setChecked works on a disabled box too, so this shows that the tick alone does not enable OK
    // when there is no line to save.
    form.CheckBox1->setChecked(true);
    EXPECT_FALSE(form.BitBtn1->isEnabled());
}

TEST_F(TEditInvoiceFormTest, OkWritesTheSteppedQuantityOfTheChosenLineOnly)
{
    const std::string before = folder.bytes("12-1998.bwi");
    form.UpDown1->btnUp->click();
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    form.CheckBox1->click();
    ASSERT_TRUE(form.BitBtn1->isEnabled());
    form.BitBtn1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    // 3 as a 6-byte real: exponent 129 + 1, mantissa 1.1 binary.
    EXPECT_EQ(quantityBytes(0), std::string("\x82\0\0\0\0\x40", 6));
    // In the six bytes above, 0x82 is the exponent 130 and 0x40 the top mantissa bit under a clear
    // sign bit, so 1.5 * 2 = 3. The later records and the first 172 bytes of this one must come
    // through unchanged.
    const std::string after = folder.bytes("12-1998.bwi");
    EXPECT_EQ(after.substr(ItemSize), before.substr(ItemSize));
    EXPECT_EQ(after.substr(0, QuantityAt), before.substr(0, QuantityAt));
}

// The fields show the decimals the stored 6-byte reals stand for, not their binary values.
TEST_F(TEditInvoiceFormTest, StoredNumbersShowAsTheirDecimals)
{
    std::vector<ItemEditing::Line> lines = ItemEditing::linesOf(model.snapshot(), "A-1001");
    ASSERT_FALSE(lines.empty());
    InvoiceItemRecord& item = lines.front().item;
    // A binary real cannot hold 0.1 exactly; the field must still show 0.1 and not the digits of
    // the nearest stored value.
    item.Quantity = Real48::round(0.1L);
    item.UnitCost = Real48::round(19.99L);
    item.Tax1 = Real48::round(8.25L);
    item.Tax2 = Real48::round(1234567.89L);
    form.LoadInvoiceItems("A-1001", lines);
    form.comboSelectProduct->setCurrentIndex(0);
    EXPECT_EQ(form.editQuantity->text(), "0.1");
    EXPECT_EQ(form.editUnitCost->text(), "19.99");
    EXPECT_EQ(form.editTax1->text(), "8.25");
    EXPECT_EQ(form.editTax2->text(), "1234567.89");
}

// A line whose numbers, or whose invoice's sums with its shipping, cannot be held is refused
// on OK and nothing is written. The other lines make 110.00 and the shipping 5.00, so a
// unit cost of 21,474,721.47 on a quantity of 1 is the largest the invoice can total.
TEST_F(TEditInvoiceFormTest, OkRefusesALineNoInvoiceCanHoldAndWritesNothing)
{
    const QString tooLarge = QString::fromLatin1(Money::tooLargeText.data(), Money::tooLargeText.size());
    const QString notANumber = QStringLiteral("Not a valid number.");
    struct Case {
        QLineEdit* TEditInvoiceForm::*field;
        const char* typed;
        QString message;
    };
    // The first case isolates the shipping: 21,474,726.47 + 110.00 = 21,474,836.47 is just the
    // largest 32-bit count of cents, and the 5.00 shipping takes it over. The value 21474837 is
    // past that limit by itself.
    const Case cases[] = {
        {&TEditInvoiceForm::editUnitCost, "21474726.47", tooLarge}, // with the shipping it is too much
        {&TEditInvoiceForm::editUnitCost, "21474837", tooLarge},  {&TEditInvoiceForm::editUnitCost, "1e12", tooLarge},
        {&TEditInvoiceForm::editUnitCost, "1e30", tooLarge},      {&TEditInvoiceForm::editUnitCost, "-1e30", tooLarge},
        {&TEditInvoiceForm::editUnitCost, "nan", notANumber},     {&TEditInvoiceForm::editUnitCost, "inf", notANumber},
        {&TEditInvoiceForm::editQuantity, "21474837", tooLarge},  {&TEditInvoiceForm::editQuantity, "1e30", tooLarge},
        {&TEditInvoiceForm::editTax1, "1e12", tooLarge},          {&TEditInvoiceForm::editTax2, "-1e30", tooLarge},
        {&TEditInvoiceForm::editTax2, "nan", notANumber},
    };
    const std::string before = folder.bytes("12-1998.bwi");
    // One tick serves all the cases, so a refusal has to leave OK enabled: click() on a disabled
    // button does nothing and the next case would record no message.
    form.CheckBox1->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The value refused in the previous case is still in its field, so all four are reset and
        // just the field under test can cause the message.
        form.editQuantity->setText(QStringLiteral("1"));
        form.editUnitCost->setText(QStringLiteral("12.5"));
        form.editTax1->setText(QStringLiteral("0"));
        form.editTax2->setText(QStringLiteral("0"));
        testsupport::MessageRecorder messages;
        (form.*c.field)->setText(QString::fromLatin1(c.typed));
        form.BitBtn1->click();
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(folder.bytes("12-1998.bwi"), before);
    }
    testsupport::MessageRecorder messages;
    form.editQuantity->setText(QStringLiteral("1"));
    form.editUnitCost->setText(QStringLiteral("21474721.47"));
    form.editTax1->setText(QStringLiteral("0"));
    form.editTax2->setText(QStringLiteral("0"));
    form.BitBtn1->click();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The total is read back from the files: 21,474,721.47 + 110.00 + 5.00. The 6-byte real has 40
    // significant bits; the whole part of this cost takes 25, and the other 15 resolve about
    // 0.00003, well below a cent.
    EXPECT_EQ(InvoiceTotal(OpenLogFile("12-1998.bwl"), items, "A-1001"), Money(21474836.47L));
}

} // namespace
} // namespace bexa
