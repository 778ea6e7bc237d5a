#pragma once

#include "wizard/MissingFileReporter.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QTextEdit;

namespace bexa {

// "Step-by-Step Instructions": the instruction text of a wizard step, shown while the
// user has not turned the instructions off.
class TInstructForm : public QDialog {
    Q_OBJECT

public:
    explicit TInstructForm(QWidget* parent = nullptr);

    // Shows the text file (a bare name in the program folder) when instructions are on.
    // A file that cannot be read is reported once and not shown.
    void ShowInstructions(const std::string& fileName);

    QTextEdit* RichEdit1 = nullptr;
    QCheckBox* cbNoShow = nullptr;

private:
    void BitBtn1Click();

    MissingFileReporter m_reporter;
};

} // namespace bexa
