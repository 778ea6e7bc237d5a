/*
 * Gives the wizard's steps their shared helpers: conversion between the records' ANSI text and Qt
 * strings, and message boxes with a single OK button over the wizard's window.
 */
#include "wizard/steps/WizardStep.h"

#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"

#include <QWidget>

namespace bexa {

QString WizardStep::qs(std::string_view text)
{
    return AnsiText::toQString(text);
}

std::string WizardStep::ansi(const QString& text)
{
    return AnsiText::fromQString(text);
}

QWidget* WizardStep::dialogParent() const
{
    // Page() must already return a widget here, so a step cannot show messages before its
    // constructor has built its page.
    return Page()->window();
}

void WizardStep::information(const QString& text) const
{
    MessageBoxPort::show(dialogParent(), {QStringLiteral("Information"), text, QMessageBox::Information,
                                          QMessageBox::Ok});
}

void WizardStep::warning(const QString& text) const
{
    MessageBoxPort::show(dialogParent(), {QStringLiteral("Warning"), text, QMessageBox::Warning,
                                          QMessageBox::Ok});
}

} // namespace bexa
