/*
 * Builds a search dialog with fixed places in one of two versions and gives back what the user
 * chose. The constructor picks buildFull or buildReduced; both share buildCommon, addButton and
 * fitCaptions, and the widgets the reduced version lacks stay null. The caller fills the dialog
 * with SetSearchValues and SetDataDate, runs it, and then reads the term and the options. Whether
 * "Today" can be ticked is decided again at each showing, activation and change of the data date.
 */
#include "widgets/TSearchForm.h"

#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "platform/core/IniFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/AnsiText.h"
#include "widgets/DialogPictures.h"
#include "widgets/SearchRules.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace bexa {

TSearchForm::TSearchForm(Kind kind, QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
{
    setWindowTitle(QStringLiteral("Search Datafile"));
    if (m_kind == Kind::Full)
        buildFull();
    else
        buildReduced();
    // The term comes first; the options follow the buttons.
    QWidget* previous = Edit1;
    for (QWidget* next : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2),
                          static_cast<QWidget*>(CheckBox2), static_cast<QWidget*>(CheckBox1),
                          static_cast<QWidget*>(CheckBox3)}) {
        // The reduced version has no Button2 or CheckBox3, so those are passed over and the chain
        // runs on to the next widget.
        if (next) {
            setTabOrder(previous, next);
            previous = next;
        }
    }
    Edit1->setFocus();
}

QCheckBox* TSearchForm::addCheckBox(const QString& caption, QRect place, bool checked)
{
    auto* box = new QCheckBox(caption, this);
    box->setGeometry(place);
    box->setChecked(checked);
    return box;
}

// The first button added is the one Enter presses.
QPushButton* TSearchForm::addButton(const QString& caption, QRect place)
{
    auto* button = new QPushButton(caption, this);
    button->setGeometry(place);
    // This works because Button1 is assigned only after the first call returns.
    button->setDefault(Button1 == nullptr);
    return button;
}

void TSearchForm::buildCommon(int imageLeft, int imageTop)
{
    Image1 = new QLabel(this);
    Image1->setGeometry(imageLeft, imageTop, 32, 32);
    Image1->setPixmap(DialogPictures::search(devicePixelRatioF()));

    Label1 = new QLabel(QStringLiteral("Search Term"), this);
    Label1->move(41, 69);
    Label1->adjustSize();

    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(41, 85, 121, 21);
    Label1->setBuddy(Edit1);
    connect(Edit1, &QLineEdit::textChanged, this, &TSearchForm::Edit1Change);
}

