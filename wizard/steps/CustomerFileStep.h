#pragma once

#include "records/DataFile.h"
#include "wizard/CustomerIndex.h"
#include "wizard/steps/DataFileStep.h"

#include <optional>

namespace bexa {

// Step 1: the customer file, whose contacts steps 3 and 4 offer and the filing updates.
class CustomerFileStep : public DataFileStep {
    Q_OBJECT

public:
    CustomerFileStep(QComboBox* nameBox, QPushButton* browse, MissingFileReporter& reporter, QWidget* form);

    const std::optional<CustomerFile>& file() const { return m_file; }
    CustomerIndex& customers() { return m_customers; }

protected:
    void open() override;
    bool isOpen() const override { return m_file.has_value(); }

private:
    std::optional<CustomerFile> m_file;
    CustomerIndex m_customers;
};

} // namespace bexa
