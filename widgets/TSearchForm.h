#pragma once

#include "platform/core/DateTime.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bexa {

// The "Search Datafile" dialog: the user types a search term and picks the options; the
// caller runs the search. The full version (wizard, viewer, mailer) offers "Today" and
// Locate/Cancel; the reduced one (data editor) only Find, which closes with Cancel.
class TSearchForm : public QDialog {
    Q_OBJECT

public:
    enum class Kind { Full, Reduced };

    explicit TSearchForm(Kind kind = Kind::Full, QWidget* parent = nullptr);

    void SetSearchValues(bool fromBeginning, bool caseSensitive, const QString& term);
    void SetDataDate(DateTimeValue value);
    void GetSearchTerm(QString& term) const;
    bool CaseSensitive() const;
    bool SearchFromBeginning() const;

    Kind kind() const { return m_kind; }

    QCheckBox* CheckBox1 = nullptr; // "Case Sensitive"
    QCheckBox* CheckBox2 = nullptr; // "Search From Beginning"
    QCheckBox* CheckBox3 = nullptr; // "Today", full version only
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr; // "&Locate" or "&Find"
    QPushButton* Button2 = nullptr; // "&Cancel", full version only

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildFull();
    void buildReduced();
    void buildCommon(int imageLeft, int imageTop);
    QCheckBox* addCheckBox(const QString& caption, QRect place, bool checked);
    QPushButton* addButton(const QString& caption, QRect place);
    void fitCaptions();
    void FormCreate();
    void FormActivate();
    void Edit1Change(const QString& text);
    void Edit1Edited();
    void CheckBox1Click();
    void CheckBox3Click(bool checked);
    void Button1Click();

    Kind m_kind;
    std::string m_dateFormat;
    DateTimeValue m_dataDate = 0;
};

} // namespace bexa