void TSearchForm::buildFull()
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // Makes the minimum and maximum sizes equal, which fitCaptions later takes as the mark of a
    // fixed window.
    setFixedSize(203, 144);

    CheckBox2 = addCheckBox(QStringLiteral("Search From Beginning"), {6, 5, 136, 17}, true);
    CheckBox1 = addCheckBox(QStringLiteral("Case Sensitive"), {6, 26, 97, 17}, true);
    CheckBox3 = addCheckBox(QStringLiteral("Today"), {6, 46, 97, 17}, false);
    buildCommon(158, 10);
    Button1 = addButton(QStringLiteral("&Locate"), {28, 117, 64, 23});
    // The term is empty at first and textChanged has not fired yet, so the button has to start
    // disabled here.
    Button1->setEnabled(false);
    Button2 = addButton(QStringLiteral("&Cancel"), {112, 117, 64, 23});
    fitCaptions();

    // clicked fires for the user only, so setChecked calls from code do not run these slots.
    connect(CheckBox1, &QCheckBox::clicked, this, &TSearchForm::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TSearchForm::CheckBox1Click);
    connect(CheckBox3, &QCheckBox::clicked, this, &TSearchForm::CheckBox3Click);
    // textEdited fires for typing but not for setText, so the date that "Today" fills in does not
    // untick the box again.
    connect(Edit1, &QLineEdit::textEdited, this, &TSearchForm::Edit1Edited);
    connect(Button1, &QPushButton::clicked, this, &TSearchForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TSearchForm::buildReduced()
{
    resize(211, 173);
    CheckBox2 = addCheckBox(QStringLiteral("Search From Beginning"), {6, 12, 136, 17}, false);
    CheckBox1 = addCheckBox(QStringLiteral("Case Sensitive"), {6, 36, 97, 17}, false);
    buildCommon(158, 12);
    Button1 = addButton(QStringLiteral("&Find"), {66, 116, 75, 25});
    // Has to follow the check boxes and buildCommon, because it measures the boxes and moves
    // Image1.
    fitCaptions();
    connect(Button1, &QPushButton::clicked, this, &TSearchForm::Button1Click);
}

void TSearchForm::fitCaptions()
{
    // The places suit a narrower font than this system's: a check box grows to its caption,
    // and the picture and the window make room for the widest.
    int room = 0;
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3}) {
        if (!box)
            continue;
        box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
        // right() is the last pixel inside, hence the 1. A box at 6 grown to 170 wide ends before
        // 176; with the picture at 158 the room is 18, so the picture moves to 176 and a window of
        // 203 becomes 221.
        room = std::max(room, box->geometry().right() + 1 - Image1->x());
    }
    if (room <= 0)
        return;
    Image1->move(Image1->x() + room, Image1->y());
    const QSize size(width() + room, height());
    // A plain resize would be held to the old fixed size.
    if (minimumSize() == maximumSize())
        setFixedSize(size);
    else
        resize(size);
}

void TSearchForm::FormCreate()
{
    const IniFile settings(ProgramFolder::resolve("bexawiz.ini"));
    // Read once, when the full version is built; the reduced one has no use for a date format.
    m_dateFormat = settings.readString("Formats", "Date", "mmm dd, yyyy");
}

void TSearchForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TSearchForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event comes on losing activation as well. Checking on each gain keeps "Today" right when
    // the dialog stays open into a new month.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TSearchForm::FormActivate()
{
    if (CheckBox3)
        CheckBox3->setEnabled(SearchRules::isTodayOffered(m_dataDate, Clock::today()));
}

void TSearchForm::Edit1Change(const QString& text)
{
    // In the reduced version Find stays enabled even for an empty term.
    if (m_kind == Kind::Full)
        Button1->setEnabled(!text.isEmpty());
}

void TSearchForm::Edit1Edited()
{
    CheckBox3->setChecked(false);
}

void TSearchForm::CheckBox1Click()
{
    Edit1->setFocus();
}

void TSearchForm::CheckBox3Click(bool checked)
{
    // Unticking leaves the date in the field. The new text also passes through Edit1Change, which
    // enables Locate.
    if (checked)
        Edit1->setText(AnsiText::toQString(Format::formatDateTime(m_dateFormat, Clock::today())));
}

void TSearchForm::Button1Click()
{
    // Find ends with Rejected, so a caller of the reduced version must not read that result as the
    // user giving up.
    if (m_kind == Kind::Full)
        accept();
    else
        reject();
}

void TSearchForm::SetSearchValues(bool fromBeginning, bool caseSensitive, const QString& term)
{
    // This also sets the state of Locate through textChanged.
    Edit1->setText(term);
    CheckBox1->setChecked(caseSensitive);
    CheckBox2->setChecked(fromBeginning);
}

void TSearchForm::SetDataDate(DateTimeValue value)
{
    m_dataDate = value;
    FormActivate();
}

void TSearchForm::GetSearchTerm(QString& term) const
{
    // The field keeps the text as typed; only the returned copy is upper-cased.
    term = SearchRules::searchTerm(Edit1->text(), CheckBox1->isChecked());
}

bool TSearchForm::CaseSensitive() const
{
    return CheckBox1->isChecked();
}

bool TSearchForm::SearchFromBeginning() const
{
    return CheckBox2->isChecked();
}

} // namespace bexa
