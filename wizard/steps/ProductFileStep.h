#pragma once

#include "records/DataFile.h"
#include "wizard/ProductIndex.h"
#include "wizard/steps/DataFileStep.h"

#include <optional>

namespace bexa {

// Step 2: the product file and its keywords, which step 5 offers and the filing updates.
class ProductFileStep : public DataFileStep {
    Q_OBJECT

public:
    ProductFileStep(QComboBox* nameBox, QPushButton* browse, MissingFileReporter& reporter, QWidget* form);

    const std::optional<ProductFile>& file() const { return m_file; }
    ProductIndex& products() { return m_products; }

protected:
    void open() override;
    bool isOpen() const override { return m_file.has_value(); }

private:
    std::optional<ProductFile> m_file;
    ProductIndex m_products;
};

} // namespace bexa
