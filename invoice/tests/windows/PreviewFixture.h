#pragma once

#include "platform/gui/tests/ProgramFolderTest.h"

#include <QMessageBox>

#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace bexa {
class TInvoiceForm;
}

namespace bexa::testsupport {

// An invoice of itemCount lines with a header, Bill To and Ship To, as the wizard fills it.
void fillInvoice(TInvoiceForm& form, int itemCount);

// Runs action on each modal dialog that opens while it lives (a modal exec would
// otherwise wait for a user).
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(QWidget& dialog)> action);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;
    int answered() const { return m_answered; }

private:
    std::unique_ptr<QTimer> m_timer;
    std::function<void(QWidget&)> m_action;
    int m_answered = 0;
};

// The file's bytes, empty when it is missing.
std::string fileBytes(const std::filesystem::path& file);

} // namespace bexa::testsupport
