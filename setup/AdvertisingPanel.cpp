/*
 * Shows a picture and a caption that change on a repeating timer. Start shows page 0 and runs the
 * timer, whose timeouts reach showPage through ShowNextPage; Stop halts the timer and hides the
 * panel.
 */
#include "setup/AdvertisingPanel.h"

#include "records/GeneralSettingKeys.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

// The pictures are resources of a static library: they are registered by hand.
static void registerSetupResources()
{
    // The macro declares a function of its own, so it has to be used outside any namespace; that
    // is why this helper stands before bexa.
    Q_INIT_RESOURCE(setup);
}

namespace bexa {

AdvertisingPanel::AdvertisingPanel(QWidget* parent)
    : QFrame(parent)
    , m_captions(Captions())
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    m_pictures.fill(Picture());
    Image = new QLabel(this);
    Image->setAlignment(Qt::AlignCenter);
    Caption = new QLabel(this);
    Caption->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"), 12, QFont::Bold);
    Caption->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image);
    layout->addWidget(Caption);
    Timer = new QTimer(this);
    Timer->setInterval(Interval);
    connect(Timer, &QTimer::timeout, this, &AdvertisingPanel::ShowNextPage);
    // Sets both labels, so it has to come after they are created and m_pictures is filled.
    showPage(0);
}

QStringList AdvertisingPanel::Captions()
{
    const QString site = QString::fromLatin1(GeneralSettingKeys::placeholderWebAddress.data(),
                                             qsizetype(GeneralSettingKeys::placeholderWebAddress.size()));
    // One caption for each slot of m_pictures: showPage indexes both with the same page number.
    return {QStringLiteral("Please visit our web site regularly..."),
            QStringLiteral("For news and program updates and new versions."), site,
            site + QStringLiteral("/partners")};
}

QPixmap AdvertisingPanel::Picture()
{
    // Has to run before the pixmap is loaded, or the resource path would not be found.
    registerSetupResources();
    return QPixmap(QStringLiteral(":/setup/advert.jpg"));
}

void AdvertisingPanel::Start()
{
    showPage(0);
    show();
    raise();
    Timer->start();
}

void AdvertisingPanel::Stop()
{
    Timer->stop();
    hide();
}

void AdvertisingPanel::ShowNextPage()
{
    // Wraps after the last page: with four pictures, page 3 gives (3 + 1) % 4 = 0.
    showPage((m_page + 1) % int(m_pictures.size()));
}

void AdvertisingPanel::showPage(int page)
{
    m_page = page;
    Image->setPixmap(m_pictures[std::size_t(page)]);
    Caption->setText(m_captions[page]);
}

} // namespace bexa
