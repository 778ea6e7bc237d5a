#pragma once

#include "records/Money.h"

#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bexa {

// "Add Charge to Invoice": an amount or a percentage of the balance, its type and its
// description. OK only for a charge above a cent with a type and a description.
class TChargesForm : public QDialog {
    Q_OBJECT
public:
    static inline const QString percentageTooLargeText = QStringLiteral("Percentage must be less than 100.");

    explicit TChargesForm(QWidget* parent = nullptr);

    std::string GetChargeType() const;
    std::string GetDescription() const;
    // The amount, or that percentage of the balance; 0 when the box holds no number.
    Money GetChargeAmount(Money balance) const;

    QRadioButton* rbAmount = nullptr;
    QRadioButton* rbPercentage = nullptr;
    QLineEdit* Edit2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel

    void Edit2Change();
    void Edit2Exit();
    void EnableCharge();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace bexa
